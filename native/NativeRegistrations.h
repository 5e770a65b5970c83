#pragma once
// The Java classes' native methods, bound at load time with RegisterNatives so that their JNI
// names follow the build settings of the class paths. Each part of the library that binds
// native methods adds one function here and one entry to the list in JniOnLoad.cpp.

#include <jni.h>

namespace zozi_native {

// Binds the engine support class's natives: nativeInit(String writableDir, String assetDir) and
// the surface, frame and input entry points the activity's main loop calls.
bool registerEngineNatives(JNIEnv* env);

// Binds the activity's 21 callbacks (the same functions that are exported under their JNI
// names), so that a callback missing from the activity, or declared with another signature,
// fails the load.
bool registerHostCallbacks(JNIEnv* env);

}  // namespace zozi_native
