#pragma once
// The Java classes' native methods, bound at load time with RegisterNatives so that their JNI
// names follow the build settings of the class paths. Each part of the library that binds
// native methods adds one function here and one entry to the list in JniOnLoad.cpp. A method
// that cannot be bound never fails the load: it is logged, and its exported name still serves.

#include <jni.h>

namespace zozi_native {

// Binds the engine support class's natives: nativeInit(String writableDir, String assetDir) and
// the surface, frame and input entry points the activity's main loop calls; false (logged) when
// the class or one of the methods is missing.
bool registerEngineNatives(JNIEnv* env);

constexpr int kHostCallbackCount = 21;
// Binds the activity's 21 callbacks (the same functions that are exported under their JNI
// names). Each is bound on its own: one the activity lacks, or declares with another signature,
// is logged and left to its exported name, and the others are bound all the same. True when
// all 21 were bound.
bool registerHostCallbacks(JNIEnv* env);
// The same on a given class; returns how many were bound.
int bindHostCallbacks(JNIEnv* env, jclass cls);

// Binds each method on its own; returns how many were bound, logging each one the class does
// not declare with that signature (its pending exception cleared).
int bindEach(JNIEnv* env, jclass cls, const JNINativeMethod* methods, int count, const char* where);

}  // namespace zozi_native
