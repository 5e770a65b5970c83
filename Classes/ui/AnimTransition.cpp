/*
 * Covers the running screen with an animation, enters the next scene behind it and then uncovers
 * that scene. replaceScene builds a transition and hands it to the director; onEnter cuts off
 * input and starts section "in". After that the end of a section drives the next step through
 * OnAnimSectionEnd, except for the pause with a tip, which a timed action ends. The animation and
 * the tip's label are children that are also retained, so both pointers stay valid until the
 * destructor releases them.
 */
#include "ui/AnimTransition.h"

#include <cstdlib>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "data/GameConfig.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "engine/LabelTTF.h"
#include "engine/TouchDispatcher.h"
#include "sam/AnimNode.h"
#include "ui/UiUtils.h"

// The trailing blanks belong to the texts.
const char* const AnimTransition::kHints[AnimTransition::kHintCount] = {
    "Upgrade your weapon. Monsters hate that!  ",
    "Upgrade your wall to survive longer.  ",
    "Upgrade powerups regularly. Zozi Smash!",
    "Mix and match powerups. Like peanut butter and sambar!  ",
    "Send Davu Zezi to friends on Facebook. Satisfy your tea addiction!  ",
    "Play older areas to earn more coins. Zozi needs that upgrade!  ",
    "New powerups are unlocked as you clear more areas.",
    "Weapons shoot faster or hit harder when upgraded. Hasta la Vista!",
    "Watch out for Tobrel. He's had too much Chai.",
    "Connect through G+ to unlock swag through achievements.",
    "Don't let the Monsters touch your wall. They're very dirty!",
    "Some Monsters can destroy your wall from far away. So take them out!",
    "When you are defeated in a particular stage, you lose a Roze Ror.",
    "Try combining your powerups. Use different strategies in different areas.",
    ("Add Marbles by clicking the + (plus) sign while playing to use powerups instantly. This "
     "consumes coins.  "),
    "Use Zozi's Marbles to deploy powerups!",
    "Rescue kids before they turn into Monsters!",
    "Boss Monsters stay at the end of an Area. Be careful!",
    "How many achievements have you unlocked?",
    "Stuck on a stage? Play and beat the previous one for getting coins!",
    "Need more Marbles for powerups? Hit the + (plus) sign while playing!",
    "Be sure to revisit older stages for more coins! Just don't tell Zubo.",
};

