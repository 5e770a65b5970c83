/*
 * Runs a tap-driven speech dialog from its appearance to its removal. showDialog builds the
 * picture with bubble and text, joins the parent and registers for touches; showDialogue finds the
 * entry by stage first. After that nextLine, lineLimit and state decide what a touch does, and
 * nextState swaps the highlight and limit while the dialog stays up. The ends reached by tap, by
 * timer and by actionCompleted meet in onFinishCleanUp.
 */
#include "gameplay/CutScene.h"

#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/StagesSystem.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace {

constexpr float kOpacityDark = 180;
constexpr float kAdvanceSeconds = 2.0f;

engine::ActionInterval* easeOut(engine::ActionInterval* action) {
    return engine::EaseOut::create(action, 3.0f);
}

}  // namespace

CutScene* CutScene::create() {
    auto* dialog = new CutScene();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

// Touch handling stops first, so that a dialog freed without onFinishCleanUp does not stay
// registered. The bubble and the text need no release here, being held by their parent nodes.
CutScene::~CutScene() {
    stopTakingTouches();
    engine::assignRetained(picture, static_cast<engine::Sprite*>(nullptr));
    engine::assignRetained(highlight, static_cast<engine::Node*>(nullptr));
}

bool CutScene::init() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height);
}

bool CutScene::showDialog(const dialogs* entry, int16_t limit, engine::Node* parent,
                          engine::SEL_CallFunc onEnd, engine::Node* pointAt, bool scaleToScreen) {
    if (entry == nullptr || parent == nullptr) {
        engine::log("CutScene::showDialog: no %s; nothing shown",
                    entry == nullptr ? "entry" : "parent");
        return false;
    }
    // Both pictures are loaded before a member changes, so a failure here leaves the dialog as it
    // was.
    engine::Sprite* face = engine::Sprite::create(entry->icon);
    engine::Sprite* speech = engine::Sprite::create(kBubble);
    if (face == nullptr || speech == nullptr) {
        engine::log("CutScene::showDialog: no picture %s or bubble; nothing shown",
                    entry->icon.c_str());
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTag(kTag);
    setZOrder(kZOrder);
    lines = entry->text;

    text = engine::LabelTTF::create(lines.empty() ? "" : lines.front(), kFont, 30,
                                    engine::Size(290, 150), engine::TextHAlignment::CENTER,
                                    engine::TextVAlignment::CENTER);
    text->setColor(engine::Color3B(0, 0, 0));
    text->setPosition(190, 80);
    speech->addChild(text);
    speech->setAnchorPoint(engine::Vec2(0, 0));
    bubble = speech;

    face->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size faceSize = face->getContentSize();
    // The bubble overlaps the picture's right edge by 15: a picture 100 wide and 80 high puts the
    // bubble's lower left corner at (85, 40).
    bubble->setPosition(faceSize.width - 15, faceSize.height * 0.5f);
    bubble->setScale(0);
    face->addChild(bubble);
    engine::assignRetained(picture, face);
    parent->addChild(picture);
    target = parent;
    callback = onEnd;
    parent->addChild(this);

    engine::Vec2 place = entry->pos;
    if (scaleToScreen) {
        picture->setScale(picture->getScale() * GameConfig::ScaleFactorForUIMin);
        // The two axes scale differently: with ScaleFactorForUI 2 and ScaleFactorForUIMin 1.5, the
        // place (100, 50) becomes (200, 75). The picture takes the smaller-named factor on both
        // axes and so keeps its proportions.
        place = engine::Vec2(place.x * GameConfig::ScaleFactorForUI,
                             place.y * GameConfig::ScaleFactorForUIMin);
    }
    picture->setPosition(place);
    picture->setZOrder(kPictureZOrder);

    setContentSize(win);
    takeTouches();

    nextLine = 1;
    state = PLAIN;
    if (pointAt != nullptr) {
        setOpacity(kOpacityDark);
        engine::assignRetained(highlight, pointAt);
        // The z order must be saved before liftHighlight changes it, or lowerHighlight could not
        // put it back.
        highlightZOrder = highlight->getZOrder();
        state = POINTING;
    }
    lineLimit = limit;
    // A limit of 1 is used up by the first line, so the highlight is open to touches at once,
    // without a tap.
    if (lineLimit == 1 && highlight != nullptr) {
        state = AT_HIGHLIGHT;
        liftHighlight();
    }

    // The width is read after scaling, so the slide starts exactly one drawn width to the left:
    // with place.x 200 and a width of 120 it runs from 80 to 200.
    const float width = picture->boundingBox().size.width;
    picture->setPosition(place.x - width, place.y);
    picture->runAction(easeOut(engine::MoveTo::create(0.5f, place)));
    // The delay equals the slide's 0.5 s, so the bubble starts growing when the picture has
    // arrived.
    bubble->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), easeOut(engine::ScaleTo::create(0.2f, bubbleScale))));
    if (scaleToScreen) {
        setOpacity(0);
        runAction(engine::FadeTo::create(0.5f, kOpacityDark));
    }
    if (highlight == nullptr) {
        // The darkening still runs to its end: a plain dialog dims the screen too.
        setOpacity(0);
    }
    return true;
}

bool CutScene::showDialogue(int16_t stage, int16_t limit, engine::Node* parent,
                            engine::SEL_CallFunc onEnd, engine::Node* pointAt, bool scaleToScreen) {
    // A negative stage searches the area of stage 0, but the loop still compares the stage as
    // given: -1 matches an entry marked -1 there. The first match wins.
    Areas* area = StagesSystem::getAreaForStage(stage > 0 ? stage : 0);
    if (area == nullptr) {
        engine::log("CutScene::showDialogue: stage %d lies in no area", stage);
        return false;
    }
    for (const dialogs& entry : area->dialogs) {
        if (entry.stage == stage) {
            return showDialog(&entry, limit, parent, onEnd, pointAt, scaleToScreen);
        }
    }
    engine::log("CutScene::showDialogue: no dialog for stage %d", stage);
    return false;
}

