/*
 * Feeds a lives countdown with fixed clock values and checks its text, the lives it grants and how
 * often it reads the host. A test sets the faked host's two answers with hostHas, calls update
 * with a time, then compares timerText and lives, and grants() for the recorded "setLifes" calls.
 * The timer reads the host only at certain moments, so a hostHas call between two updates stands
 * for a change that it finds at its next reading.
 */
#include "frontend/LivesTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEnvironment.h"

namespace {

// 2026-03-10 12:00:00 UTC: the start of a minute in every time zone (their offsets are whole
// minutes).
constexpr std::time_t kNoon = 1773144000;

class LivesTimerTest : public zozi_test::GameTest {
  protected:
    void hostHas(int lives, int minutes) {
        host_.answerInt("getLifesCount", lives);
        host_.answerInt("getTimeInterval", minutes);
    }
    std::vector<std::string> grants() const {
        std::vector<std::string> out;
        for (const auto& call : host_.callsOf("setLifes")) {
            out.push_back(call.args.at(0));
        }
        return out;
    }
    LivesTimer timer_;
};

TEST_F(LivesTimerTest, ACountdownShowsMinutesAndSecondsAndGrantsOneLifeWhenItEnds) {
    hostHas(3, 10);
    // The countdown starts at the full minute, not at the time of the call: 600 - 15 = 585
    // seconds, shown as 09:45.
    timer_.update(kNoon + 15);
    EXPECT_EQ(timer_.timerText(), "09:45");
    EXPECT_EQ(timer_.lives(), 3);
    const std::pair<std::time_t, const char*> shown[] = {
        {kNoon + 60, "09:00"}, {kNoon + 61, "08:59"}, {kNoon + 599, "00:01"}};
    for (const auto& s : shown) {
        timer_.update(s.first);
        EXPECT_EQ(timer_.timerText(), s.second);
    }
    EXPECT_TRUE(grants().empty());
    hostHas(3, 30);  // the host's clock starts again once it has the life
    // Many frames fall within the second in which the countdown ends, yet only one life may be
    // granted.
    for (int frame = 0; frame < 120; ++frame) {
        timer_.update(kNoon + 600);
    }
    EXPECT_EQ(grants(), std::vector<std::string>{"4"});
    EXPECT_EQ(timer_.timerText(), "30:00");
}

TEST_F(LivesTimerTest, TheGrantStartsFromTheHostsCountAndNeverFromAFullOne) {
    struct Case {
        const char* name;
        int livesAtTheEnd;  // the host's count when the countdown ends
        std::vector<std::string> granted;
    };
    const Case cases[] = {
        {"a life came meanwhile", 4, {"5"}},
        {"lives were bought meanwhile", 9, {}},
        {"a life was spent meanwhile", 2, {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // grants() reads the whole record of calls, so those of the previous case have to go
        // first.
        host_.clear();
        LivesTimer timer;
        hostHas(3, 1);
        timer.update(kNoon);
        hostHas(c.livesAtTheEnd, 30);
        timer.update(kNoon + 60);
        EXPECT_EQ(grants(), c.granted);
    }
}

TEST_F(LivesTimerTest, FullLivesShowFullAndAreReadAgainOnlyWhenTheMinuteChanges) {
    hostHas(5, 0);
    for (int second = 0; second < 180; ++second) {
        timer_.update(kNoon + second);
        timer_.update(kNoon + second);
    }
    EXPECT_EQ(timer_.timerText(), LivesTimer::kFullText);
    EXPECT_TRUE(grants().empty());
    // There are 360 updates over three minutes, but one reading for each minute.
    EXPECT_EQ(host_.countOf("getLifesCount"), 3u);  // 12:00, 12:01, 12:02
    hostHas(4, 30);
    timer_.update(kNoon + 180);
    EXPECT_EQ(timer_.timerText(), "30:00");
}

TEST_F(LivesTimerTest, ARefreshReadsTheHostAgainWithoutGranting) {
    hostHas(3, 1);
    timer_.update(kNoon);
    hostHas(8, 0);  // lives bought: LIFE_UPDATED
    timer_.refresh();
    // The one-minute countdown would have ended at kNoon + 60 and granted a life, had the refresh
    // not dropped it.
    timer_.update(kNoon + 90);  // past the old countdown's end
    EXPECT_TRUE(grants().empty());
    EXPECT_EQ(timer_.lives(), 8);
    EXPECT_EQ(timer_.timerText(), LivesTimer::kFullText);
}

TEST_F(LivesTimerTest, AHostWithoutMinutesStartsNoCountdownAndIsAskedAgainNextMinute) {
    zozi_test::LogCapture logs;
    hostHas(2, 0);
    for (int frame = 0; frame < 100; ++frame) {
        timer_.update(kNoon + 5);
    }
    EXPECT_EQ(timer_.timerText(), "00:00");
    EXPECT_TRUE(grants().empty());
    // A count of zero minutes must not make every frame ask the host again.
    EXPECT_EQ(host_.countOf("getTimeInterval"), 1u);
    hostHas(2, 12);
    timer_.update(kNoon + 60);
    EXPECT_EQ(timer_.timerText(), "12:00");
}

}  // namespace
