// Makes the stand-in activity deliver callbacks from several Java threads at once, as a phone's
// store, login and network threads might.
package zozi.testing;

import java.lang.reflect.Method;
import java.util.concurrent.CountDownLatch;

public final class ThreadedCallbacks {
    private ThreadedCallbacks() {}

    /**
     * Starts the threads together; each delivers `rounds` rounds of the callbacks (callbacks[i]
     * with texts[i]) through the activity's deliver(). Returns once every thread is done, with
     * the number of deliveries that threw.
     */
    public static int deliverFromThreads(String activity, String[] callbacks, String[] texts,
            int threads, int rounds) throws Exception {
        Method deliver = Class.forName(activity).getMethod("deliver", String.class, String.class);
        CountDownLatch start = new CountDownLatch(1);
        int[] failures = new int[threads];
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; ++t) {
            final int id = t;
            workers[t] = new Thread(() -> {
                try {
                    start.await();
                } catch (InterruptedException e) {
                    failures[id] += 1;
                    return;
                }
                for (int r = 0; r < rounds; ++r) {
                    for (int i = 0; i < callbacks.length; ++i) {
                        try {
                            deliver.invoke(null, callbacks[i], texts[i]);
                        } catch (ReflectiveOperationException e) {
                            failures[id] += 1;
                        }
                    }
                }
            });
            workers[t].start();
        }
        start.countDown();
        int failed = 0;
        for (int t = 0; t < threads; ++t) {
            workers[t].join();
            failed += failures[t];
        }
        return failed;
    }
}
