// Binding native methods one by one, so that one the Java class lacks (or declares with another
// signature) costs only itself.
#include <jni.h>

#include "NativeRegistrations.h"
#include "base/Log.h"
#include "jni/JniEnv.h"

namespace zozi_native {

int bindEach(JNIEnv* env, jclass cls, const JNINativeMethod* methods, int count,
             const char* where) {
    int bound = 0;
    for (int i = 0; i < count; ++i) {
        jint status = env->RegisterNatives(cls, &methods[i], 1);
        bool threw = jni::clearException(env, where);
        if (status != JNI_OK || threw) {
            engine::log("%s: the class declares no native %s%s; not bound", where, methods[i].name,
                        methods[i].signature);
            continue;
        }
        ++bound;
    }
    return bound;
}

}  // namespace zozi_native
