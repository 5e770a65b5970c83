// A host call through real JNI against the Java stand-in activity: lookup of class and method
// by name and signature, argument strings, the call and the copied result, every time.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bridge/HostCall.h"
#include "bridge/Quorix.h"
#include "jni/JniEnv.h"
#include "jni/JniHostBridge.h"

namespace {

// The stand-in logs every call; its log is emptied now and then so the run measures calls.
constexpr int kResetEvery = 4096;

// Creates the JVM on the first call only, through the static initializer, since a process cannot
// count on creating a second one; later calls just ask for the current thread's environment.
// Aborts if creation fails, as nothing here can run without it.
JNIEnv* env() {
    static JavaVM* vm = [] {
        // Static so that the characters outlive this block: the option holds a bare pointer into
        // the string, not a copy.
        static std::string classPath = std::string("-Djava.class.path=") + ZOZI_HOST_JAR;
        JavaVMOption options[1] = {};
        options[0].optionString = const_cast<char*>(classPath.c_str());
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 1;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* unused = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&unused), &args) != JNI_OK) {
            std::fprintf(stderr, "could not create the JVM\n");
            std::abort();
        }
        jni::setJavaVM(created);
        return created;
    }();
    (void)vm;
    return jni::currentEnv();
}

void resetStandIn() {
    JNIEnv* e = env();
    jclass activity = e->FindClass(HostCall::activityClass());
    jmethodID reset = e->GetStaticMethodID(activity, "reset", "()V");
    e->CallStaticVoidMethod(activity, reset);
    // A pending Java exception would make most later JNI calls illegal; with none pending this
    // does nothing.
    e->ExceptionClear();
    // This native thread never returns to Java, so local references would otherwise pile up with
    // each reset.
    e->DeleteLocalRef(activity);
}

void useLoader(bool on) {
    JNIEnv* e = env();
    if (!on) {
        jni::forgetClassLoader(e);
        return;
    }
    jclass activity = e->FindClass(HostCall::activityClass());
    jni::useClassLoaderOf(e, activity);
    e->DeleteLocalRef(activity);
}

// The argument picks the class lookup: 0 forgets any stored class loader, 1 uses the activity's.
// Both settings are undone at the end, and the bridge is uninstalled before this local object is
// destroyed.
void BM_JniStaticVoidCall(benchmark::State& state) {
    jni::JniHostBridge bridge;
    host::setCurrent(&bridge);
    useLoader(state.range(0) != 0);
    resetStandIn();
    int n = 0;
    for (auto _ : state) {
        Quorix::doTokkoLogin();
        // The first reset follows call 4096; it runs inside the timed loop, its cost spread over
        // that many calls.
        if (++n % kResetEvery == 0) {
            resetStandIn();
        }
    }
    useLoader(false);
    host::setCurrent(nullptr);
}
BENCHMARK(BM_JniStaticVoidCall)->ArgName("classLoader")->Arg(0)->Arg(1);

void BM_JniTextArgumentsTextResult(benchmark::State& state) {
    jni::JniHostBridge bridge;
    host::setCurrent(&bridge);
    useLoader(state.range(0) != 0);
    resetStandIn();
    // The value mixes ASCII, a two-byte UTF-8 letter and a character beyond the 16-bit range,
    // which Java holds as a surrogate pair.
    Quorix::setUserData("player_key", "stored value é 😀");
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quorix::getUserDataLocal("player_key", "default"));
        if (++n % kResetEvery == 0) {
            resetStandIn();
            // Stored again so that lookups after a reset start from the same state as before the
            // loop.
            Quorix::setUserData("player_key", "stored value é 😀");
        }
    }
    useLoader(false);
    host::setCurrent(nullptr);
}
BENCHMARK(BM_JniTextArgumentsTextResult)->ArgName("classLoader")->Arg(0)->Arg(1);

}  // namespace
