#include "RoadDriver.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "JvmFixture.h"
#include "bridge/HostCall.h"
#include "jni/JniEnv.h"
#include "jni/JniText.h"

namespace zozi_road {

namespace java_host = zozi_jni_test::java_host;
using zozi_jni_test::env;

RoadDriver::RoadDriver() {
    JNIEnv* e = env();
    java_host::loadNativeLibraryOnce(ZOZI_NATIVE_LIBRARY);
    java_host::reset();
    using Slot = std::pair<const char*, jclass*>;
    for (auto [name, slot] : {Slot{HostCall::engineHelperClass(), &helper_},
                              Slot{HostCall::activityClass(), &activity_}}) {
        jclass local = e->FindClass(name);
        // A failed lookup leaves a Java exception pending, and it has to be cleared before the
        // loop makes its next JNI call. The slot then stays null, which callStatic checks for.
        if (local == nullptr) {
            e->ExceptionDescribe();
            e->ExceptionClear();
            ADD_FAILURE() << "no class " << name;
            continue;
        }
        *slot = static_cast<jclass>(e->NewGlobalRef(local));
        e->DeleteLocalRef(local);
    }
}

// Returns the int result, 1 or 0 for a boolean, and 0 for a void method; -1 also stands for a
// missing class or method. The args must match the signature in order and type, since JNI reads
// each jvalue by the declared parameter type.
jint RoadDriver::callStatic(jclass c, const char* method, const char* signature,
                            const std::vector<jvalue>& args) {
    JNIEnv* e = env();
    // The constructor has already reported the missing class, so no second failure is added here.
    if (c == nullptr) {
        return -1;
    }
    jmethodID id = e->GetStaticMethodID(c, method, signature);
    if (id == nullptr) {
        e->ExceptionClear();
        ADD_FAILURE() << "no method " << method << signature;
        return -1;
    }
    const std::string sig = signature;
    // The return type is the last character of the signature: "(II)I" gives 'I' and an int call,
    // "(IFF)V" gives 'V' and falls through to the void call.
    const char result = sig.back();
    jint out = 0;
    if (result == 'I') {
        out = e->CallStaticIntMethodA(c, id, args.data());
    } else if (result == 'Z') {
        out = e->CallStaticBooleanMethodA(c, id, args.data()) == JNI_TRUE ? 1 : 0;
    } else {
        e->CallStaticVoidMethodA(c, id, args.data());
    }
    // An exception left pending would make the next JNI call invalid, so it is printed, cleared
    // and recorded as a failure.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << method << " threw";
    }
    return out;
}

namespace {

jvalue text(const std::string& value) {
    jvalue v;
    v.l = jni::newString(env(), value);
    return v;
}
jvalue integer(jint value) {
    jvalue v;
    v.i = value;
    return v;
}
jvalue decimal(float value) {
    jvalue v;
    v.f = value;
    return v;
}
// Reads the object member of each jvalue, so it may be given only lists built wholly from text();
// a number in the list would be taken for a reference.
void drop(const std::vector<jvalue>& args) {
    for (const jvalue& v : args) {
        env()->DeleteLocalRef(v.l);
    }
}

}  // namespace

void RoadDriver::startLibrary(const std::string& writable, const std::string& assets) {
    std::vector<jvalue> args{text(writable), text(assets)};
    callStatic(helper_, "nativeInit", "(Ljava/lang/String;Ljava/lang/String;)V", args);
    drop(args);
}

void RoadDriver::startPhone(const std::string& writable, const std::string& assets) {
    std::vector<jvalue> args{text(writable), text(assets)};
    callStatic(activity_, "startPhone", "(Ljava/lang/String;Ljava/lang/String;)V", args);
    drop(args);
}

int RoadDriver::createSurface() {
    return callStatic(activity_, "openSurface", "(II)I", {integer(0), integer(0)});
}

int RoadDriver::frames(int count) {
    return callStatic(activity_, "frames", "(I)I", {integer(count)});
}

int RoadDriver::runPending() {
    return callStatic(activity_, "runPending", "()I", {});
}

