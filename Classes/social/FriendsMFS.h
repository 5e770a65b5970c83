#pragma once
// The friend picker ("DialogBoxes/InviteFriends.ccbi", custom class "FriendsMFS"): the popup in
// which the player chooses Facebook friends, in three forms. The invite picker lists the friends
// who can be invited (mode 0); the help picker lists the friends who play and have not been sent
// a Roze Ror today, and the ask picker is the same list under the heading of asking (mode 1).
//
// Friends show two to a row (FriendElements, read from "DialogBoxes/InviteNode.ccbi"): friend i
// sits in the row whose rowIndex is i / 2, in slot i % 2. Rows are built and placed in batches
// of at most 50 friends, the next batch when the player drags the list below its last placed
// row; the list's content is as tall as the whole list from the first batch on. Every placed row
// asks for its friends' pictures, each request tagged with the friend's index in decimal.
//
// Each picker keeps its own copy of the friends it lists, taken when it is made: a list the Java
// side refills while the picker is open reaches only the next picker. Sending (sendClicked)
// sends one Facebook request to the ticked friends (and, in mode 1 with select-all on, to the
// friends whose rows are not built yet), writes gift recipients to the gift cache (GiftCache),
// takes invited friends out of the shared invite list as well, and builds the list again from
// its start. A help or ask picker with nobody to list hands the player to the invite picker.
//
// The picker sits at (0, 0), placed by its anchor, in a popup host's content node, and closes
// through that host. A pending picture request keeps the picker alive until its answer.

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/FriendRecords.h"
#include "ccb/ControlSelectorResolver.h"
#include "ccb/CustomClassLoader.h"
#include "ccb/LayerLoader.h"
#include "ccb/MemberBinding.h"
#include "ccb/MenuSelectorResolver.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"

