// The "Assert error" box of every screen of the front end and the shop names the screen's own
// source text, with the line the game fixes where it fixes one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/frontend/FrontendTest.h"
#include "engine/MessageBox.h"
#include "frontend/BuffScreen.h"
#include "frontend/BuyPage.h"
#include "frontend/DavuZeziBuy.h"
#include "frontend/MapHandler.h"
#include "frontend/PowerUpInfo.h"
#include "frontend/SettingScreen.h"
#include "frontend/WallInfo.h"
#include "frontend/WeaponInfo.h"

namespace {

class AssertBoxTest : public zozi_test::FrontendTest {};

// T::create() runs inside the returned function, so building the table below creates no screen,
// and each screen is made only after the boxes of the previous case are cleared. The member name
// is captured as a bare pointer, so it has to outlive the function, as the string literals in the
// table do.
template <class T>
std::function<void(engine::Node*)> binds(const char* member) {
    return [member](engine::Node* wrong) {
        T* screen = T::create();
        screen->onAssignMember(screen, member, wrong);
    };
}

TEST_F(AssertBoxTest, EachScreensBoxNamesItsOwnSourceText) {
    struct Case {
        std::function<void(engine::Node*)> bind;
        const char* file;
        int line;  // 0: wherever the binding stands
    };
    // A line of 0 checks the start of the text alone. A positive line fixes the whole text, so the
    // first SettingScreen row expects "jni/../../Classes/SettingScreen.cpp function:onAssignMember
    // line:29" with nothing after it.
    const Case cases[] = {
        {binds<HomeScreen>("CoinsText"), "HomeScreen", 0},
        {binds<LoadScreen>("m_playButton"), "LoadScreen", 0},
        {binds<MapHandler>("stagesMenu"), "MapHandler", 0},
        {binds<MapHandler>("Boss3"), "MapHandler", 0},
        {binds<SettingScreen>("music"), "SettingScreen", 29},
        {binds<SettingScreen>("tosText"), "SettingScreen", 33},
        {binds<BuffScreen>("description1"), "BuffScreen", 210},
        {binds<BuffScreen>("count3"), "BuffScreen", 219},
        {binds<BuffScreen>("Icon7"), "BuffScreen", 237},
        {binds<PopupContainer>("tabHeading"), "PopupContainer", 0},
        {binds<DavuZeziBuy>("RightButton"), "DavuZeziBuy", 0},
        {binds<WeaponInfo>("cost"), "WeaponInfo", 0},
        {binds<WallInfo>("wallImage"), "WallInfo", 0},
        {binds<PowerUpInfo>("upgardeFor"), "PowerUpInfo", 0},
        {binds<BuyPage>("pack6"), "BuyPage", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::clearShownMessageBoxes();
        // The null node is what makes the binding fail. The size check that follows counts this
        // case's box alone, because the list was emptied first.
        c.bind(nullptr);
        ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
        const auto& box = engine::shownMessageBoxes()[0];
        EXPECT_EQ(box.first, "Assert error");
        const std::string start =
            std::string("jni/../../Classes/") + c.file + ".cpp function:onAssignMember line:";
        // A wrong start ends the test here and the remaining cases do not run.
        ASSERT_EQ(box.second.compare(0, start.size(), start), 0) << box.second;
        if (c.line > 0) {
            EXPECT_EQ(box.second, start + std::to_string(c.line));
        }
    }
}

}  // namespace
