// The library's entry point for the JVM: keeps the VM, makes the JNI host the game's host, lets
// class lookups use the app's class loader, records the main thread, and binds every native
// method it can.
#include <jni.h>

#include "NativeRegistrations.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "bridge/HostCall.h"
#include "host/HostBridge.h"
#include "jni/JniEnv.h"
#include "jni/JniHostBridge.h"

namespace {

jni::JniHostBridge gHost;

using Registration = bool (*)(JNIEnv*);
const Registration kRegistrations[] = {
    zozi_native::registerEngineNatives,
    zozi_native::registerHostCallbacks,
};

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    void* raw = nullptr;
    if (vm->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK) {
        engine::log("JNI_OnLoad: no JNI 1.6 environment");
        return JNI_ERR;
    }
    auto* env = static_cast<JNIEnv*>(raw);
    jni::setJavaVM(vm);
    // The activity's loader sees the app's classes from every thread, also from native threads
    // with no Java frame, where FindClass would only see the system classes.
    jclass activity = jni::findClass(env, HostCall::activityClass(), "JNI_OnLoad");
    if (activity != nullptr) {
        jni::useClassLoaderOf(env, activity);
        env->DeleteLocalRef(activity);
    }
    host::setCurrent(&gHost);
    // Until the engine starts on its own thread (nativeInit), the loading thread is the main one.
    engine::MainThread::adoptCurrentThread();
    // One stale declaration on the Java side must not stop the app from starting: whatever
    // does not bind is logged (each registration says what), and its exported name serves.
    for (Registration registration : kRegistrations) {
        registration(env);
    }
    return JNI_VERSION_1_6;
}
