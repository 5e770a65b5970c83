// The engine support class's native start: the Java side hands over the app's directories and
// the library starts: the game launches and shows its splash.
#include <jni.h>

#include <string>

#include "GameLaunch.h"
#include "NativeRegistrations.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"
#include "jni/JniEnv.h"
#include "jni/JniText.h"

namespace {

void nativeInit(JNIEnv* env, jclass /*helper*/, jstring writableDir, jstring assetDir) {
    std::string writable = jni::textOf(env, writableDir);
    std::string assets = jni::textOf(env, assetDir);
    if (!writable.empty()) {
        engine::FileUtils::setWritablePath(writable);
    }
    if (!assets.empty()) {
        engine::FileUtils::setAssetPath(assets);
    }
    engine::log("Zozi native library started: writable %s, assets %s",
                engine::FileUtils::getWritablePath().c_str(),
                engine::FileUtils::getAssetPath().c_str());
    std::string model = LeanPlumVariable::getCurrJNI();
    engine::log("Device model: %s", model.empty() ? "(unknown)" : model.c_str());
    engine::log("Network connected: %s", Quorix::isNetworkConnected() ? "yes" : "no");
    int lives = LeanPlumVariable::getLifes();
    int minutes = LeanPlumVariable::numberOfMinsForNextLife();
    engine::log("Lives: %d, next life in %d min", lives, minutes);
    // The phone's surface is the design's size until the platform's window says otherwise.
    zozi_native::launchGame(engine::Size(320, 480));
}

}  // namespace

namespace zozi_native {

bool registerEngineNatives(JNIEnv* env) {
    jclass helper = jni::findClass(env, HostCall::engineHelperClass(), "registerEngineNatives");
    if (helper == nullptr) {
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeInit"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(nativeInit)},
    };
    jint status = env->RegisterNatives(helper, methods, 1);
    bool threw = jni::clearException(env, "registerEngineNatives");
    env->DeleteLocalRef(helper);
    if (status != JNI_OK || threw) {
        engine::log("registerEngineNatives: could not bind nativeInit");
        return false;
    }
    return true;
}

}  // namespace zozi_native
