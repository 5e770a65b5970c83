#pragma once
// The speech-bubble dialog: a character's picture slides in with a speech bubble whose text
// moves on line by line as the player taps, optionally pointing at one control (the highlight)
// that stays touchable above the darkened screen. When it ends it removes itself and calls its
// callback on the node it was shown on. The stage shows the first-damage tip with it.
//
// The dialog is a black colour layer over the window (its opacity is the darkening), a targeted
// touch handler above every other handler that swallows the touches it claims. The picture is a
// sibling of the layer in the parent; the bubble is the picture's child and the text the
// bubble's.
//
// States: 0 plain (taps show the lines, the tap after the last one finishes), 1 pointed (taps
// show the lines up to the limit), 2 the limit reached with a highlight (the highlight is lifted
// above the dark layer and a touch on it passes through to it), 3 the highlight touched, 4
// finished.

#include <string>
#include <vector>

#include "data/LevelRecords.h"
#include "engine/ActionInstant.h"
#include "engine/LayerColor.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class CutScene : public engine::LayerColor {
  public:
    static constexpr int kTag = 2014;
    static constexpr int kZOrder = 200;
    static constexpr int kPictureZOrder = 210;
    static constexpr int kHighlightZOrder = 205;
    static constexpr int kTouchPriority = -2147483647 - 1 + 50;
    static constexpr const char* kBubble = "OtherAssets/SpeechBubble1.png";
    static constexpr const char* kFont = "OtherAssets/GROBOLD.ttf";

    enum State { PLAIN = 0, POINTING = 1, AT_HIGHLIGHT = 2, HIGHLIGHT_TOUCHED = 3, FINISHED = 4 };

    // A new autoreleased dialog (no lines, everything zero), or null when init fails.
    static CutScene* create();
    ~CutScene() override;
    bool init() override;

    // Shows the entry on the parent: the picture slides in, the bubble grows, the first line
    // shows. `limit` lines are shown before the highlight takes over. The callback is called on
    // the parent when the dialog ends; a null callback calls nothing. With scaleToScreen the
    // picture and its place follow the UI scale factors and the screen darkens. False, with
    // nothing shown, for a null entry or parent, or a picture that cannot be loaded (logged).
    bool showDialog(const dialogs* entry, int16_t limit, engine::Node* parent,
                    engine::SEL_CallFunc callback, engine::Node* highlight, bool scaleToScreen);
    // The dialog of the level data for the stage (in the area of max(stage, 0)), shown as
    // showDialog does; false when there is no such area or entry.
    bool showDialogue(int16_t stage, int16_t limit, engine::Node* parent,
                      engine::SEL_CallFunc callback, engine::Node* highlight, bool scaleToScreen);
    // Moves on to a new highlight (or none) with a new limit.
    void nextState(int16_t limit, engine::Node* highlight);
    // Shows the next line unless the limit has been passed.
    void stepDialog();
    // The next line has reached the limit.
    bool isReady() const { return nextLine >= lineLimit; }
    // The highlight's action has been done: the dialog finishes.
    void actionCompleted(engine::Node* node);
    // Ends the dialog: the highlight's z order back, the layer and the picture leave the parent,
    // then the callback is called on the parent. The dialog may be freed by its removal: nothing
    // of it is read after the callback.
    void onFinishCleanUp();

    bool ccTouchBegan(engine::Touch* touch) override;
    // Every 2 s, the next line (or the end); runs only when the dialog is scheduled.
    void update(float dt) override;

    int16_t getState() const { return state; }
    int16_t getNextLine() const { return nextLine; }
    const std::vector<std::string>& getLines() const { return lines; }
    engine::LabelTTF* getText() const { return text; }
    engine::Sprite* getPicture() const { return picture; }
    engine::Sprite* getBubble() const { return bubble; }

  private:
    CutScene() = default;
    bool hasLineLeft() const { return static_cast<size_t>(nextLine) < lines.size(); }
    // Shows the next line and moves the index on.
    void showNextLine();
    void liftHighlight();
    void lowerHighlight();
    void stopTakingTouches();
    void takeTouches();

    engine::Sprite* picture = nullptr;  // retained
    engine::Sprite* bubble = nullptr;   // the picture's child
    engine::LabelTTF* text = nullptr;   // the bubble's child
    std::vector<std::string> lines;
    int16_t nextLine = 0;
    int16_t lineLimit = 0;
    int16_t state = PLAIN;
    engine::Node* highlight = nullptr;  // retained
    int highlightZOrder = 0;
    // The parent the dialog was shown on. Not retained (it holds the dialog as a child); it is
    // held for the length of the callback.
    engine::Node* target = nullptr;
    engine::SEL_CallFunc callback = nullptr;
    float timer = 0.0f;
    float bubbleScale = 0.5f;
};
