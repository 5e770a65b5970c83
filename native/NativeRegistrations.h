#pragma once
// The Java classes' native methods, bound at load time with RegisterNatives so that their JNI
// names follow the build settings of the class paths. Each piece of the library that binds
// native methods adds one function here and one entry to the list in JniOnLoad.cpp.

#include <jni.h>

namespace zozi_native {

// Binds the engine support class's nativeInit(String writableDir, String assetDir).
bool registerEngineNatives(JNIEnv* env);

}  // namespace zozi_native
