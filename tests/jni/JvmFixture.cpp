#include "JvmFixture.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "bridge/HostCall.h"
#include "bridge/LeanPlumVariable.h"
#include "host/HostBridge.h"
#include "jni/JniEnv.h"
#include "jni/JniText.h"

namespace zozi_jni_test {
namespace {

// Guards gOutput, since the JVM may print from threads other than the one running the test.
std::mutex gOutputMutex;
std::string gOutput;
JavaVM* gVM = nullptr;

// The JVM prints everything (its -Xcheck:jni warnings included) through this hook.
jint JNICALL captureOutput(FILE* stream, const char* format, va_list args) {
    char buffer[4096];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (n < 0) {
        return n;
    }
    // vsnprintf returns the length the full text needs, not what it wrote. A 5000-character
    // message is therefore cut to the 4095 characters that fit before the terminator.
    std::string text(buffer, static_cast<size_t>(n) < sizeof(buffer) ? static_cast<size_t>(n)
                                                                     : sizeof(buffer) - 1);
    {
        std::lock_guard<std::mutex> lock(gOutputMutex);
        gOutput += text;
    }
    std::fputs(text.c_str(), stream != nullptr ? stream : stderr);
    return n;
}

JNIEnv* createJvm() {
    static std::string classPath = std::string("-Djava.class.path=") + ZOZI_TEST_CLASS_PATH;
    JavaVMOption options[4] = {};
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    // The JVM takes this hook as a function pointer in extraInfo; the option string merely names
    // which hook it is.
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&captureOutput);
    options[3].optionString = const_cast<char*>("-Xrs");  // leave the process's signals alone
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 4;
    args.options = options;
    // An option the JVM does not recognise makes creation fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&gVM, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "could not create the JVM\n");
        std::abort();
    }
    // Must happen before env() goes on to jni::currentEnv(), which runs right after this function
    // returns.
    jni::setJavaVM(gVM);
    return env;
}

jclass activityClass() {
    jclass cls = env()->FindClass(HostCall::activityClass());
    if (cls == nullptr) {
        env()->ExceptionDescribe();
        std::abort();
    }
    return cls;
}

// Calls a static void method of the activity class with the given arguments; aborts the test
// on any exception.
void callStatic(const char* method, const char* signature, const jvalue* args,
                const char* cls = nullptr) {
    // The ASSERT macros return from this function alone, so callers still reach the code that
    // releases their local references.
    JNIEnv* e = env();
    jclass c = cls == nullptr ? activityClass() : e->FindClass(cls);
    ASSERT_NE(c, nullptr) << method;
    jmethodID id = e->GetStaticMethodID(c, method, signature);
    ASSERT_NE(id, nullptr) << method << signature;
    e->CallStaticVoidMethodA(c, id, args);
    // The result is kept in a flag so that the exception is cleared and the class reference
    // released before the final assertion can return.
    bool threw = e->ExceptionCheck();
    if (threw) {
        e->ExceptionDescribe();
        e->ExceptionClear();
    }
    e->DeleteLocalRef(c);
    ASSERT_FALSE(threw) << method;
}

// The length is passed explicitly, so embedded NULs and unpaired surrogates reach Java unchanged.
jstring javaString(const std::u16string& text) {
    return env()->NewString(reinterpret_cast<const jchar*>(text.data()),
                            static_cast<jsize>(text.size()));
}

std::u16string fromJava(jstring value) {
    JNIEnv* e = env();
    // These characters need not end in a NUL, so the length comes from GetStringLength. They are
    // copied before the release, after which the pointer is no longer valid.
    const jchar* chars = e->GetStringChars(value, nullptr);
    std::u16string text(reinterpret_cast<const char16_t*>(chars),
                        static_cast<size_t>(e->GetStringLength(value)));
    e->ReleaseStringChars(value, chars);
    return text;
}

// Widens each byte to one UTF-16 unit, which is correct for ASCII only; text that may hold other
// characters goes through jni::newString or javaString.
std::u16string ascii16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

JNIEnv* env() {
    // The static only makes creation happen once. Its pointer is not returned, because a JNIEnv
    // belongs to a single thread.
    static JNIEnv* created = createJvm();
    (void)created;
    return jni::currentEnv();
}

// Swapping under the lock empties gOutput in the same step, so each piece of output is handed out
// once.
std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    std::string out;
    out.swap(gOutput);
    return out;
}

