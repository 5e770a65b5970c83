#pragma once
// The JNI suite's JVM and its helpers: one JVM per process (created with -Xcheck:jni, its output
// captured so that any JNI warning fails the run), the Java stand-in's scripting and call log
// reached through plain JNI, and a fixture that installs the JNI host for each test.

#include <gtest/gtest.h>
#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "jni/JniHostBridge.h"

namespace zozi_jni_test {

// Creates the JVM on first use; the test run fails at once when it cannot.
JNIEnv* env();

// Everything the JVM printed since the last call (its warnings among it).
std::string takeJvmOutput();
// The JVM output lines that are JNI warnings ("WARNING" anywhere in the line).
std::vector<std::string> warningsIn(const std::string& output);

// The Java stand-in activity, driven through plain JNI (never through the bridge under test).
namespace java_host {
void reset();
// The call log, one entry per call; the UTF-16 form is read without the bridge's converters.
std::vector<std::string> callLog();
std::vector<std::u16string> callLogUtf16();
void setLoggedIn(bool facebook, bool google);
void setNetworkConnected(bool connected);
void setLives(int count, int minutes);
void setQuestDay(int day);
void setThrowing(const std::string& method, bool on);
void setActivityShown(bool shown);
// nullopt makes the method answer null.
void setTextAnswer(const std::string& method, const std::optional<std::u16string>& value);
void setDeviceModel(const std::optional<std::string>& model);
// The UTF-8 answer the callback gets for its request (setAnswer of the stand-in).
void setAnswer(const std::string& callback, const std::string& text);
// The promotion's call to action in the remote variables of startPhone.
void setPromoAction(const std::string& action);
// The phone's start (prices, remote variables, level files, lives), its callbacks queued.
void startPhone(const std::string& writable, const std::string& assets);
// Delivers the queued callbacks on this thread, as the main thread does; how many.
int runPending();
// Loads the native library into the JVM through the stand-in's class loader, once per process.
void loadNativeLibraryOnce(const char* path);
}  // namespace java_host

// A fresh phone (the stand-in reset), the JNI host installed as the current bridge, the cached
// lives values back at their start values; fails the test when the JVM printed a warning.
class JniTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    jni::JniHostBridge bridge_;
};

}  // namespace zozi_jni_test
