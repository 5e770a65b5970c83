/*
 * Follows the promo box from the LeanPlumVariable texts, through the title screen that shows it,
 * to the action its button runs. The title opens the box inside a popup host, and that host's
 * close callback is what may go on to the Facebook or Google popup. Closing the box alone and
 * closing its host are therefore different events, and several tests tell them apart. The box also
 * registers for touches itself, so the tests check that it lets go of them however it leaves the
 * screen.
 */
#include "social/PromoMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/SocialTest.h"
#include "bridge/LeanPlumVariable.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TouchDispatcher.h"
#include "social/FacebookPopUp.h"
#include "social/GooglePopUp.h"
#include "ui/AnimatedButtons.h"

namespace {

using Strings = std::vector<std::string>;

class PromoMessageBoxTest : public zozi_test::SocialTest {
  protected:
    // The variables must be set before a title is entered, because the box takes its texts and
    // link from them when it is made.
    void SetUp() override {
        SocialTest::SetUp();
        goOnline(true, true);
        LeanPlumVariable::promoLocation = "main";
        LeanPlumVariable::isPromoReady = true;
        LeanPlumVariable::promoTitle = "Globbo Week";
        LeanPlumVariable::promoInfo = "Double sugar on every stage!";
        LeanPlumVariable::ctaText = "Play";
        LeanPlumVariable::ctaAction = "link:https://zozi.example/week";
    }
    // The variables are static and outlive the fixture, so the texts, location and action are put
    // back for tests that run later in the same process.
    void TearDown() override {
        LeanPlumVariable::promoLocation = "none";
        LeanPlumVariable::promoTitle = "Promo Title";
        LeanPlumVariable::promoInfo =
            "PromoInfo this can be as long as you want.Take me to Inventory";
        LeanPlumVariable::ctaText = "OK";
        LeanPlumVariable::ctaAction = "facebook";
        SocialTest::TearDown();
    }
    // A new title screen entering, with its box once the host has shown it.
    PromoMessageBox* enterTitleWithBox(bool waitForShow = true) {
        title_ = enterTitle();
        // Passing false returns the box while its host is still being shown, a state in which
        // closing is ignored.
        if (waitForShow) {
            advance(kShowSeconds);
        }
        return popupIn<PromoMessageBox>(title_);
    }
    bool takesTouches(PromoMessageBox* box) {
        return director()->getTouchDispatcher()->isRegistered(box);
    }
    void writeIcon(int width, int height) {
        engine::Image* image = engine::Image::create();
        // Four bytes for each pixel: a 20 by 10 icon takes 800 bytes. The value 200 throughout is
        // arbitrary, as only the size of the picture is checked.
        image->initWithRawData(std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200),
                               width, height);
        ASSERT_TRUE(image->saveToFile(writable_ + "/PromoIcon.png"));
    }
    LoadScreen* title_ = nullptr;
};

TEST_F(PromoMessageBoxTest, TheTitleShowsTheRemoteTextsOncePerTitleScreen) {
    PromoMessageBox* box = enterTitleWithBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), PromoMessageBox::kTag);
    EXPECT_EQ(box->promoTitle->getString(), "Globbo Week");
    EXPECT_EQ(box->promoInfo->getString(), "Double sugar on every stage!");
    EXPECT_EQ(box->ctaButton->getTextLabel()->getString(), "Play");
    EXPECT_EQ(box->container, title_->getCurrentPopup());
    EXPECT_TRUE(takesTouches(box));
    EXPECT_FLOAT_EQ(box->getScale(), GameConfig::ScaleFactorForUIMin);
    // The host holds its popups 30 points below the window's middle.
    EXPECT_EQ(box->promoPopup->convertToWorldSpaceAR(engine::Vec2()), engine::Vec2(160, 240 - 30));
    EXPECT_FALSE(title_->fbButton->isEnabled());

    title_->getCurrentPopup()->hide(nullptr);
    advance(kHideSeconds);
    title_->showPromoBox();  // the same title screen again
    // The title remembers that it has shown the promo, so this second call opens nothing even
    // though no other popup is in the way.
    EXPECT_FALSE(PopupContainer::isActive);
    EXPECT_NE(enterTitleWithBox(), nullptr);  // a new one shows it again
}

