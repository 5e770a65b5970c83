#include "host/RecordingHostBridge.h"

#include <gtest/gtest.h>

namespace {

host::Call call(const std::string& method, std::vector<host::Arg> args = {}) {
    host::Call c;
    c.className = "a/B";
    c.method = method;
    c.signature = "()V";
    c.args = std::move(args);
    return c;
}

TEST(RecordingHostBridge, UnscriptedAnswersAndArgumentText) {
    host::RecordingHostBridge bridge;
    // The starting values differ from the default answers, so a result that was never written
    // would show. A null string sets the flag and leaves the text as it was.
    bool b = true;
    int i = 5;
    std::string s = "kept";
    bool isNull = false;
    EXPECT_TRUE(bridge.callBool(call("b"), &b));
    EXPECT_TRUE(bridge.callInt(call("i"), &i));
    EXPECT_TRUE(bridge.callString(call("s"), &s, &isNull));
    EXPECT_FALSE(b);
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(isNull);
    EXPECT_EQ(s, "kept");
    bridge.callVoid(call("v", {host::Arg::integer(-3), host::Arg::boolean(true),
                               host::Arg::real(0.25), host::Arg::text("t")}));
    EXPECT_EQ(bridge.callsOf("v").at(0).args,
              (std::vector<std::string>{"-3", "true", "0.25", "t"}));
}

TEST(RecordingHostBridge, MissingMethodsAreNotRecorded) {
    host::RecordingHostBridge bridge;
    bridge.setMissing("gone");
    // Being missing outranks a scripted answer: the call fails, is not counted and leaves out at
    // 9. The script survives, so 4 comes back once the mark is lifted.
    bridge.answerInt("gone", 4);
    int out = 9;
    EXPECT_FALSE(bridge.callInt(call("gone"), &out));
    EXPECT_EQ(out, 9);
    EXPECT_EQ(bridge.countOf("gone"), 0u);
    bridge.setMissing("gone", false);
    EXPECT_TRUE(bridge.callInt(call("gone"), &out));
    EXPECT_EQ(out, 4);
    EXPECT_EQ(bridge.countOf("gone"), 1u);
}

}  // namespace
