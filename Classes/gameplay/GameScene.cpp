/*
 * Builds the play layer from its scene file, lays it out, prepares it for a stage and decides what
 * pauses, resumes or leaves it. getScene reads the file, which binds nodes and button handlers by
 * name, then runs handleScale; setCurentStage comes after that, because it uses the boss scene and
 * the members the layout prepared. The pause button, the back key and the app going to the
 * background meet in pause() and resume(), which hold or release the children one by one. All of
 * them steer by `state`, and both pause() and resume() leave OVER as it is. Bound nodes are
 * retained, so the destructor gives them back.
 */
#include "gameplay/GameScene.h"

#include <algorithm>

#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "ccb/AnimationManager.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "dailybonus/DailyBonusSystem.h"
#include "data/Analytics.h"
#include "data/GameConfig.h"
#include "data/Inventory.h"
#include "data/StagesSystem.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "frontend/SceneFile.h"
#include "gameplay/Cannon.h"
#include "gameplay/CannonLoader.h"
#include "gameplay/CutScenesMonster.h"
#include "gameplay/EndlessResultEntry.h"
#include "gameplay/Enemy.h"
#include "gameplay/PauseScreen.h"
#include "gameplay/PowerUp.h"
#include "gameplay/PowerUpSelectionScreen.h"
#include "gameplay/ResultScreen.h"
#include "sam/AnimNode.h"
#include "ui/SceneBinding.h"
#include "ui/SoundEffects.h"

namespace {

using GameSceneLoader = engine::ccb::CustomClassLoader<GameScene, engine::ccb::LayerLoader>;

// The sheet and texture that applyWallModel drops from the caches once the picture of the
// configured wall has loaded.
constexpr const char* kStartingWallSheet = "Walls/StoneWall.plist";
constexpr const char* kStartingWallTexture = "Walls/StoneWall.png";

engine::UserDefault& settings() {
    return engine::UserDefault::getInstance();
}

// Multiplies the scale the node already has, so the proportions set in the scene file survive. A
// second call compounds: a factor of 0.5 applied twice leaves a quarter of the size, which is why
// the layout must run once.
void scaleBy(engine::Node* node, float factor) {
    if (node != nullptr) {
        node->setScaleX(node->getScaleX() * factor);
        node->setScaleY(node->getScaleY() * factor);
    }
}

// Accepts null so that the layout can go on when the scene file lacks a member.
void setZ(engine::Node* node, int z) {
    if (node != nullptr) {
        node->setZOrder(z);
    }
}

// Pauses or resumes a node's timers and actions, and a creature's drawing.
void holdNode(engine::Node* node, bool hold) {
    if (hold) {
        node->pauseSchedulerAndActions();
    } else {
        node->resumeSchedulerAndActions();
    }
    // A creature's drawing is paused separately from its node; without this step it would be left
    // out of the pause. Other children fail the cast and have just their timers and actions held.
    if (auto* creature = dynamic_cast<Enemy*>(node)) {
        if (sam::AnimNode* drawing = creature->getAnim()) {
            if (hold) {
                drawing->pause();
            } else {
                drawing->resume();
            }
        }
    }
}

}  // namespace

// --- building -----------------------------------------------------------------------------------