namespace engine {
class LabelTTF;
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine
class FriendElements;
class FriendScrollView;
class TextImageButton;

class FriendsMFS : public engine::Layer,
                   public engine::ccb::MenuSelectorResolver,
                   public engine::ccb::ControlSelectorResolver,
                   public engine::ccb::MemberBinding,
                   public engine::ScrollViewDelegate {
  public:
    static constexpr const char* kFile = "DialogBoxes/InviteFriends.ccbi";
    static constexpr const char* kRowFile = "DialogBoxes/InviteNode.ccbi";
    static constexpr const char* kAssertBoxFile = "Classes/FriendsMFS.cpp";
    static constexpr int16_t kInviteMode = 0;
    static constexpr int16_t kFriendsMode = 1;
    static constexpr int16_t kNoMode = 99;
    // A batch holds at most this many friends (kBatchFriends / 2 rows).
    static constexpr int kBatchFriends = 50;
    static constexpr const char* kInviteListEmptyText =
        "Oops !This is embarrassing! Something went wrong!";

    // The three forms, each a new autoreleased picker with its first batch placed (or its
    // no-friends message shown), scaled, positioned by its anchor. Null, logged, when the file
    // cannot be read.
    static FriendsMFS* createInvitePopUp();
    static FriendsMFS* createGiftPopUp();
    static FriendsMFS* createAskPopUp();
    // A new initialised picker (mode kNoMode, nothing bound), autoreleased; the loader's.
    static FriendsMFS* create();
    ~FriendsMFS() override;
    bool init() override;

    // "allClicked", "hideClicked" and "sendClicked", for this picker only.
    engine::SEL_MenuHandler onResolveMenuSelector(engine::Ref* target,
                                                  const std::string& name) override;
    engine::ccb::SEL_ControlHandler onResolveControlSelector(engine::Ref* target,
                                                             const std::string& name) override;
    // The eight members of the file, by name and kind (the "Assert error" box otherwise).
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;

    // scalenode's scale := ScaleFactorForUIMin.
    void handleScale();
    // The action button's text.
    void setSbuttonText(const std::string& text);

    // The next batch of rows from the picker's invite list (mode 0) or from localInAppFriends
    // (mode 1), appended to rows, not placed yet.
    void createFriendsWithAllFriendsElements();
    void createFriendsWithInAppElements();
    // Shows the no-friends message when there are no rows; otherwise places the rows not placed
    // yet (asking for their pictures) and moves the view to the first of them.
    void setUpScrollView();

    // A friend's picture fills a slot of about 50 points, some 150 pixels on the largest
    // screens: a picture from the network declaring more pixels than this on a side is refused
    // before it is decoded.
    static constexpr int kMaxPictureSide = 512;

    // One picture request for the friend with the index given as the tag; the HTTP client
    // decodes the answer off the main thread.
    void downLoadImgFromUrl(const std::string& url, const std::string& tag);
    // One picture answer: its decoded picture goes to the slot its tag names, as long as that
    // slot still shows the friend it was asked for. A failed download (a picture that does not
    // decode or is too large included), an answer without a decoded picture and an answer for a
    // row that is gone leave the slot's picture as it is.
    void onImageDataRequestComplete(engine::network::HttpClient* client,
                                    engine::network::HttpResponse* response);

    // Select-all: the tick is turned over and every built row takes its state.
    void allClicked(engine::Ref* sender);
    // The close sound, then the host's hide.
    void hideClicked(engine::Ref* sender);
    // The action button: see the class comment.
    void sendClicked(engine::Ref* sender);

    // The help and ask pickers' copy of Quorix::inAppFbFriends.
    void setLocalCopyForInAppFriends();
    // Reads today's gift cache into cachedFriends and leaves its friends out of
    // localInAppFriends.
    void checkAndSetForCacheValues();
    // Writes cachedFriends to the gift cache and empties it.
    void cacheVector();

    // Loads the next batch while the player drags the list below its last placed row.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // The number of friends of the mode's list.
    size_t listSize() const;

    int16_t mode = kNoMode;
    int16_t rowCounter = 0;
    FriendScrollView* scrollView = nullptr;    // a child, not retained
    engine::Layer* scrollContainer = nullptr;  // the scroll view's, not retained
    std::vector<FriendElements*> rows;         // in the container, not retained
    std::vector<std::string> selectedIds;
    std::vector<friendInAppPerson> cachedFriends;
    std::vector<friendInAppPerson> localInAppFriends;
    std::vector<friendInvitePerson> localInviteFriends;

    engine::Node* getScaleNode() const { return scalenode; }
    engine::Sprite* getTickmark() const { return tickmark; }
    TextImageButton* getActionButton() const { return actionButton; }
    engine::LabelTTF* getHeading() const { return heading; }
    engine::LabelTTF* getNoFriendsText() const { return m_noFriendsText; }
    // The action button's text ("" without a text).
    std::string actionText() const;

  private:
    FriendsMFS() = default;
    // Reads the file and makes the picker its root: no sequences, placed by its anchor.
    static FriendsMFS* load();
    void buildBatch();
    // A row of the row file's text; null (logged) when it does not read.
    FriendElements* readRow(const std::string& text) const;
    const std::string& nameAt(size_t index) const;
    const std::string& imageUrlAt(size_t index) const;
    // The ids of the ticked friends, then (mode 1, select-all on) those not built yet.
    std::vector<std::string> collectSelectedIds() const;
    void removeInvited(const std::vector<std::string>& ids);
    void addGiftRecipients(const std::vector<std::string>& ids);
    void rebuild();

    engine::Node* scalenode = nullptr;               // retained
    engine::Node* postionalnode = nullptr;           // retained
    engine::Layer* scrollviewcontentsize = nullptr;  // retained
    engine::Sprite* tickmark = nullptr;              // retained
    TextImageButton* actionButton = nullptr;         // retained
    engine::Sprite* popup = nullptr;                 // retained
    engine::LabelTTF* heading = nullptr;             // retained
    engine::LabelTTF* m_noFriendsText = nullptr;     // retained
    // The ask picker's button names its action; the help picker's says "Send".
    bool asking = false;
};

using FriendsMFSLoader = engine::ccb::CustomClassLoader<FriendsMFS, engine::ccb::LayerLoader>;
