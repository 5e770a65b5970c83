// The activity's native callbacks: thin JNI shims, exported under the names the activity's class
// path gives them (Java_<class path>_<method>) and bound again with RegisterNatives at load. Each
// reads its Java arguments as UTF-8 (through UTF-16) on the calling thread (a null text reads as
// "") and hands the game's plain function to the main thread: called there, it runs at once;
// called from another Java thread, it runs on the main thread at the start of the next frame.
#include <jni.h>

#include <string>
#include <utility>

#include "NativeNames.h"
#include "NativeRegistrations.h"
#include "base/Log.h"
#include "base/MainThread.h"
#include "bridge/HostCall.h"
#include "bridge/HostCallbacks.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Purchases.h"
#include "data/FilesReadyCallback.h"
#include "jni/JniEnv.h"
#include "jni/JniText.h"

// The second parameter is the class for a static native and the object for an instance one; the
// shims use neither, so both declarations on the Java side work.
#define ZOZI_TEXT_CALLBACK(method, call)                                                           \
    extern "C" JNIEXPORT void JNICALL ZOZI_JNI_NAME(method)(JNIEnv * env, jobject, jstring text) { \
        engine::MainThread::runOrPost(#method, [text = jni::textOf(env, text)] { call(text); });   \
    }
// The call is pasted as text, so it can be a qualified name or a function of this file, and its
// return value is dropped. The method name serves twice: as the label given to the main thread's
// queue and as the end of the exported symbol. Each use expands to a whole function definition,
// which is why the lines that use it carry no semicolon.
#define ZOZI_PLAIN_CALLBACK(method, call)                                       \
    extern "C" JNIEXPORT void JNICALL ZOZI_JNI_NAME(method)(JNIEnv*, jobject) { \
        engine::MainThread::runOrPost(#method, [] { call(); });                 \
    }

namespace {

// The callback runs first, so the log line shows the fields as they stand after it.
void remoteVariablesArrived() {
    LeanPlumVariable::LeanplumVariablesCallback();
    engine::log(
        "Remote variables: promo \"%s\" at \"%s\", %d sugar per premium, coins x%.2f "
        "per health and x%.2f per sugar, pictures in %s",
        LeanPlumVariable::promoTitle.c_str(), LeanPlumVariable::promoLocation.c_str(),
        LeanPlumVariable::SugarPerPremium, LeanPlumVariable::CoinFactorHealth,
        LeanPlumVariable::CoinFactorSugar, LeanPlumVariable::ExternalPath.c_str());
}

// Stands between the macro and the game's function because the macro would drop the returned
// count, which is logged here.
void pricesArrived(const std::string& json) {
    int set = Purchases::passMoneyValuesForSkus(json);
    engine::log("Store prices: %d products priced", set);
}

void consumed(const std::string& productId) {
    Purchases::onConsumed(productId);
}

}  // namespace

// One line per Java method: first the name the Java class declares, then the game function to run.
// A new callback also needs an entry in the table of bindHostCallbacks and a higher
// kHostCallbackCount in the header. Java name and game function may be spelled alike, as here,
// since the exported function carries the longer JNI name.
ZOZI_PLAIN_CALLBACK(FilesReadyCallback, FilesReadyCallback)
ZOZI_PLAIN_CALLBACK(LeanplumVariablesCallback, remoteVariablesArrived)
ZOZI_PLAIN_CALLBACK(doneWithPromo, LeanPlumVariable::doneWithPromo)
ZOZI_TEXT_CALLBACK(onConsumed, consumed)
ZOZI_TEXT_CALLBACK(passMoneyValuesForSkus, pricesArrived)
ZOZI_PLAIN_CALLBACK(lifesUpdated, HostCallbacks::lifesUpdated)
ZOZI_TEXT_CALLBACK(tokkoGiftCallBack, HostCallbacks::tokkoGiftCallBack)
ZOZI_TEXT_CALLBACK(newGcm, HostCallbacks::newGcm)
ZOZI_TEXT_CALLBACK(setErrorResponse, HostCallbacks::setErrorResponse)
ZOZI_TEXT_CALLBACK(getGameUserData, HostCallbacks::getGameUserData)
ZOZI_TEXT_CALLBACK(setGPlusUserData, HostCallbacks::setGPlusUserData)
ZOZI_TEXT_CALLBACK(setFbUserData, HostCallbacks::setFbUserData)
ZOZI_TEXT_CALLBACK(setQevUserData, HostCallbacks::setQevUserData)
ZOZI_TEXT_CALLBACK(setCanonicalIds, HostCallbacks::setCanonicalIds)
ZOZI_TEXT_CALLBACK(setTokkoFriendPickerData, HostCallbacks::setTokkoFriendPickerData)
ZOZI_TEXT_CALLBACK(setGPlusInAppFriendData, HostCallbacks::setGPlusInAppFriendData)
ZOZI_TEXT_CALLBACK(setGPlusAllFriendData, HostCallbacks::setGPlusAllFriendData)
ZOZI_TEXT_CALLBACK(setFbRequestData, HostCallbacks::setFbRequestData)
ZOZI_TEXT_CALLBACK(setFBInAppFriendData, HostCallbacks::setFBInAppFriendData)
ZOZI_TEXT_CALLBACK(setFBAllFriendData, HostCallbacks::setFBAllFriendData)

extern "C" JNIEXPORT void JNICALL ZOZI_JNI_NAME(tokkoConnectionCallback)(JNIEnv*, jobject,
                                                                         jint status) {
    // Written out because the two macros cover only a text or no argument. The status is captured
    // by value: from another thread the lambda runs after this native has returned.
    engine::MainThread::runOrPost("tokkoConnectionCallback", [code = static_cast<int>(status)] {
        HostCallbacks::tokkoConnectionCallback(code);
    });
}

namespace zozi_native {

// Takes the class as an argument, so the table can be bound to a class other than the configured
// activity.
int bindHostCallbacks(JNIEnv* env, jclass cls) {
    const char* const kText = "(Ljava/lang/String;)V";
    const char* const kPlain = "()V";
// Pairs the Java name with the exported function of the same name, so a binding and its exported
// symbol lead to the same code. The const_casts are there for JNI headers that declare these
// fields as plain char*.
#define ZOZI_BIND(method, signature)                              \
    {                                                             \
        const_cast<char*>(#method), const_cast<char*>(signature), \
            reinterpret_cast<void*>(ZOZI_JNI_NAME(method))        \
    }
    // A signature has to match the Java declaration exactly, return type included: "(I)V" is one
    // int and no result. An entry left out here is still exported, but is not bound at load.
    const JNINativeMethod methods[] = {
        ZOZI_BIND(FilesReadyCallback, kPlain),
        ZOZI_BIND(LeanplumVariablesCallback, kPlain),
        ZOZI_BIND(doneWithPromo, kPlain),
        ZOZI_BIND(onConsumed, kText),
        ZOZI_BIND(passMoneyValuesForSkus, kText),
        ZOZI_BIND(lifesUpdated, kPlain),
        ZOZI_BIND(tokkoConnectionCallback, "(I)V"),
        ZOZI_BIND(tokkoGiftCallBack, kText),
        ZOZI_BIND(newGcm, kText),
        ZOZI_BIND(setErrorResponse, kText),
        ZOZI_BIND(getGameUserData, kText),
        ZOZI_BIND(setGPlusUserData, kText),
        ZOZI_BIND(setFbUserData, kText),
        ZOZI_BIND(setQevUserData, kText),
        ZOZI_BIND(setCanonicalIds, kText),
        ZOZI_BIND(setTokkoFriendPickerData, kText),
        ZOZI_BIND(setGPlusInAppFriendData, kText),
        ZOZI_BIND(setGPlusAllFriendData, kText),
        ZOZI_BIND(setFbRequestData, kText),
        ZOZI_BIND(setFBInAppFriendData, kText),
        ZOZI_BIND(setFBAllFriendData, kText),
    };
#undef ZOZI_BIND
    // Counted from the table itself, so the loop in bindEach cannot run past its end when entries
    // are added or removed.
    const int count = static_cast<int>(sizeof(methods) / sizeof(methods[0]));
    int bound = bindEach(env, cls, methods, count, "registerHostCallbacks");
    // A summary only, as bindEach has already logged each method that failed: with two missing, it
    // reads 19 of 21.
    if (bound < count) {
        engine::log(
            "registerHostCallbacks: %d of the activity's %d callbacks bound; the others are "
            "reached through their exported names",
            bound, count);
    }
    return bound;
}

bool registerHostCallbacks(JNIEnv* env) {
    jclass activity = jni::findClass(env, HostCall::activityClass(), "registerHostCallbacks");
    if (activity == nullptr) {
        engine::log("registerHostCallbacks: no activity class %s; nothing bound",
                    HostCall::activityClass());
        return false;
    }
    // The local reference is needed only while binding; the methods stay registered with the class
    // after it is deleted.
    int bound = bindHostCallbacks(env, activity);
    env->DeleteLocalRef(activity);
    // Compares with the header's constant, not the table's own size, so the two must be changed
    // together. With 20 of 21 bound this returns false although those 20 work.
    return bound == kHostCallbackCount;
}
}  // namespace zozi_native