engine::Scene* GameScene::getScene() {
    engine::Scene* scene = engine::Scene::create();
    // The table maps class names used in the scene file to the loaders that create them; a custom
    // class placed in the file needs its entry here.
    auto* layer = SceneFile::readAs<GameScene>(
        kFile,
        {{"GameScene", GameSceneLoader::loader()},
         {CannonLoader::kClassName, CannonLoader::loader()},
         {"PauseScreen", PauseScreen::loader()},
         {"ResultScreen", ResultScreen::loader()}},
        SceneFile::ANIMATED_BUTTON | SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
    // Either one missing makes the stage unusable, so the caller gets null and must test for it
    // before replacing the running scene.
    if (scene == nullptr || layer == nullptr) {
        engine::log("GameScene::getScene: no play layer from %s", kFile);
        return nullptr;
    }
    layer->setUserObject(nullptr);
    PowerUpSelectionScreen* overlay = PowerUpSelectionScreen::getScene();
    if (overlay != nullptr) {
        layer->addChild(overlay);
        overlay->doInitialSetUp();
    }
    layer->handleScale();
    if (overlay != nullptr) {
        // Above everything handleScale places, whose highest z order is 13 for the pause, result
        // and boss layers.
        overlay->setZOrder(17);
        // The same number as the play layer's own tag, without a clash: this one is looked up
        // among the layer's children, the other among the scene's. interrupted() and
        // keyBackClicked() find the overlay by it.
        overlay->setTag(kSelectionTag);
    } else {
        // Without its overlay the stage would wait for ever: it starts with the power-ups the
        // player has equipped.
        engine::log("GameScene::getScene: no power-up selection; the stage starts at once");
        layer->scheduleUpdate();
        layer->setPowerUps();
        layer->startDailyPlayTime();
    }
    scene->addChild(layer);
    layer->setTag(kPlayLayerTag);
    return scene;
}

// The cast also gives null when the child with this tag is of another class, so a scene from
// elsewhere can be passed in.
GameScene* GameScene::playLayerOf(engine::Scene* scene) {
    return scene != nullptr ? dynamic_cast<GameScene*>(scene->getChildByTag(kPlayLayerTag))
                            : nullptr;
}

// Two-step creation: a layer whose init fails is deleted at once, a good one is handed out
// autoreleased. The caller keeps it alive by adding it to a parent or retaining it.
GameScene* GameScene::create() {
    auto* layer = new GameScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameScene::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Paired with removeObserver in the destructor; a registration left behind would call into a
    // deleted layer.
    engine::NotificationCenter::getInstance().addObserver(this, &GameScene::interrupted,
                                                          engine::APP_BACKGROUND);
    // A stage left through the pause screen was never settled: its counts end here, not in the
    // next stage's sugar left or the next endless run's kills.
    Analytics::sharedAnalytics()->resetRunValues();
    return true;
}

GameScene::~GameScene() {
    engine::log("+GameScene::~GameScene()");
    // The managers are retained and could outlive this layer if something else holds them too.
    // Cutting the callback and the root node first keeps a late animation end from reaching
    // screens that are gone.
    for (engine::ccb::AnimationManager** manager : {&resultAnimation, &pauseAnimation}) {
        if (*manager != nullptr) {
            (*manager)->clearAnimationCompletedCallback();
            (*manager)->setRootNode(nullptr);
        }
        SceneBinding::releaseMember(*manager);
    }
    if (ftueAnimation != nullptr) {
        ftueAnimation->clearAnimationCompletedCallback();
        ftueAnimation->setRootNode(nullptr);
    }
    SceneBinding::releaseMember(ftueAnimation);
    engine::NotificationCenter::getInstance().removeObserver(this, engine::APP_BACKGROUND);
    // Taken by reference so that the slot itself is cleared, not a copy of the pointer.
    for (PowerUp*& powerUp : powerUps) {
        if (powerUp != nullptr) {
            powerUp->release();
            powerUp = nullptr;
        }
    }
    projectiles.clear();
    // From here on each call gives back the reference held by a bound member. m_pBg may by now be
    // a background set by replaceBg, which retains its sprite in the same way.
    SceneBinding::releaseMember(m_pWall);
    SceneBinding::releaseMember(m_pCannon);
    SceneBinding::releaseMember(m_pPauseScreen);
    SceneBinding::releaseMember(m_pBg);
    SceneBinding::releaseMember(m_pScoreCounter);
    SceneBinding::releaseMember(p1MenuItem);
    SceneBinding::releaseMember(p2MenuItem);
    SceneBinding::releaseMember(p3MenuItem);
    SceneBinding::releaseMember(p4MenuItem);
    SceneBinding::releaseMember(SugarButton);
    SceneBinding::releaseMember(resultScreen);
    SceneBinding::releaseMember(cb1);
    SceneBinding::releaseMember(cb2);
    SceneBinding::releaseMember(ProgressBarNode);
    SceneBinding::releaseMember(scoreCounteNode);
    SceneBinding::releaseMember(m_pBGProp);
    SceneBinding::releaseMember(progressSprite);
    SceneBinding::releaseMember(p1SugarCost);
    SceneBinding::releaseMember(p2SugarCost);
    SceneBinding::releaseMember(p1CostNode);
    SceneBinding::releaseMember(p2CostNode);
    SceneBinding::releaseMember(p1BG);
    SceneBinding::releaseMember(p2BG);
    // Comes after the releases, since a texture still held by something does not count as unused.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::log("-GameScene::~GameScene()");
}

bool GameScene::onAssignMember(engine::Ref* target, const std::string& memberName,
                               engine::Node* node) {
    if (target != this) {
        return false;
    }
    // The string is the name in the scene file, the second argument the field it fills. A member
    // added here also needs its release in the destructor, and a line in requireMembers if the
    // stage cannot do without it.
    ZOZI_BIND_MEMBER("m_pWall", m_pWall);
    ZOZI_BIND_MEMBER("m_pCannon", m_pCannon);
    ZOZI_BIND_MEMBER("m_pPauseScreen", m_pPauseScreen);
    ZOZI_BIND_MEMBER("m_pBg", m_pBg);
    ZOZI_BIND_MEMBER("m_pScoreCounter", m_pScoreCounter);
    ZOZI_BIND_MEMBER("p1MenuItem", p1MenuItem);
    ZOZI_BIND_MEMBER("p2MenuItem", p2MenuItem);
    ZOZI_BIND_MEMBER("p3MenuItem", p3MenuItem);
    ZOZI_BIND_MEMBER("p4MenuItem", p4MenuItem);
    ZOZI_BIND_MEMBER("SugarButton", SugarButton);
    ZOZI_BIND_MEMBER("ResultScreen", resultScreen);
    ZOZI_BIND_MEMBER("cb1", cb1);
    ZOZI_BIND_MEMBER("cb2", cb2);
    ZOZI_BIND_MEMBER("ProgressBarNode", ProgressBarNode);
    ZOZI_BIND_MEMBER("scoreCounteNode", scoreCounteNode);
    ZOZI_BIND_MEMBER("m_pBGProp", m_pBGProp);
    ZOZI_BIND_MEMBER("progressSprite", progressSprite);
    ZOZI_BIND_MEMBER("p1SugarCost", p1SugarCost);
    ZOZI_BIND_MEMBER("p2SugarCost", p2SugarCost);
    ZOZI_BIND_MEMBER("p1CostNode", p1CostNode);
    ZOZI_BIND_MEMBER("p2CostNode", p2CostNode);
    ZOZI_BIND_MEMBER("p1BG", p1BG);
    ZOZI_BIND_MEMBER("p2BG", p2BG);
    return false;
}

engine::SEL_MenuHandler GameScene::onResolveMenuSelector(engine::Ref* target,
                                                         const std::string& name) {
    // Names meant for another target are refused.
    if (target != this) {
        return nullptr;
    }
    // p3Clicked has an empty body but is still listed, so a button in the file that names it
    // resolves to a handler.
    ZOZI_BIND_SELECTOR("p1Clicked", GameScene::p1Clicked);
    ZOZI_BIND_SELECTOR("p2Clicked", GameScene::p2Clicked);
    ZOZI_BIND_SELECTOR("p3Clicked", GameScene::p3Clicked);
    ZOZI_BIND_SELECTOR("pauseClicked", GameScene::pauseClicked);
    ZOZI_BIND_SELECTOR("buySugar", GameScene::buySugar);
    return nullptr;
}

bool GameScene::requireMembers() {
    // Each check shows its own box, so every missing member is named.
    const bool checks[] = {
        ZOZI_REQUIRE_MEMBER(m_pWall),
        ZOZI_REQUIRE_MEMBER(m_pCannon),
        ZOZI_REQUIRE_MEMBER(m_pPauseScreen),
        ZOZI_REQUIRE_MEMBER(m_pBg),
        ZOZI_REQUIRE_MEMBER(m_pScoreCounter),
        ZOZI_REQUIRE_MEMBER(resultScreen),
        ZOZI_REQUIRE_MEMBER(cb1),
        ZOZI_REQUIRE_MEMBER(cb2),
        ZOZI_REQUIRE_MEMBER(ProgressBarNode),
        ZOZI_REQUIRE_MEMBER(scoreCounteNode),
        ZOZI_REQUIRE_MEMBER(m_pBGProp),
        ZOZI_REQUIRE_MEMBER(progressSprite),
        ZOZI_REQUIRE_MEMBER(p1SugarCost),
        ZOZI_REQUIRE_MEMBER(p2SugarCost),
        ZOZI_REQUIRE_MEMBER(p1CostNode),
        ZOZI_REQUIRE_MEMBER(p2CostNode),
        ZOZI_REQUIRE_MEMBER(p1BG),
        ZOZI_REQUIRE_MEMBER(p2BG),
    };
    // The array has already run all the checks; a chain of && would have stopped at the first
    // missing member. The four menu items and the sugar button are not in the list, so their
    // absence shows no box.
    return std::all_of(std::begin(checks), std::end(checks), [](bool ok) { return ok; });
}

// --- layout -------------------------------------------------------------------------------------

void GameScene::handleScale() {
    // The result is not used: the boxes have told what is missing, and the layout goes on with
    // null tests around the members it touches.
    requireMembers();
    const float uiMin = GameConfig::ScaleFactorForUIMin;
    const float uiMax = GameConfig::ScaleFactorForUIMax;
    const float ui = GameConfig::ScaleFactorForUI;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // Must exist before setCurentStage, which passes the stage number on to it.
    bossCutScene = CutScenesMonster::getLater();
    if (bossCutScene != nullptr) {
        addChild(bossCutScene, 13, -1);
    }
    // The playing field is scaled by uiMax, the cost displays below by uiMin, each on top of the
    // scale from the file.
    for (engine::Node* node : {static_cast<engine::Node*>(m_pCannon), m_pWall,
                               static_cast<engine::Node*>(m_pBg), m_pBGProp}) {
        scaleBy(node, uiMax);
    }
    for (engine::Node* node : {p1CostNode, p2CostNode, static_cast<engine::Node*>(p1BG),
                               static_cast<engine::Node*>(p2BG)}) {
        scaleBy(node, uiMin);
    }
    // Z order counts among siblings: the cost background at 10, the button's parent at 11 and the
    // cost itself at 12 stack from back to front.
    setZ(p1BG, 10);
    setZ(p2BG, 10);
    setZ(p1CostNode, 12);
    setZ(p2CostNode, 12);
    for (engine::MenuItemImage* item : {p1MenuItem, p2MenuItem, p3MenuItem, p4MenuItem}) {
        if (item == nullptr) {
            continue;
        }
        // With the anchor in the middle the button grows or shrinks around its centre rather than
        // from a corner.
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scaleBy(item, ui);
        setZ(item->getParent(), 11);
    }
    for (engine::Node* box : {cb1, cb2}) {
        if (box != nullptr) {
            // Both axes take the x scale: an x scale of 1.5 with uiMax at 2 gives 3 in both
            // directions. The boxes are hidden because they serve as geometry; getWallBox, for
            // one, reads "cb2".
            box->setScale(box->getScaleX() * uiMax);
            box->setVisible(false);
        }
    }
    setZ(m_pWall, 10);
    setZ(m_pCannon, 12);
    setZ(m_pBGProp, 9);
    if (m_pCannon != nullptr) {
        // The weapon is given its wall before it loads the first projectile.
        m_pCannon->setWallNode(m_pWall);
        m_pCannon->loadNewProjectile();
    }
    applyWallModel();

    // Between the wall at 10 and the weapon and counters at 12, so sugar passes in front of the
    // wall and behind the counters.
    sugarLayer = engine::Layer::create();
    addChild(sugarLayer, 11);

    if (m_pScoreCounter != nullptr) {
        m_pScoreCounter->setString("0");
    }
    setZ(m_pPauseScreen, 13);
    setZ(m_pScoreCounter, 12);
    setZ(ProgressBarNode, 12);
    setZ(scoreCounteNode, 12);

    if (m_pPauseScreen != nullptr) {
        if (engine::ccb::AnimationManager* manager =
                SceneBinding::takeManager(m_pPauseScreen, pauseAnimation)) {
            // The end of an animation is reported to the pause screen, not to this layer. The
            // manager is kept in pauseAnimation so that the destructor can cut this link; the
            // result screen below works the same way.
            manager->setAnimationCompletedCallback(m_pPauseScreen, &PauseScreen::animFinished);
            m_pPauseScreen->setAnimationManager(manager);
        }
        m_pPauseScreen->setVisible(false);
    }
    if (resultScreen != nullptr) {
        if (engine::ccb::AnimationManager* manager =
                SceneBinding::takeManager(resultScreen, resultAnimation)) {
            manager->setAnimationCompletedCallback(resultScreen, &ResultScreen::animFinished);
            resultScreen->setAnimationManager(manager);
        }
        resultScreen->setVisible(false);
        resultScreen->setZOrder(13);
        scaleBy(resultScreen, uiMin);
    }
    scaleBy(m_pPauseScreen, ui);
    scaleBy(ProgressBarNode, uiMin);
    scaleBy(scoreCounteNode, uiMin);

    // Not yet PLAYING, so pauseClicked ignores presses until the stage has started.
    state = LAID_OUT;

    createProgressBar();
    // Just slots 0 and 1 hold power-ups; their bars go on the button's parent, next to the button.
    if (p1MenuItem != nullptr) {
        setUpPowerProgressBar(0, p1MenuItem->getParent());
    }
    if (p2MenuItem != nullptr) {
        setUpPowerProgressBar(1, p2MenuItem->getParent());
    }
    refreshSugarButton();

    autoFire = false;
    // The point (300, 700) of a 640 x 960 layout, carried over to the real window: at 1280 x 1920
    // it becomes (600, 1400).
    aimPoint = engine::Vec2(win.width * 300 / 640, win.height * 700 / 960);
    if (m_pCannon != nullptr) {
        m_pCannon->setRotation(0);
    }
    addEnvironmentEffect();
}

void GameScene::applyWallModel() {
    const rapidjson::Value* walls = engine::json::member(GameConfig::config, "walls");
    const int level = Inventory::getUpgrade(Inventory::WALL);
    // The empty list has to be caught here: Size() is unsigned, so Size() - 1 would wrap round to
    // a huge index further down.
    if (walls == nullptr || !walls->IsArray() || walls->Empty()) {
        engine::log("GameScene: no \"walls\" in the configuration; the starting wall stays");
        return;
    }
    // A level past the list (a damaged save) shows the last wall, as the weapon reads it.
    const rapidjson::SizeType index =
        std::min<rapidjson::SizeType>(static_cast<rapidjson::SizeType>(level), walls->Size() - 1);
    // With five walls in the list, level 2 reads entry 2 and level 7 reads entry 4.
    const std::string model = engine::json::getString((*walls)[index], "model", "");
    if (model.empty()) {
        engine::log("GameScene: wall level %d names no model; the starting wall stays", level);
        return;
    }
    // The name is cut at its first dot: "Walls/StoneWall.plist" gives "Walls/StoneWall.png". A dot
    // in a folder name would therefore cut the path short.
    const std::string picture = model.substr(0, model.find('.')) + ".png";
    // Loaded before anything is removed, so a missing picture leaves the starting wall whole.
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture);
    if (texture == nullptr) {
        engine::log("GameScene: no wall picture %s; the starting wall stays", picture.c_str());
        return;
    }
    // The wall's two halves are its children with tags 0 and 1; a half that is absent or not a
    // sprite is skipped.
    for (int tag : {0, 1}) {
        auto* half = m_pWall != nullptr ? dynamic_cast<engine::Sprite*>(m_pWall->getChildByTag(tag))
                                        : nullptr;
        if (half != nullptr) {
            half->setTexture(texture);
        }
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The old frames leave the cache before the new sheet is added, so that lookups by these names
    // find the frames of the current wall.
    frames->removeSpriteFramesFromFile(kStartingWallSheet);
    for (const char* name : {"Wall_1.png", "WallD_1.png", "w_destroyed.png"}) {
        frames->removeSpriteFrameByName(name);
    }
    engine::TextureCache::getInstance()->removeTextureForKey(kStartingWallTexture);
    frames->addSpriteFramesWithFile(model);
}

// --- the stage ----------------------------------------------------------------------------------

void GameScene::setCurentStage(int stage, bool endless) {
    const int count = static_cast<int>(StagesSystem::m_Stages.size());
    // With ten stages, 12 becomes 9 and -3 becomes 0. Without level data there is nothing to
    // measure against and the number is taken as given.
    if (count > 0 && (stage < 0 || stage >= count)) {
        // "currentStage" is a stored setting: a value the level data does not hold plays the
        // nearest stage rather than winning a stage that does not exist.
        const int nearest = std::max(0, std::min(stage, count - 1));
        engine::log("GameScene::setCurentStage: no stage %d; playing stage %d", stage, nearest);
        stage = nearest;
    }
    stageIndex = static_cast<int16_t>(stage);
    if (bossCutScene != nullptr) {
        bossCutScene->setCurrentStage(stageIndex);
    }
    // A stage without an area, or an area whose picture cannot be created, keeps the background it
    // has.
    if (Areas* area = StagesSystem::getAreaForStage(stageIndex)) {
        areaIndex = area->index;
        if (engine::Sprite* background = engine::Sprite::create(area->bg)) {
            replaceBg(background);
        }
    }
    isEndless = endless;
    if (m_pPauseScreen != nullptr) {
        m_pPauseScreen->endlessMode = endless;
    }
    // An endless run leaves the stored story stage alone, so the player's place in the story is
    // kept.
    if (!endless) {
        settings().setIntegerForKey("currentStage", stage);
    }
    tutorialStep = 0;
    if (endless) {
        return;  // the tutorials belong to the first two story stages
    }
    // The default of true shows the tutorial to a player with no stored setting. Step 1 lies below
    // the range of isTutorialHolding, so the back key and the pause screen work during it.
    if (settings().getBoolForKey("ShowFtue", true) && stage == 0) {
        tutorialStep = 1;
    } else if (settings().getBoolForKey("ShowMabrlesFtue", true) && stage == 1) {
        // Step 10 lies inside the range of isTutorialHolding (6 to 17), so from here the back key
        // and the app going to the background leave the stage alone. The overlay is created now
        // but stays hidden for the time being.
        tutorialStep = 10;
        addFtueLayer();
        if (ftueNode != nullptr) {
            ftueNode->setVisible(false);
        }
    }
}

void GameScene::replaceBg(engine::Sprite* sprite) {
    if (sprite == nullptr) {
        engine::log("GameScene::replaceBg: no sprite");
        return;
    }
    int z = 0;
    // The place is copied before the old background is removed; without an old one the sprite
    // keeps its own values and goes to z order 0.
    if (m_pBg != nullptr) {
        sprite->setScaleX(m_pBg->getScaleX());
        sprite->setScaleY(m_pBg->getScaleY());
        sprite->setPosition(m_pBg->getPosition());
        sprite->setAnchorPoint(m_pBg->getAnchorPoint());
        z = m_pBg->getZOrder();
        m_pBg->removeFromParent();
    }
    // The position just copied refers to the anchor point, so the sprite must honour its anchor as
    // well.
    sprite->ignoreAnchorPointForPosition(false);
    engine::assignRetained(m_pBg, sprite);
    addChild(m_pBg, z);
}

void GameScene::replaceBgForFadeInOut(engine::Sprite* sprite) {
    if (sprite == nullptr) {
        engine::log("GameScene::replaceBgForFadeInOut: no sprite");
        return;
    }
    int z = 0;
    if (m_pBg != nullptr) {
        sprite->setScaleX(m_pBg->getScaleX());
        sprite->setScaleY(m_pBg->getScaleY());
        sprite->setPosition(m_pBg->getPosition());
        sprite->setAnchorPoint(m_pBg->getAnchorPoint());
        z = m_pBg->getZOrder();
        // The old background stays a child until its fade ends and then removes itself. Its parent
        // keeps it alive in the meantime, as m_pBg lets go of it below.
        m_pBg->runAction(
            engine::Sequence::create(engine::FadeOut::create(3.0f), engine::RemoveSelf::create()));
    }
    sprite->ignoreAnchorPointForPosition(false);
    // Starts invisible, so the new picture does not hide the old one at once; it has the same z
    // order and is added later, hence drawn in front.
    sprite->setOpacity(0);
    engine::assignRetained(m_pBg, sprite);
    addChild(m_pBg, z);
    m_pBg->runAction(engine::FadeIn::create(3.0f));
}

// --- pausing ------------------------------------------------------------------------------------

void GameScene::pause() {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    // Keeps a finished stage finished: were OVER overwritten here, resume() would set it to
    // PLAYING.
    if (state != OVER) {
        state = PAUSED;
    }
    // The layer itself is not among its children, so its own update is not stopped here; `state`
    // is what marks the stage as paused.
    for (engine::Node* child : getChildren()) {
        holdNode(child, true);
    }
    // Holding the boss scene as a child does not reach the nodes inside it, so they are held here.
    // resume() has the matching loop, and the two must cover the same nodes.
    if (bossCutScene != nullptr) {
        for (engine::Node* child : bossCutScene->getChildren()) {
            child->pauseSchedulerAndActions();
        }
    }
    // The loop above has held the tutorial overlay too; it is released again because it has to
    // keep moving while the stage stands still.
    if (ftueNode != nullptr) {
        ftueNode->resumeSchedulerAndActions();
    }
}

void GameScene::resume() {
    if (m_pPauseScreen == nullptr) {
        return;
    }
    if (!m_pPauseScreen->hide()) {
        return;  // only its dialog closed: the pause screen stays open
    }
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    for (engine::Node* child : getChildren()) {
        holdNode(child, false);
    }
    if (bossCutScene != nullptr) {
        for (engine::Node* child : bossCutScene->getChildren()) {
            child->resumeSchedulerAndActions();
        }
    }
    // The nodes run again (the end banner and the result screen's delay among them), but a
    // stage that is over is not played again.
    if (state != OVER) {
        state = PLAYING;
    }
}

void GameScene::addCreature(Enemy* creature) {
    addChild(creature);
    // A wave can start in the frame that paused the stage (the first-damage tip pauses in the
    // creature pass): its creatures wait with the others.
    if (state == PAUSED) {
        holdNode(creature, true);
    }
}

void GameScene::openPauseScreen() {
    if (m_pPauseScreen == nullptr) {
        return;
    }
    m_pPauseScreen->setVisible(true);
    m_pPauseScreen->show();
    pause();
}

void GameScene::interrupted(engine::Ref* /*object*/) {
    // The power-up selection or the endless result has the screen, and a pause screen would open
    // over or under it.
    if (getChildByTag(kSelectionTag) != nullptr || getChildByTag(kEndlessResultTag) != nullptr) {
        return;
    }
    // Once the stage is over it has been settled: nothing may start it again.
    if (state == OVER) {
        return;
    }
    // An open pause screen means the stage has already been stopped.
    if (m_pPauseScreen == nullptr || m_pPauseScreen->isVisible() || isTutorialHolding()) {
        return;
    }
    openPauseScreen();
}

void GameScene::pauseClicked(engine::Ref* /*sender*/) {
    // Presses count just while the stage is playing: before the start, during a pause and after
    // the end they do nothing, nor do they while the pause screen is busy.
    if (state != PLAYING || m_pPauseScreen == nullptr || m_pPauseScreen->isBusy()) {
        return;
    }
    // Visible although the stage is playing: resume() sets PLAYING as soon as the hide sequence
    // starts, so the screen can still be on its way out. It is hidden, not shown a second time.
    if (m_pPauseScreen->isVisible()) {
        m_pPauseScreen->hide();
        return;
    }
    SoundEffects::playSound("button");
    m_pPauseScreen->show();
    pause();
}

// The first case that applies wins: selection overlay, result screen, tutorial, endless result,
// paused stage, running stage. Moving one changes what the key does when two apply together.
void GameScene::keyBackClicked() {
    engine::log("+GameScene::keyBackClicked()");
    if (auto* overlay = dynamic_cast<PowerUpSelectionScreen*>(getChildByTag(kSelectionTag))) {
        // Back on the selection overlay acts as its play button, so the stage starts with the
        // power-ups chosen so far.
        overlay->playCLicked(nullptr);
        return;
    }
    // The result screen answers at any tutorial step: a stage that ends in the middle of a
    // tutorial (an auto power-up in slot 0 keeps the first one looping) is left from it.
    if (resultScreen != nullptr && resultScreen->isVisible() && state == OVER) {
        resultScreen->homeClicked(nullptr);
        return;
    }
    if (isTutorialHolding()) {
        return;
    }
    if (engine::Node* endless = getChildByTag(kEndlessResultTag)) {
        EndlessResultEntry::leave(endless);
        return;
    }
    if (state == PAUSED) {
        // May close no more than a dialog of the pause screen, in which case the stage stays
        // paused and the next press is handled here again.
        resume();
        return;
    }
    pauseClicked(nullptr);
    engine::log("-GameScene::keyBackClicked()");
}

// The stage is held first, so nothing moves behind the quest window.
void GameScene::showQuestPopUp() {
    pause();
    if (m_pPauseScreen != nullptr) {
        m_pPauseScreen->questStart();
    }
}

void GameScene::startDailyPlayTime() {
    if (dailyPlayTimeRunning) {
        return;
    }
    dailyPlayTimeRunning = true;
    DailyBonusSystem::sharedDailyBonusSystem()->start();
}

void GameScene::stopDailyPlayTime() {
    // A stage that ended before the layer leaves has stopped the clock already; the call from
    // onExit then neither stops nor saves a second time.
    if (!dailyPlayTimeRunning) {
        return;
    }
    dailyPlayTimeRunning = false;
    DailyBonusSystem* daily = DailyBonusSystem::sharedDailyBonusSystem();
    // Stopped before saving, so the saved state is that of the ended clock.
    daily->stop();
    daily->save();
}

void GameScene::onExit() {
    stopDailyPlayTime();
    Layer::onExit();
    // Writes settings changed during the stage, such as "currentStage", when the scene is left.
    settings().flush();
}

PowerUp* GameScene::getPowerUp(int slot) const {
    // Other slots, such as the -1 that pendingSlot starts with, give null instead of reading
    // outside the array.
    return slot == 0 || slot == 1 ? powerUps[slot] : nullptr;
}
