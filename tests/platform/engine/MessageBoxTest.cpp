/*
 * Checks that each message box is kept in a list and written to the log, with null arguments
 * stored as empty strings.
 */
#include "engine/MessageBox.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

TEST(MessageBoxTest, RecordsAndLogsEveryBox) {
    // The list is shared between calls, so it is emptied before counting and again at the end.
    engine::clearShownMessageBoxes();
    zozi_test::LogCapture log;
    engine::MessageBox("Classes/PopupContainer.cpp function:onAssignMember line:12",
                       "Assert error");
    engine::MessageBox(nullptr, nullptr);
    ASSERT_EQ(engine::shownMessageBoxes().size(), 2u);
    // The pair holds the title first and the text second, the reverse of the argument order.
    EXPECT_EQ(engine::shownMessageBoxes()[0].first, "Assert error");
    EXPECT_EQ(engine::shownMessageBoxes()[0].second,
              "Classes/PopupContainer.cpp function:onAssignMember line:12");
    EXPECT_EQ(engine::shownMessageBoxes()[1], std::make_pair(std::string(), std::string()));
    EXPECT_TRUE(log.contains(
        "MessageBox: Assert error: Classes/PopupContainer.cpp function:onAssignMember line:12"));
    engine::clearShownMessageBoxes();
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}
