#pragma once
// An area card: "HomeScreen/PlayScroller.ccbi", a creature's drawing shown as a flat white
// silhouette inside a scalable holder ("scaleNode"), on a tinted picture ("area"), with an
// optional lock mark, a radial progress overlay and area and stage number labels. The stage
// builds three of them as the signs of the endless mode's difficulty; the area carousel uses the
// same card and adds its tap and its stage launch.
//
// The drawing is the ".sam" model of a creature type of the configuration's "globbos", with
// animation id kAnimationId; it keeps its first frame until a section is played. The silhouette
// is applied again whenever the app comes back to the foreground (shader programs are rebuilt
// then); the card observes that event once, however often the silhouette is asked for.

#include <string>

#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"
#include "sam/AnimListener.h"

namespace engine {
class LabelTTF;
class ProgressTimer;
class Sprite;
namespace ccb {
class NodeLoader;
}
}  // namespace engine
namespace sam {
class AnimNode;
}
class AreasScroller;

class AreaElements : public engine::Layer,
                     public engine::ccb::MemberBinding,
                     public engine::ccb::MenuSelectorResolver,
                     public sam::AnimListener {
  public:
    static constexpr const char* kAssertBoxFile = "jni/../../Classes/PlayScroller.cpp";
    static constexpr const char* kFile = "HomeScreen/PlayScroller.ccbi";
    static constexpr const char* kClassName = "AreaElements";
    static constexpr int kAnimationId = 102;
    // The creature drawn for a type the configuration does not know.
    static constexpr const char* kFallbackType = "Tobrel1";

    static AreaElements* create();
    // The loader registered under kClassName.
    static engine::ccb::NodeLoader* loader();
    // A card read from kFile, its manager detached; null (logged) when it cannot be read.
    static AreaElements* readCard();
    ~AreaElements() override;
    // The layer with touch on, every member clear.
    bool init() override;

    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;

    // Draws the creature type (a key of "globbos"; another type draws kFallbackType, logged)
    // looping idleSection, scaled by the entry's "scale", with its "colorparts" recoloured by
    // "partcol". Replaces a drawing made before.
    void initalizer(const std::string& type, const std::string& idleSection,
                    const std::string& tapSection);
    // Anchor (0, 0) ignored for positioning, the card's scale ScaleFactorForUI; keeps the
    // holder's scale as the initial scale.
    void handleScale();
    // The holder scales to s in 0.1 s; the drawing's own scale becomes 0.25 at once.
    void setSpriteScale(float s);
    // Draws the creature as a white silhouette, now and after every return to the foreground.
    void addSilhouette();
    void listenBackToForeground(engine::Ref* object = nullptr);
    void setLock(bool shown);
    void markedUnlocked() {}
    // The radial overlay at p percent (0: none). Replaces the overlay of an earlier call.
    void setProgressBar(float percent);

    void setIsUnlocked(bool unlocked) { m_isUnlocked = unlocked; }
    bool isUnlocked() const { return m_isUnlocked; }
    void setId(int id) { m_id = id; }
    int getMid() const { return m_id; }
    void setScroller(AreasScroller* scroller) { m_scroller = scroller; }
    // The carousel's tap on this card. Without lives: the toast "No Lives." and, on the hub,
    // the ask-friends picker once a day while logged in to Facebook, else the lives dialog.
    // With lives, on the centred card of an unlocked area: the sound "button", the tap section
    // once and scrolling off until the stage starts. Nothing while the strip is dragged.
    void clicked();
    // The end of the tap section: starts the area's stage (the highest unlocked stage when it
    // lies in the area, else the stage last played when it does, else the area's first stage)
    // through the animated transition. When there is no stage to start, scrolling comes back
    // on and the card idles again.
    void OnAnimSectionEnd(int animId, const std::string& section) override;
    float getInitialScale() const { return m_initialScale; }
    sam::AnimNode* getAnim() const { return m_anim; }
    engine::ProgressTimer* getProgressTimer() const { return m_progressTimer; }

    // Bound members.
    engine::Sprite* area = nullptr;
    engine::Sprite* progress = nullptr;
    engine::Sprite* highlights = nullptr;
    engine::Sprite* lock = nullptr;
    engine::Node* scaleNode = nullptr;
    engine::LabelTTF* AreaNumber = nullptr;
    engine::LabelTTF* StageNumber = nullptr;

    bool m_isUnlocked = false;
    int m_id = 0;
    AreasScroller* m_scroller = nullptr;  // not owned
    sam::AnimNode* m_anim = nullptr;      // a child of scaleNode
    std::string m_idleSection;
    std::string m_tapSection;
    std::string m_model;
    float m_initialScale = 0;
    engine::ProgressTimer* m_progressTimer = nullptr;  // a child of scaleNode

  private:
    AreaElements() = default;
};