TEST_F(PromoMessageBoxTest, AnotherPopupKeepsTheBoxAwayUntilTheNextEntering) {
    // The flag is shared by all hosts, so setting it is enough to block the box. A blocked attempt
    // must not count as shown, or the later entering would skip the promo.
    PopupContainer::isActive = true;  // as while another host is shown
    LoadScreen* title = enterTitle();
    EXPECT_FALSE(title->hasShownPromo());
    EXPECT_EQ(title->getCurrentPopup(), nullptr);
    PopupContainer::isActive = false;
    title->showPromoBox();  // the title's next entering
    EXPECT_TRUE(title->hasShownPromo());
    EXPECT_NE(popupIn<PromoMessageBox>(title), nullptr);
}

TEST_F(PromoMessageBoxTest, TheIconComesFromTheWritableDirectoryAndIsReadAfresh) {
    PromoMessageBox* plain = enterTitleWithBox();
    ASSERT_NE(plain, nullptr);
    engine::Size fileIcon = plain->promoIcon->getTexture()->getContentSize();
    EXPECT_EQ(fileIcon, engine::Size(120, 120));  // the scene file's

    // The writable directory has no trailing slash; the icon's path gets one separator.
    ASSERT_NE(engine::FileUtils::getWritablePath().back(), '/');
    writeIcon(20, 10);
    // The box is loaded directly from here on, since only its icon matters and no title or host is
    // needed.
    PromoMessageBox* first = PromoMessageBox::loadFromCCBI();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->promoIcon->getTexture()->getContentSize(), engine::Size(20, 10));
    // The sprite's rectangle has to follow the new texture, or it would still cut out an area of
    // the old 120 by 120 size.
    EXPECT_EQ(first->promoIcon->getTextureRect().size, engine::Size(20, 10));
    // Same path, different size: a texture kept from the first load would still measure 20 by 10.
    writeIcon(30, 30);
    PromoMessageBox* second = PromoMessageBox::loadFromCCBI();
    EXPECT_EQ(second->promoIcon->getTexture()->getContentSize(), engine::Size(30, 30));
    // Something that is no picture leaves the file's icon.
    zozi_test::writeFile(writable_ + "/PromoIcon.png", "not a picture");
    PromoMessageBox* broken = PromoMessageBox::loadFromCCBI();
    EXPECT_EQ(broken->promoIcon->getTexture()->getContentSize(), fileIcon);
}