AnimTransition* AnimTransition::create(const std::string& file, engine::Scene* scene) {
    auto* transition = new AnimTransition();
    if (!transition->initWithAnimation(file, scene, 0.0f)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

AnimTransition* AnimTransition::create(engine::Scene* scene) {
    return create(kAnimationFile, scene);
}

AnimTransition* AnimTransition::createWithHint(engine::Scene* scene) {
    auto* transition = new AnimTransition();
    if (!transition->initWithAnimation(kAnimationFile, scene, kHintDuration)) {
        transition->release();
        return nullptr;
    }
    // Added after the animation, so the tip is drawn over the cover. If the label cannot be made,
    // hint_ stays null and the transition takes the short way, without a pause.
    transition->addHint();
    transition->autorelease();
    return transition;
}

void AnimTransition::replaceScene(engine::Scene* scene, bool withHint) {
    if (scene == nullptr) {
        engine::log("AnimTransition::replaceScene: no scene to go to");
        return;
    }
    // Asked before anything is built, because a null transition below leads to a direct scene
    // change: without this test a second press would replace the transition under way instead of
    // being ignored.
    if (transitionUnderWay()) {
        return;
    }
    AnimTransition* transition = withHint ? createWithHint(scene) : create(scene);
    engine::Director* director = engine::Director::getInstance();
    if (transition == nullptr) {
        engine::log("AnimTransition::replaceScene: no transition; changing scene directly");
        director->replaceScene(scene);
        return;
    }
    director->replaceScene(transition);
}

AnimTransition::~AnimTransition() {
    if (animation_ != nullptr) {
        // Something else may still hold the animation; without this it could report the end of a
        // section to a destroyed listener.
        animation_->setListener(nullptr);
        animation_->release();
    }
    if (hint_ != nullptr) {
        hint_->release();
    }
}

bool AnimTransition::transitionUnderWay() {
    engine::Director* director = engine::Director::getInstance();
    // A scene handed to the director waits as the next scene until the frame boundary, so a second
    // call in the same frame finds the first transition only there. An empty slot counts as no
    // transition, since dynamic_cast of null is null.
    for (engine::Scene* scene : {director->getRunningScene(), director->getNextScene()}) {
        if (dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
            engine::log("AnimTransition: a scene transition is under way; no second one");
            return true;
        }
    }
    return false;
}

bool AnimTransition::initWithAnimation(const std::string& file, engine::Scene* scene,
                                       float duration) {
    // A press that reaches the covered screen (one that went down before the cover, or a button
    // that fires after its release animation) must not start a transition out of a transition.
    if (transitionUnderWay() || !initWithDuration(duration, scene)) {
        return false;
    }
    animation_ =
        sam::AnimNode::create(engine::FileUtils::fullPathForFilename(file), kAnimationId, this);
    if (animation_ == nullptr) {
        engine::log("AnimTransition: cannot read the transition animation %s", file.c_str());
        return false;
    }
    animation_->retain();
    animation_->setScale(GameConfig::ScaleFactorForUI * 0.5f);
    UiUtils::placeAtScreenCenter(animation_);
    addChild(animation_);
    return true;
}

void AnimTransition::addHint() {
    engine::Node* holder = engine::Node::create();
    UiUtils::placeAtScreenCenter(holder);
    holder->setScale(GameConfig::ScaleFactorForUIMin * 0.5f);
    addChild(holder);
    const std::string text = std::string("\n") + kHints[lrand48() % kHintCount];
    hint_ =
        engine::LabelTTF::create(text, "MapScreen/CarterOne.ttf", 40, engine::Size(600, 600),
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (hint_ == nullptr) {
        return;
    }
    hint_->retain();
    // Invisible while "in" plays; the fade-in starts once the screen is covered.
    hint_->setOpacity(0);
    hint_->setColor(engine::Color3B(255, 100, 155));
    holder->addChild(hint_);
}

void AnimTransition::onEnter() {
    // Only the transition node enters: the new scene enters once the screen is covered.
    Scene::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    engine::Director::getInstance()->getKeypadDispatcher()->setDispatchEvents(false);
    // Has to come before play: if the file lacks "in", play handles its end at once and shows the
    // new scene, and hiding it afterwards would leave it invisible.
    inScene_->setVisible(false);
    play("in");
}

void AnimTransition::play(const char* section) {
    if (animation_->playSection(section, false)) {
        return;
    }
    // Waiting for a section the file lacks would leave the game covered, with touches off, for
    // ever: it counts as ended at once.
    engine::log("AnimTransition: the animation has no section \"%s\"; it counts as ended", section);
    // This can nest: a missing "in" goes on to "in_out", and if that is missing too, to finish.
    // The chain stops there, since the end of an "out" section plays nothing more.
    OnAnimSectionEnd(kAnimationId, section);
}

void AnimTransition::enterIncoming() {
    if (!inScene_->isRunning()) {
        inScene_->onEnter();
    }
    hideOutShowIn();
}

void AnimTransition::startOutAnimation() {
    enterIncoming();
    play("wait_out");
}

// Without a tip the steps are "in", "in_out", finish; with one they are "in", "wait", the timer,
// "wait_out", finish. The end of "wait" matches neither test and is ignored, so that section's
// length, or its absence, does not change the timing.
void AnimTransition::OnAnimSectionEnd(int animId, const std::string& section) {
    if (animId != kAnimationId) {
        return;
    }
    if (section == "in") {
        if (hint_ != nullptr && duration_ > 1.0f) {
            // The three steps fill the pause exactly: for 3 s they are 0.2 s fading in, 2.6 s
            // shown and 0.2 s fading out. Requiring more than 1 s keeps the middle delay positive.
            hint_->runAction(engine::Sequence::create({engine::FadeIn::create(0.2f),
                                                       engine::DelayTime::create(duration_ - 0.4f),
                                                       engine::FadeOut::create(0.2f)}));
            play("wait");
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(duration_),
                 engine::CallFunc::create(this, &AnimTransition::startOutAnimation)}));
        } else {
            enterIncoming();
            play("in_out");
        }
        return;
    }
    // True for "in_out" and "wait_out" alike. The test above compares the whole name, because
    // "in_out" contains "in" as well.
    if (section.find("out") != std::string::npos) {
        finish();
    }
}
