/*
 * Checks whom a post reaches, in what order, and what happens when callbacks change the
 * registrations. All tests share the one global center, and their listeners write to a common
 * journal, so comparing the journal with a list checks both the receivers and their order.
 */
#include "base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::NotificationCenter;

namespace {

struct Listener {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void onNote(engine::Ref*) { journal->push_back(name); }
};

class NotificationCenterTest : public ::testing::Test {
  protected:
    // The center outlives the fixture, so registrations left behind would point at destroyed
    // listeners and show up in the next test's posts.
    void TearDown() override {
        for (auto* l : {&a, &b, &c}) {
            center.removeAllObservers(l);
        }
    }
    NotificationCenter& center = NotificationCenter::getInstance();
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"}, c{&journal, "c"};
};

}  // namespace

TEST_F(NotificationCenterTest, DeliversInOrderOfAddingToObserversOfTheName) {
    center.addObserver(&a, &Listener::onNote, "LIFE_UPDATED");
    center.addObserver(&b, &Listener::onNote, "OTHER");
    center.addObserver(&c, &Listener::onNote, "LIFE_UPDATED");
    center.postNotification("LIFE_UPDATED");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));

    center.removeObserver(&a, "LIFE_UPDATED");
    journal.clear();
    center.postNotification("LIFE_UPDATED");
    EXPECT_EQ(journal, (std::vector<std::string>{"c"}));
    // Returns how many registrations went: b had only the one for "OTHER".
    EXPECT_EQ(center.removeAllObservers(&b), 1);
}

// The first post reaches a alone. Once a is removed, the second post reaches b, which shows that
// the addition took effect, while c stays gone.
TEST_F(NotificationCenterTest, ChangesDuringAPostAreSafeAndDefined) {
    // a removes c (not yet reached) and adds b; the post calls neither.
    center.addObserverFunction(&a, "N", [&](engine::Ref*) {
        journal.push_back("a");
        center.removeObserver(&c, "N");
        center.addObserver(&b, &Listener::onNote, "N");
    });
    center.addObserver(&c, &Listener::onNote, "N");
    center.postNotification("N");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    journal.clear();
    center.removeObserver(&a, "N");
    center.postNotification("N");
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfWhileCalled) {
    // The callback removes the registration it is running from, so its function and captures must
    // stay alive until it returns. b, next in line, must not be skipped: the posts give a and b,
    // then b alone.
    center.addObserverFunction(&a, "N", [&](engine::Ref*) {
        journal.push_back("a");
        center.removeAllObservers(&a);
    });
    center.addObserver(&b, &Listener::onNote, "N");
    center.postNotification("N");
    center.postNotification("N");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(NotificationCenterTest, ATargetObservesANameOnceHoweverOftenItIsAdded) {
    // Target and name together identify a registration; the callback plays no part. The second add
    // is therefore ignored rather than replacing the first, while "OTHER" counts separately.
    center.addObserver(&a, &Listener::onNote, "APP_FOREGROUND");
    center.addObserverFunction(&a, "APP_FOREGROUND", [&](engine::Ref*) { journal.push_back("x"); });
    center.addObserver(&a, &Listener::onNote, "OTHER");
    EXPECT_EQ(center.observerCount("APP_FOREGROUND"), 1u);
    center.postNotification("APP_FOREGROUND");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));  // the first one stays
    // Removing the registration frees the pair, so the function refused above is now accepted.
    center.removeObserver(&a, "APP_FOREGROUND");
    center.addObserverFunction(&a, "APP_FOREGROUND", [&](engine::Ref*) { journal.push_back("x"); });
    center.postNotification("APP_FOREGROUND");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "x"}));
}