std::vector<std::string> warningsIn(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("WARNING") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

namespace java_host {

void reset() {
    callStatic("reset", "()V", nullptr);
}

std::vector<std::u16string> callLogUtf16() {
    JNIEnv* e = env();
    std::vector<std::u16string> out;
    jclass c = activityClass();
    jmethodID id = e->GetStaticMethodID(c, "callLog", "()[Ljava/lang/String;");
    EXPECT_NE(id, nullptr);
    if (id == nullptr) {
        // A failed lookup leaves a Java exception pending, which would disturb the JNI calls that
        // follow.
        e->ExceptionClear();
        e->DeleteLocalRef(c);
        return out;
    }
    auto entries = static_cast<jobjectArray>(e->CallStaticObjectMethod(c, id));
    EXPECT_FALSE(e->ExceptionCheck());
    jsize n = e->GetArrayLength(entries);
    for (jsize k = 0; k < n; ++k) {
        auto entry = static_cast<jstring>(e->GetObjectArrayElement(entries, k));
        out.push_back(fromJava(entry));
        // Released on each pass so that a long log does not pile up local references.
        e->DeleteLocalRef(entry);
    }
    e->DeleteLocalRef(entries);
    e->DeleteLocalRef(c);
    return out;
}

// Uses the bridge's own converter, which turns an unpaired surrogate into U+FFFD; a test that
// cares about exact units should read callLogUtf16.
std::vector<std::string> callLog() {
    std::vector<std::string> out;
    for (const std::u16string& entry : callLogUtf16()) {
        out.push_back(
            jni::utf16ToUtf8(reinterpret_cast<const uint16_t*>(entry.data()), entry.size()));
    }
    return out;
}

void setLoggedIn(bool facebook, bool google) {
    // The union member filled in must match the signature letter at that position: z for Z, i for
    // I, l for an object.
    jvalue args[2];
    args[0].z = facebook ? JNI_TRUE : JNI_FALSE;
    args[1].z = google ? JNI_TRUE : JNI_FALSE;
    callStatic("setLoggedIn", "(ZZ)V", args);
}

void setNetworkConnected(bool connected) {
    jvalue args[1];
    args[0].z = connected ? JNI_TRUE : JNI_FALSE;
    callStatic("setNetworkConnected", "(Z)V", args);
}

void setLives(int count, int minutes) {
    jvalue args[2];
    args[0].i = count;
    args[1].i = minutes;
    callStatic("setLives", "(II)V", args);
}

void setQuestDay(int day) {
    jvalue args[1];
    args[0].i = day;
    callStatic("setQuestDay", "(I)V", args);
}

void setThrowing(const std::string& method, bool on) {
    jvalue args[2];
    args[0].l = javaString(ascii16(method));
    args[1].z = on ? JNI_TRUE : JNI_FALSE;
    callStatic("setThrowing", "(Ljava/lang/String;Z)V", args);
    env()->DeleteLocalRef(args[0].l);
}

void setActivityShown(bool shown) {
    jvalue args[1];
    args[0].z = shown ? JNI_TRUE : JNI_FALSE;
    callStatic("setActivityShown", "(Z)V", args);
}

void setTextAnswer(const std::string& method, const std::optional<std::u16string>& value) {
    jvalue args[2];
    args[0].l = javaString(ascii16(method));
    // nullopt becomes a Java null, whereas an empty string stays a real, empty Java string.
    args[1].l = value.has_value() ? javaString(*value) : nullptr;
    callStatic("setTextAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", args);
    env()->DeleteLocalRef(args[0].l);
    if (args[1].l != nullptr) {
        env()->DeleteLocalRef(args[1].l);
    }
}

void setDeviceModel(const std::optional<std::string>& model) {
    jvalue args[1];
    args[0].l = model.has_value() ? javaString(ascii16(*model)) : nullptr;
    // The device model is set on the engine helper class, not on the activity class that
    // callStatic uses by default.
    callStatic("setDeviceModel", "(Ljava/lang/String;)V", args, HostCall::engineHelperClass());
    if (args[0].l != nullptr) {
        env()->DeleteLocalRef(args[0].l);
    }
}

void setAnswer(const std::string& callback, const std::string& text) {
    jvalue args[2];
    args[0].l = javaString(ascii16(callback));
    args[1].l = jni::newString(env(), text);
    callStatic("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", args);
    env()->DeleteLocalRef(args[0].l);
    env()->DeleteLocalRef(args[1].l);
}

void setPromoAction(const std::string& action) {
    jvalue args[1];
    args[0].l = jni::newString(env(), action);
    callStatic("setPromoAction", "(Ljava/lang/String;)V", args);
    env()->DeleteLocalRef(args[0].l);
}

void startPhone(const std::string& writable, const std::string& assets) {
    jvalue args[2];
    args[0].l = jni::newString(env(), writable);
    args[1].l = jni::newString(env(), assets);
    callStatic("startPhone", "(Ljava/lang/String;Ljava/lang/String;)V", args);
    env()->DeleteLocalRef(args[0].l);
    env()->DeleteLocalRef(args[1].l);
}

int runPending() {
    JNIEnv* e = env();
    jclass c = activityClass();
    jmethodID id = e->GetStaticMethodID(c, "runPending", "()I");
    // EXPECT is used because ASSERT would need a void function; a missing method counts as zero
    // delivered.
    EXPECT_NE(id, nullptr);
    jint delivered = id != nullptr ? e->CallStaticIntMethod(c, id) : 0;
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "runPending threw";
    }
    e->DeleteLocalRef(c);
    return delivered;
}

void loadNativeLibraryOnce(const char* path) {
    // Kept for the whole process, so later calls return at once whatever path they pass.
    static bool loaded = false;
    if (loaded) {
        return;
    }
    jvalue args[1];
    args[0].l = jni::newString(env(), path);
    callStatic("loadNativeLibrary", "(Ljava/lang/String;)V", args);
    env()->DeleteLocalRef(args[0].l);
    loaded = true;
}

}  // namespace java_host

void JniTest::SetUp() {
    env();
    java_host::reset();
    // Set for every test so that a model chosen by an earlier one does not carry over; the lives
    // values below are process-wide too.
    java_host::setDeviceModel(std::string("desktop"));
    LeanPlumVariable::lifes = 6;
    LeanPlumVariable::timeDiff = 1;
    host::setCurrent(&bridge_);
    // Last, so that output from JVM creation and the reset is dropped and TearDown judges only
    // what came later.
    takeJvmOutput();
}

void JniTest::TearDown() {
    // bridge_ is destroyed with the fixture after TearDown, so the global pointer to it has to be
    // removed first.
    host::setCurrent(nullptr);
    jni::forgetClassLoader(env());
    EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
    // Clearing after the check keeps one test's exception from spilling into the next.
    env()->ExceptionClear();
    std::vector<std::string> warnings = warningsIn(takeJvmOutput());
    // The message is evaluated only on failure, when the list has at least one entry, so front()
    // is valid there.
    EXPECT_TRUE(warnings.empty()) << "JNI warning: " << warnings.front();
}

}  // namespace zozi_jni_test
