// An activity class from an older build: it declares one callback as the library has it, one
// with another signature, and lacks the other nineteen. The callback suite binds the library's
// callbacks on it to see that what matches is bound and the rest only logged.
package zozi.testing;

public final class StaleActivity {
    private StaleActivity() {}

    public static native void lifesUpdated();

    public static native void onConsumed(int productNumber);
}
