// The engine support class's natives: the start (the app's directories; the game launches and
// shows its splash), the GL surface, one render call per frame, the touches, the back key, pause
// and resume, as a phone's GL view and activity call them, and the desktop activity's toasts. The
// surface, its events and the frame clock are those of the build's surface (Surface.h).
#include <jni.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameLaunch.h"
#include "NativeRegistrations.h"
#include "Surface.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "jni/JniEnv.h"
#include "jni/JniText.h"

namespace {

void nativeInit(JNIEnv* env, jclass /*helper*/, jstring writableDir, jstring assetDir) {
    // The engine starts on the thread it will run on: from now on that is the main thread, and
    // callbacks from any other thread are handed to it.
    engine::MainThread::adoptCurrentThread();
    std::string writable = jni::textOf(env, writableDir);
    std::string assets = jni::textOf(env, assetDir);
    // A directory that cannot be made is reported now, not found by the first failed save.
    bool writableOk = engine::FileUtils::setWritablePath(
        writable.empty() ? engine::FileUtils::getWritablePath() : writable);
    if (!assets.empty()) {
        engine::FileUtils::setAssetPath(assets);
    }
    engine::log("Zozi native library started: writable %s%s, assets %s",
                engine::FileUtils::getWritablePath().c_str(),
                writableOk ? "" : " (cannot be created: nothing will be saved)",
                engine::FileUtils::getAssetPath().c_str());
    if (writableOk) {
        engine::FileUtils::removeStaleTemporaryFiles(engine::FileUtils::getWritablePath());
    }
    std::string model = LeanPlumVariable::getCurrJNI();
    engine::log("Device model: %s", model.empty() ? "(unknown)" : model.c_str());
    engine::log("Network connected: %s", Quorix::isNetworkConnected() ? "yes" : "no");
    int lives = LeanPlumVariable::getLifes();
    int minutes = LeanPlumVariable::numberOfMinsForNextLife();
    engine::log("Lives: %d, next life in %d min", lives, minutes);
    // The phone's surface is the design's size until the platform's window says otherwise.
    zozi_native::launchGame(engine::Size(320, 480));
}

jint nativeCreateSurface(JNIEnv*, jclass, jint width, jint height) {
    return zozi_native::createSurface(width, height);
}

// The window's events, four numbers each: type, touch id, x, y (window pixels from the top
// left); the types are those of desktop::HostEvent.
jfloatArray nativePollEvents(JNIEnv* env, jclass) {
    const std::vector<float> packed = zozi_native::pollEvents();
    jfloatArray array = env->NewFloatArray(static_cast<jsize>(packed.size()));
    if (array == nullptr) {
        jni::clearException(env, "nativePollEvents");
        return nullptr;
    }
    env->SetFloatArrayRegion(array, 0, static_cast<jsize>(packed.size()), packed.data());
    return array;
}

void nativeRender(JNIEnv*, jclass) {
    zozi_native::surfaceHost().render();
}

// Touch points come from Java: anything that is not a finite number is refused.
bool touchPointIsValid(const char* what, jfloat x, jfloat y) {
    if (std::isfinite(x) && std::isfinite(y)) {
        return true;
    }
    engine::log("%s: touch point (%f, %f) refused", what, static_cast<double>(x),
                static_cast<double>(y));
    return false;
}

void nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (touchPointIsValid("nativeTouchesBegin", x, y)) {
        zozi_native::surfaceHost().touchBegan(id, x, y);
    }
}

void nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (touchPointIsValid("nativeTouchesMove", x, y)) {
        zozi_native::surfaceHost().touchMoved(id, x, y);
    }
}

void nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (touchPointIsValid("nativeTouchesEnd", x, y)) {
        zozi_native::surfaceHost().touchEnded(id, x, y);
    }
}

void nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (touchPointIsValid("nativeTouchesCancel", x, y)) {
        zozi_native::surfaceHost().touchCancelled(id, x, y);
    }
}

void nativeKeyBack(JNIEnv*, jclass) {
    zozi_native::surfaceHost().backKey();
}

void nativeOnPause(JNIEnv*, jclass) {
    zozi_native::surfaceHost().pause();
}

void nativeOnResume(JNIEnv*, jclass, jboolean loseContext) {
    zozi_native::surfaceHost().resume(loseContext == JNI_TRUE);
}

jboolean nativeSaveFrame(JNIEnv* env, jclass, jstring path) {
    std::string file = jni::textOf(env, path);
    if (file.empty()) {
        engine::log("nativeSaveFrame: no file given");
        return JNI_FALSE;
    }
    return zozi_native::surfaceHost().saveFrame(file) ? JNI_TRUE : JNI_FALSE;
}

// The activity's toast, drawn over the game by the build's surface; from any Java thread, shown
// from the next frame of the main thread.
void nativeShowToast(JNIEnv* env, jclass, jstring text) {
    engine::MainThread::runOrPost(
        "nativeShowToast", [toast = jni::textOf(env, text)] { zozi_native::showToast(toast); });
}

void nativeDestroySurface(JNIEnv*, jclass) {
    zozi_native::surfaceHost().destroy();
}

}  // namespace

namespace zozi_native {

bool registerEngineNatives(JNIEnv* env) {
    jclass helper = jni::findClass(env, HostCall::engineHelperClass(), "registerEngineNatives");
    if (helper == nullptr) {
        engine::log("registerEngineNatives: no engine support class %s; nativeInit not bound",
                    HostCall::engineHelperClass());
        return false;
    }
#define ZOZI_NATIVE(name, signature) \
    { const_cast<char*>(#name), const_cast<char*>(signature), reinterpret_cast<void*>(name) }
    const JNINativeMethod methods[] = {
        ZOZI_NATIVE(nativeInit, "(Ljava/lang/String;Ljava/lang/String;)V"),
        ZOZI_NATIVE(nativeCreateSurface, "(II)I"),
        ZOZI_NATIVE(nativePollEvents, "()[F"),
        ZOZI_NATIVE(nativeRender, "()V"),
        ZOZI_NATIVE(nativeTouchesBegin, "(IFF)V"),
        ZOZI_NATIVE(nativeTouchesMove, "(IFF)V"),
        ZOZI_NATIVE(nativeTouchesEnd, "(IFF)V"),
        ZOZI_NATIVE(nativeTouchesCancel, "(IFF)V"),
        ZOZI_NATIVE(nativeKeyBack, "()V"),
        ZOZI_NATIVE(nativeOnPause, "()V"),
        ZOZI_NATIVE(nativeOnResume, "(Z)V"),
        ZOZI_NATIVE(nativeSaveFrame, "(Ljava/lang/String;)Z"),
        ZOZI_NATIVE(nativeShowToast, "(Ljava/lang/String;)V"),
        ZOZI_NATIVE(nativeDestroySurface, "()V"),
    };
#undef ZOZI_NATIVE
    const int count = static_cast<int>(sizeof(methods) / sizeof(methods[0]));
    int bound = bindEach(env, helper, methods, count, "registerEngineNatives");
    env->DeleteLocalRef(helper);
    return bound == count;
}

}  // namespace zozi_native
