#pragma once
// The process's Java VM and the small JNI services that every native part of the library
// shares: the JNIEnv of the calling thread, class lookup that also works on threads without a
// Java frame, and clearing of a pending Java exception with a log line.

#include <jni.h>

#include <string>

namespace jni {

// Remembers the VM (JNI_OnLoad, or a test that created one). Not owned.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The JNIEnv of the calling thread. A native thread that is not attached yet is attached as a
// daemon and detached again when it ends. nullptr (logged) when there is no VM or the attach
// failed.
JNIEnv* currentEnv();

// Makes every later findClass() go through the class loader of the given class (a global
// reference is kept). JNI's FindClass, called from a thread with no Java frame on the stack (a
// native thread attached by currentEnv(), for example), only sees the system classes on a phone;
// the loader of an app class sees the app's classes from any thread. Returns false (logged) when
// the loader could not be taken; lookups then keep using FindClass. Meant for load time
// (JNI_OnLoad), before other threads make calls: the loader is not guarded by a lock.
bool useClassLoaderOf(JNIEnv* env, jclass anchor);
// Drops the captured loader; lookups go back to FindClass.
void forgetClassLoader(JNIEnv* env);

// Looks a class up by its JNI name ("com/globbo/zozi/HostActivity"): through the captured class
// loader when there is one, otherwise through FindClass. Returns a local reference, or nullptr
// with the lookup's exception cleared and logged under the context.
jclass findClass(JNIEnv* env, const std::string& name, const char* context = "jni::findClass");

// When a Java exception is pending: takes it, clears it, logs "<context>: <exception text>" and
// returns true. Otherwise returns false. The JVM allows no other JNI call while an exception is
// pending, so every call that can throw is followed by this.
bool clearException(JNIEnv* env, const char* context);

// A JNI local frame for the life of a scope: every local reference made inside is released when
// the scope ends, on every path. ok() is false when the JVM could not make the frame (the
// exception is then cleared and logged).
class LocalFrame {
  public:
    LocalFrame(JNIEnv* env, int capacity);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace jni