void RoadDriver::touch(const engine::Vec2& glPoint, bool down, int id) {
    // GL points to window pixels from the top left, as the window reports touches.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Size frame = director->getFrameSize();
    // With a 320 x 480 window size and a 640 x 960 frame, the GL point (80, 120) becomes x = 80 *
    // 640 / 320 = 160 and y = (480 - 120) * 960 / 480 = 720.
    const float x = glPoint.x * frame.width / win.width;
    const float y = (win.height - glPoint.y) * frame.height / win.height;
    callStatic(helper_, down ? "nativeTouchesBegin" : "nativeTouchesEnd", "(IFF)V",
               {integer(id), decimal(x), decimal(y)});
}

void RoadDriver::drag(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    touch(from, true);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Size frame = director->getFrameSize();
    // Counting from 1 puts the last move exactly on the end point: 4 steps give t = 0.25, 0.5,
    // 0.75 and 1. With 0 steps there is no move, just the press and the release. The moves use id
    // 0, the default id of touch(), so they belong to the same finger.
    for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const engine::Vec2 p(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        callStatic(helper_, "nativeTouchesMove", "(IFF)V",
                   {integer(0), decimal(p.x * frame.width / win.width),
                    decimal((win.height - p.y) * frame.height / win.height)});
        frames(1);
    }
    touch(to, false);
    frames(1);
}

engine::Vec2 RoadDriver::centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void RoadDriver::tapNode(const engine::Node* node) {
    if (node == nullptr) {
        ADD_FAILURE() << "nothing to tap";
        return;
    }
    // The centre is taken once, before the press, so the release lands on the same point even if
    // the node moves in the frame between, and the node is not read again after that frame.
    const engine::Vec2 at = centreOf(node);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!node->isVisible() || at.x < 0 || at.y < 0 || at.x > win.width || at.y > win.height) {
        ADD_FAILURE() << "the player cannot tap a node at (" << at.x << ", " << at.y << ")";
        return;
    }
    touch(at, true);
    frames(1);
    touch(at, false);
    frames(1);
}

void RoadDriver::backKey() {
    callStatic(helper_, "nativeKeyBack", "()V", {});
}

void RoadDriver::pause() {
    callStatic(helper_, "nativeOnPause", "()V", {});
}

void RoadDriver::resume() {
    jvalue lose;
    lose.z = JNI_FALSE;
    callStatic(helper_, "nativeOnResume", "(Z)V", {lose});
}

void RoadDriver::destroySurface() {
    callStatic(helper_, "nativeDestroySurface", "()V", {});
}

bool RoadDriver::saveFrame(const std::string& path) {
    std::vector<jvalue> args{text(path)};
    // Comparing with 1 matters because callStatic returns -1 when the class or method is missing,
    // and -1 converted straight to bool would count as saved.
    bool saved = callStatic(helper_, "nativeSaveFrame", "(Ljava/lang/String;)Z", args) == 1;
    drop(args);
    return saved;
}

void RoadDriver::setLives(int count, int minutes) {
    java_host::setLives(count, minutes);
}

void RoadDriver::advanceClock(int seconds) {
    callStatic(activity_, "advanceClock", "(I)V", {integer(seconds)});
}

std::vector<std::string> RoadDriver::callLog() {
    return java_host::callLog();
}

std::vector<std::string> RoadDriver::callsOf(const std::string& method) {
    std::vector<std::string> out;
    for (const std::string& entry : callLog()) {
        // The opening bracket is part of the match, so "pause" finds "pause(" but not
        // "pauseMusic(".
        if (entry.compare(0, method.size() + 1, method + "(") == 0) {
            out.push_back(entry);
        }
    }
    return out;
}

int runPhase(const std::string& filter, const std::string& writable) {
    // Writes out the parent's buffered output first, so that it comes before what the child
    // prints.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // Set after the fork, so the parent's own environment keeps its value; execv hands the
        // changed one to the new program.
        setenv(kRoadDirVariable, writable.c_str(), 1);
        std::string filterArg = "--gtest_filter=" + filter;
        char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filterArg.c_str()),
                        nullptr};
        execv("/proc/self/exe", argv);
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the parent then gets 127 as the status.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    // A child ended by a signal has no exit status and is reported as -1, so a crash cannot pass
    // for a 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zozi_road