void CutScene::showNextLine() {
    if (text != nullptr && hasLineLeft()) {
        text->setString(lines[static_cast<size_t>(nextLine)]);
    }
    ++nextLine;
}

void CutScene::liftHighlight() {
    if (highlight != nullptr) {
        // 205 lies between the dark layer (200) and the picture (210). Z order ranks siblings, so
        // this lifts the highlight over the layer when both share a parent.
        highlight->setZOrder(kHighlightZOrder);
    }
}

void CutScene::lowerHighlight() {
    if (highlight != nullptr) {
        highlight->setZOrder(highlightZOrder);
    }
}

bool CutScene::ccTouchBegan(engine::Touch* touch) {
    if (state == PLAIN) {
        if (!hasLineLeft()) {
            onFinishCleanUp();
            return true;
        }
        // Lines remain but the limit holds them back, so touches pass to the scene until nextState
        // raises the limit.
        if (nextLine >= lineLimit) {
            return false;
        }
        showNextLine();
        return true;
    }
    if (highlight != nullptr && (state == AT_HIGHLIGHT || state == HIGHLIGHT_TOUCHED)) {
        engine::Node* holder = highlight->getParent();
        // boundingBox is in the coordinates of the highlight's parent, so the touch has to be
        // converted to that space before the test.
        const engine::Vec2 at = holder != nullptr ? holder->convertToNodeSpace(touch->getLocation())
                                                  : touch->getLocation();
        if (highlight->boundingBox().containsPoint(at)) {
            state = HIGHLIGHT_TOUCHED;
            return false;
        }
    }
    // Past the limit, a touch beside the highlight is swallowed and changes nothing.
    if (state != POINTING) {
        return true;
    }
    if (hasLineLeft()) {
        showNextLine();
        // With a limit of 3, the first tap moves nextLine from 1 to 2, and the second moves it to
        // 3 and lifts the highlight.
        if (nextLine >= lineLimit) {
            state = AT_HIGHLIGHT;
            liftHighlight();
        }
    }
    return true;
}

void CutScene::nextState(int16_t limit, engine::Node* pointAt) {
    // The old highlight gets its z order back before it is replaced; afterwards highlightZOrder is
    // overwritten with the new node's.
    lowerHighlight();
    engine::assignRetained(highlight, pointAt);
    lineLimit = limit;
    setOpacity(0);
    state = PLAIN;
    const bool lineBelowLimit = hasLineLeft() && nextLine < lineLimit;
    if (highlight == nullptr) {
        if (lineBelowLimit) {
            showNextLine();
        }
        return;
    }
    highlightZOrder = highlight->getZOrder();
    setOpacity(kOpacityDark);
    setContentSize(engine::Director::getInstance()->getWinSize());
    state = POINTING;
    if (lineBelowLimit) {
        if (bubble != nullptr) {
            // The bubble shrinks and grows again within 0.4 s to mark the change of line; the text
            // itself changes at once.
            bubble->runAction(
                engine::Sequence::create(easeOut(engine::ScaleTo::create(0.2f, 0)),
                                         easeOut(engine::ScaleTo::create(0.2f, bubbleScale))));
        }
        showNextLine();
        if (nextLine >= lineLimit) {
            state = AT_HIGHLIGHT;
            liftHighlight();
        }
    }
}

void CutScene::stepDialog() {
    if (nextLine > lineLimit) {
        return;
    }
    ++nextLine;
    if (text != nullptr && hasLineLeft()) {
        text->setString(lines[static_cast<size_t>(nextLine)]);
    }
}

void CutScene::actionCompleted(engine::Node* node) {
    // A touch that reached the highlight counts as enough, whatever node is passed; otherwise the
    // node must be the highlight itself, and null does not match.
    if ((node != nullptr && node == highlight) || state == HIGHLIGHT_TOUCHED) {
        state = FINISHED;
        onFinishCleanUp();
    }
}

void CutScene::update(float dt) {
    timer += dt;
    if (timer < kAdvanceSeconds) {
        return;
    }
    // Time beyond the 2 s is dropped, not carried over, so a long frame moves the dialog by one
    // line at most.
    timer = 0;
    if (!hasLineLeft()) {
        onFinishCleanUp();
        return;
    }
    showNextLine();
    if (nextLine == lineLimit) {
        state = AT_HIGHLIGHT;
    }
}

void CutScene::onFinishCleanUp() {
    // Leaving the parent may free the dialog: everything the end needs is taken first, and the
    // dialog and its parent are held until the callback has returned.
    retain();
    engine::Node* callTarget = target;
    engine::SEL_CallFunc call = callback;
    // Both are cleared before the call, so a second run of this method finds no target and does
    // not call back again.
    target = nullptr;
    callback = nullptr;
    if (callTarget != nullptr) {
        callTarget->retain();
    }
    state = FINISHED;
    unscheduleUpdate();
    lowerHighlight();
    stopTakingTouches();
    removeFromParentAndCleanup(true);
    if (picture != nullptr) {
        picture->removeFromParentAndCleanup(true);
    }
    if (callTarget != nullptr) {
        if (call != nullptr) {
            (callTarget->*call)();
        }
        callTarget->release();
    }
    release();
}

void CutScene::takeTouches() {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    // showDialog may run again on a registered dialog; the check keeps it from being added twice.
    if (!dispatcher->isRegistered(this)) {
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

void CutScene::stopTakingTouches() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}
