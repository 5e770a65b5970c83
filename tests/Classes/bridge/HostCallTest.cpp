/*
 * Checks the calls HostCall builds and what its invoke functions return when the host gives no
 * answer. The fixture's fake host is told which methods are missing or what they answer.
 */
#include "bridge/HostCall.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace {

using HostCallTest = zozi_test::GameTest;

TEST_F(HostCallTest, BuildsCallsOnTheActivityClass) {
    host::Call onClass = HostCall::onClass("m", "(I)V", {host::Arg::integer(4)});
    host::Call onActivity = HostCall::onActivity("m", "()V");
    EXPECT_EQ(onClass.className, ZOZI_ACTIVITY_CLASS);
    EXPECT_EQ(onClass.kind, host::Kind::Static);
    ASSERT_EQ(onClass.args.size(), 1u);
    EXPECT_EQ(onClass.args[0].i, 4);
    EXPECT_EQ(onActivity.className, ZOZI_ACTIVITY_CLASS);
    EXPECT_EQ(onActivity.kind, host::Kind::Object);
}

TEST_F(HostCallTest, DefaultsWhenTheCallCannotBeMade) {
    host::Call call = HostCall::onClass("m", "()Z");
    // The first round has a host that lacks the method, the second no host at all; both must give
    // the caller's default.
    for (bool installed : {true, false}) {
        host::setCurrent(installed ? &host_ : nullptr);
        host_.setMissing("m");
        EXPECT_FALSE(HostCall::invoke(call));
        EXPECT_TRUE(HostCall::invokeBool(call, true));
        EXPECT_EQ(HostCall::invokeInt(call, 7), 7);
        EXPECT_EQ(HostCall::invokeString(call, "d"), "d");
        // Filled beforehand so that a failed call writing to it would show.
        std::string out = "kept";
        EXPECT_FALSE(HostCall::tryInvokeString(call, &out));
        EXPECT_EQ(out, "kept");
    }
}

// Only a null answer, given here as nullopt, falls back to "d".
TEST_F(HostCallTest, AnEmptyTextAnswerIsNotNull) {
    host_.answerString("m", std::string());
    EXPECT_EQ(HostCall::invokeString(HostCall::onClass("m", "()Ljava/lang/String;"), "d"), "");
    host_.answerString("m", std::nullopt);
    EXPECT_EQ(HostCall::invokeString(HostCall::onClass("m", "()Ljava/lang/String;"), "d"), "d");
}

}  // namespace
