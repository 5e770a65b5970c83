#pragma once
// The Google Play Games popup ("HomeScreen/GooglePopUp.ccbi", custom class "GooglePopUp"),
// behind the Google button of the title screen and the hub: achievements (tag 1), leaderboards
// (tag 2) and, on any other tagged button, signing out. Every button first asks the Java side
// whether the player is signed in, and asks for the sign-in instead when not. The popup sits in
// a popup host's content node and closes through that host.

#include <string>

#include "ccb/ControlSelectorResolver.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"

class GooglePopUp : public engine::Layer,
                    public engine::ccb::MemberBinding,
                    public engine::ccb::MenuSelectorResolver,
                    public engine::ccb::ControlSelectorResolver {
  public:
    static constexpr const char* kFile = "HomeScreen/GooglePopUp.ccbi";
    static constexpr const char* kAssertBoxFile = "Classes/GooglePopUp.cpp";
    static constexpr int kTag = 12;
    static constexpr int kAchievementsTag = 1;
    static constexpr int kLeaderboardsTag = 2;

    // The popup read from its file, scaled, with tag kTag (autoreleased); its host animates it.
    // Null, logged, when the file cannot be read or its root is not this popup.
    static GooglePopUp* getNode();
    static GooglePopUp* create();
    ~GooglePopUp() override;
    bool init() override;

    // "scaleNode" binds any node; everything else (and other targets) is ignored.
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    // "buttonClicked" and "actionClicked" both give buttonClicked, "hide" gives hide.
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;
    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref* target,
                                                             const std::string& name) override;

    // scaleNode's scale := the popup's scale x ScaleFactorForUIMin; the buttons tagged 1 and 2
    // get their pressed and disabled images.
    void handleScale();
    // Signed out: the sign-in request, whatever the tag. Signed in: tag 1 the achievements, tag
    // 2 the leaderboards (the popup stays open), any other tag signs out and closes the popup.
    void buttonClicked(engine::Ref* sender);
    // The close sound, then the host's hide (only the sound outside a host).
    void hide(engine::Ref* sender);

    engine::Node* getScaleNode() const { return scaleNode; }

  private:
    GooglePopUp() = default;

    engine::Node* scaleNode = nullptr;  // retained
};
