/*
 * Finds the JNI environment of the calling thread, looks up classes and turns pending Java
 * exceptions into log lines. setJavaVM() must come first, since currentEnv() needs the VM;
 * useClassLoaderOf() may then store a loader in globals that findClass() reads. Exceptions from
 * lookups are cleared through clearException(), so callers see a plain null or false.
 */
#include "jni/JniEnv.h"

#include "base/Log.h"
#include "jni/JniText.h"

namespace jni {
namespace {

JavaVM* gVM = nullptr;
jobject gLoader = nullptr;       // global reference to a java.lang.ClassLoader, or nullptr
jmethodID gLoadClass = nullptr;  // ClassLoader.loadClass(String)

// Detaches a thread that currentEnv() attached, when the thread ends.
struct AttachedThread {
    // Set only after currentEnv() attached the thread itself, so a thread attached elsewhere is
    // not detached here.
    bool attached = false;
    ~AttachedThread() {
        if (attached && gVM != nullptr) {
            gVM->DetachCurrentThread();
        }
    }
};
thread_local AttachedThread tAttached;

// The exception's own text (Throwable.toString()); "" when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
    // Failures are cleared directly, not through clearException(), which calls this function and
    // could recurse. The caller must already have cleared the original exception, because the
    // lookups and calls below are not allowed while one is pending.
    std::string text;
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    if (throwableClass == nullptr) {
        env->ExceptionClear();
        return text;
    }
    jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    if (toString == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(throwableClass);
        return text;
    }
    auto message = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (message != nullptr) {
        readString(env, message, &text);
        env->DeleteLocalRef(message);
    }
    env->DeleteLocalRef(throwableClass);
    return text;
}

// loadClass() wants dots where FindClass() wants slashes: "java/lang/String" becomes
// "java.lang.String".
std::string dotted(std::string name) {
    for (char& c : name) {
        if (c == '/') {
            c = '.';
        }
    }
    return name;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    gVM = vm;
}

JavaVM* javaVM() {
    return gVM;
}

JNIEnv* currentEnv() {
    if (gVM == nullptr) {
        engine::log("jni::currentEnv: no Java VM");
        return nullptr;
    }
    void* env = nullptr;
    jint status = gVM->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Attaching helps only a detached thread; other codes, such as an unsupported version, are
    // final.
    if (status != JNI_EDETACHED) {
        engine::log("jni::currentEnv: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    JavaVMAttachArgs args{};
    args.version = JNI_VERSION_1_6;
    args.name = const_cast<char*>("zozi-native");
    args.group = nullptr;
    if (gVM->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) {
        engine::log("jni::currentEnv: could not attach the thread");
        return nullptr;
    }
    tAttached.attached = true;
    return static_cast<JNIEnv*>(env);
}

bool useClassLoaderOf(JNIEnv* env, jclass anchor) {
    if (env == nullptr || anchor == nullptr) {
        engine::log("jni::useClassLoaderOf: no environment or class");
        return false;
    }
    jclass classClass = env->GetObjectClass(anchor);
    jmethodID getLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (clearException(env, "jni::useClassLoaderOf") || getLoader == nullptr) {
        env->DeleteLocalRef(classClass);
        return false;
    }
    jobject loader = env->CallObjectMethod(anchor, getLoader);
    env->DeleteLocalRef(classClass);
    // Java may report null for a class of the boot loader, so null counts as a failure even
    // without an exception.
    if (clearException(env, "jni::useClassLoaderOf") || loader == nullptr) {
        engine::log("jni::useClassLoaderOf: the class has no loader");
        return false;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass == nullptr
            ? nullptr
            : env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearException(env, "jni::useClassLoaderOf") || loadClass == nullptr) {
        if (loaderClass != nullptr) {
            env->DeleteLocalRef(loaderClass);
        }
        env->DeleteLocalRef(loader);
        return false;
    }
    env->DeleteLocalRef(loaderClass);
    // The old loader is dropped only once the new one's method is known, so the failures above
    // leave it in use. This call nulls both globals and must precede the assignments.
    forgetClassLoader(env);
    // A local reference ends with the native call and belongs to one thread; the global one serves
    // later lookups from other threads too.
    gLoader = env->NewGlobalRef(loader);
    gLoadClass = loadClass;
    env->DeleteLocalRef(loader);
    return gLoader != nullptr;
}

void forgetClassLoader(JNIEnv* env) {
    if (gLoader != nullptr && env != nullptr) {
        env->DeleteGlobalRef(gLoader);
    }
    gLoader = nullptr;
    gLoadClass = nullptr;
}

jclass findClass(JNIEnv* env, const std::string& name, const char* context) {
    jclass found = nullptr;
    if (gLoader != nullptr) {
        jstring javaName = newString(env, dotted(name));
        if (javaName == nullptr) {
            return nullptr;
        }
        found = static_cast<jclass>(env->CallObjectMethod(gLoader, gLoadClass, javaName));
        // DeleteLocalRef() is permitted with an exception pending, so it can run before the check
        // below.
        env->DeleteLocalRef(javaName);
    } else {
        found = env->FindClass(name.c_str());
    }
    if (clearException(env, context)) {
        return nullptr;
    }
    return found;
}

bool clearException(JNIEnv* env, const char* context) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    // The throwable must be fetched before the clear, and the clear must precede describe(), which
    // calls into Java.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = thrown != nullptr ? describe(env, thrown) : std::string();
    if (thrown != nullptr) {
        env->DeleteLocalRef(thrown);
    }
    engine::log("%s: %s", context, text.empty() ? "Java exception" : text.c_str());
    return true;
}

LocalFrame::LocalFrame(JNIEnv* env, int capacity) : env_(env), pushed_(false) {
    pushed_ = env_->PushLocalFrame(capacity) == 0;
    if (!pushed_) {
        clearException(env_, "jni::LocalFrame");
    }
}

LocalFrame::~LocalFrame() {
    // Popping without a successful push would release a frame that belongs to the caller.
    if (pushed_) {
        // The null argument carries no reference out, so a local reference made inside the scope
        // must not be used after it.
        env_->PopLocalFrame(nullptr);
    }
}

}  // namespace jni
