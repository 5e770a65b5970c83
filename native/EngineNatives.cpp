// The engine support class's native start: the Java side hands over the app's directories and
// the library starts.
#include <jni.h>

#include <string>

#include "NativeRegistrations.h"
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
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeInit"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(nativeInit)},
    };
    int bound = bindEach(env, helper, methods, 1, "registerEngineNatives");
    env->DeleteLocalRef(helper);
    return bound == 1;
}

}  // namespace zozi_native