TEST_F(PromoMessageBoxTest, TheButtonRunsTheActionAndTheHostsCloseMayStartAFlow) {
    // Which flow the host's close callback is expected to start once the box has gone.
    enum class After { NOTHING, FACEBOOK, GOOGLE };
    struct Case {
        const char* action;
        const char* opened;  // "" opens nothing
        After after;
    };
    const Case cases[] = {
        {"link:https://zozi.example/week", "https://zozi.example/week", After::NOTHING},
        {"linkXhttps://zozi.example/a", "https://zozi.example/a", After::NOTHING},
        {"go link https://zozi.example/b", "", After::NOTHING},  // the sixth character on
        {"link facebook", "", After::NOTHING},
        {"link", "", After::NOTHING},
        {"facebook", "", After::FACEBOOK},
        {"googleplus", "", After::GOOGLE},
        {"donothing", "", After::NOTHING},
        {"Facebook", "", After::NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The Facebook and Google rounds end with a popup still open, and the flag it leaves set
        // would keep the next title from showing its box.
        PopupContainer::isActive = false;
        host_.clear();
        LeanPlumVariable::ctaAction = c.action;
        PromoMessageBox* box = enterTitleWithBox();
        ASSERT_NE(box, nullptr);
        box->ctaClicked(nullptr);
        Strings opened;
        for (const Strings& args : argsOf("openURL")) {
            opened.push_back(args.at(0));
        }
        EXPECT_EQ(opened, *c.opened ? Strings{c.opened} : Strings{});
        advance(kHideSeconds);
        // The wait above lets the host finish hiding. Its callback runs only then, so the
        // follow-up popup cannot be looked for any earlier.
        EXPECT_EQ(popupIn<FacebookPopUp>(title_) != nullptr, c.after == After::FACEBOOK);
        EXPECT_EQ(popupIn<GooglePopUp>(title_) != nullptr, c.after == After::GOOGLE);
        EXPECT_EQ(PopupContainer::isActive, c.after != After::NOTHING);
    }
}

TEST_F(PromoMessageBoxTest, TheBoxKeepsItsOwnCopyOfTheLink) {
    PromoMessageBox* box = enterTitleWithBox();
    ASSERT_NE(box, nullptr);
    // The link was copied when the box was made, so changing the variable now must not change what
    // the button opens.
    LeanPlumVariable::ctaAction = "link:https://elsewhere.example/";  // the variables reloaded
    box->ctaClicked(nullptr);
    EXPECT_EQ(argsOf("openURL"), (std::vector<Strings>{{"https://zozi.example/week"}}));
}

TEST_F(PromoMessageBoxTest, ATouchOutsideClosesTheBoxAloneAndItsEdgeCountsAsInside) {
    LeanPlumVariable::ctaAction = "facebook";
    PromoMessageBox* box = enterTitleWithBox();
    ASSERT_NE(box, nullptr);
    // Closing takes the box out of its parent, which may hold the last reference. The extra one
    // keeps it valid for the checks that follow.
    box->retain();
    const engine::Size panel = box->promoPopup->getContentSize();
    // The panel is centred at x 160, so half its width to the right is exactly its border. The
    // second tap goes 2 points further and is the first one outside.
    tap(engine::Vec2(160 + panel.width / 2, 240));  // on the edge
    EXPECT_TRUE(takesTouches(box));
    EXPECT_EQ(box->getParent(), title_->getCurrentPopup()->content());
    tap(engine::Vec2(160 + panel.width / 2 + 2, 240));
    EXPECT_FALSE(takesTouches(box));
    advance(kHideSeconds);
    EXPECT_EQ(box->getParent(), nullptr);
    // Only the box has gone. The host is still up and still has its close callback to run.
    EXPECT_TRUE(PopupContainer::isActive);  // the host stays
    box->release();
    // Closing the host still runs its callback: the Facebook flow.
    title_->getCurrentPopup()->hide(nullptr);
    advance(kHideSeconds);
    EXPECT_NE(popupIn<FacebookPopUp>(title_), nullptr);
}

TEST_F(PromoMessageBoxTest, APressWhileTheHostShowsRunsTheActionAndTheBoxStays) {
    // The box is fetched before the show has ended, so the press below reaches a host that does
    // not yet accept a close.
    PromoMessageBox* box = enterTitleWithBox(false);
    ASSERT_NE(box, nullptr);
    box->ctaClicked(nullptr);
    advance(kShowSeconds);
    EXPECT_EQ(box->getParent(), title_->getCurrentPopup()->content());
    // The real button: the action fires when its press animation ends.
    tapNode(box->ctaButton);
    advance(1.0f);
    // One opening from the direct call during the show and one from the real button. Only the
    // second could close the host.
    EXPECT_EQ(host_.countOf("openURL"), 2u);
    EXPECT_FALSE(PopupContainer::isActive);
}

TEST_F(PromoMessageBoxTest, TheBoxStopsTakingTouchesWhenItLeavesWithItsHost) {
    PromoMessageBox* box = enterTitleWithBox();
    ASSERT_NE(box, nullptr);
    // The host drops the box when it goes, so this reference keeps it alive for the two checks
    // after the hide.
    box->retain();
    pressBack();  // the host closes without the box's handlers
    advance(kHideSeconds);
    EXPECT_FALSE(box->isRunning());
    EXPECT_FALSE(takesTouches(box));
    box->release();
    // The title's buttons take taps again.
    size_t clicks = soundCount("button");
    tapNode(title_->fbButton);
    EXPECT_EQ(soundCount("button"), clicks + 1);
}

TEST_F(PromoMessageBoxTest, NullTextsKeepTheFilesAndABoxOutOfItsHostDoesNothing) {
    PromoMessageBox* box = PromoMessageBox::loadFromCCBI();
    ASSERT_NE(box, nullptr);
    show(box);
    // A null leaves the label as the scene file set it, which is why the title still reads "Promo
    // Title" and not the text from SetUp.
    box->setText(nullptr, nullptr, nullptr);
    EXPECT_EQ(box->promoTitle->getString(), "Promo Title");
    EXPECT_TRUE(takesTouches(box));
    // The call to action is put together by hand here: the target, the member function to run on
    // it, and the argument handed over.
    CTA cta;
    cta.target = box;
    // The cast turns a pointer to a PromoMessageBox member into the handler type that CTA stores.
    // It is valid to call only on a target that really is such a box, as it is here.
    cta.handler = static_cast<CTA::Handler>(&PromoMessageBox::openLink);
    cta.hasArgument = true;
    cta.argument = "link:https://zozi.example/";
    box->setCTA(cta);
    box->ctaClicked(nullptr);  // no container
    EXPECT_EQ(host_.countOf("openURL"), 0u);
}

}  // namespace
