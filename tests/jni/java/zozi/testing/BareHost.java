// A host class with no methods at all, not even getActivity: the JNI suite sends the bridge's
// calls here to see what every wrapper does when the host lacks its method.
package zozi.testing;

public final class BareHost {
    private BareHost() {}
}
