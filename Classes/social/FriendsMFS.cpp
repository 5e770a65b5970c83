/*
 * Builds a scrolling list of friends from a scene file and fills in their pictures as they arrive.
 * A create function loads the file, sets the mode, copies the friends, then has buildBatch append
 * rows and setUpScrollView place them and ask for their pictures. The mode must come before the
 * rows, because it decides which list the accessors read. Dragging past the last placed row
 * repeats the build and place steps. rowCounter counts placed rows and rows holds the built ones,
 * so the gap between them is what still needs placing.
 */
#include "social/FriendsMFS.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/Quorix.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "data/GameConfig.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "frontend/PopupContainer.h"
#include "frontend/SceneFile.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "social/FriendElements.h"
#include "social/FriendList.h"
#include "social/FriendRequests.h"
#include "social/GiftCache.h"
#include "social/SocialPopup.h"
#include "ui/SceneBinding.h"
#include "ui/TextImageButton.h"

namespace {

const engine::Color3B kLeftColour(255, 0, 0);
const engine::Color3B kRightColour(255, 255, 0);
// nameAt and imageUrlAt return references, so their empty answer has to be an object that outlives
// the call.
const std::string kNoText;

// The friend index a picture's tag names: decimal digits only, nothing else.
bool parseIndex(const std::string& tag, size_t* index) {
    // Nine digits is the longest tag accepted because 999999999 fits in 32 bits, so strtoul cannot
    // overflow. The digit test also refuses "-1" and " 7", which strtoul would accept.
    if (tag.empty() || tag.size() > 9 || tag.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *index = static_cast<size_t>(std::strtoul(tag.c_str(), nullptr, 10));
    return true;
}

}  // namespace

// --- making a picker ----------------------------------------------------------------------------

FriendsMFS* FriendsMFS::load() {
    auto* picker =
        SceneFile::readAs<FriendsMFS>(kFile, {{"FriendsMFS", FriendsMFSLoader::loader()}},
                                      SceneFile::TEXT_IMAGE_BUTTON | SceneFile::SHADOW_LABEL);
    if (picker == nullptr) {
        engine::log("FriendsMFS: no friend picker");
        return nullptr;
    }
    // The host animates the picker; the file's own sequences are not played.
    picker->setUserObject(nullptr);
    // A layer is otherwise positioned by its lower left corner, whatever its anchor.
    picker->ignoreAnchorPointForPosition(false);
    ZOZI_REQUIRE_MEMBER(picker->scalenode);
    ZOZI_REQUIRE_MEMBER(picker->postionalnode);
    ZOZI_REQUIRE_MEMBER(picker->scrollviewcontentsize);
    ZOZI_REQUIRE_MEMBER(picker->tickmark);
    ZOZI_REQUIRE_MEMBER(picker->actionButton);
    ZOZI_REQUIRE_MEMBER(picker->popup);
    ZOZI_REQUIRE_MEMBER(picker->heading);
    ZOZI_REQUIRE_MEMBER(picker->m_noFriendsText);
    return picker;
}

FriendsMFS* FriendsMFS::createInvitePopUp() {
    FriendsMFS* picker = load();
    if (picker == nullptr) {
        return nullptr;
    }
    // Set before any row is built: with kNoMode still in place, listSize would count
    // localInAppFriends, which is empty here, and no row would be made.
    picker->mode = kInviteMode;
    picker->handleScale();
    picker->localInviteFriends = Quorix::inviteFbFriends;
    picker->createFriendsWithAllFriendsElements();
    picker->setUpScrollView();
    if (picker->heading != nullptr) {
        picker->heading->setString("Invite friends");
    }
    // setUpScrollView leaves the button alone in invite mode, so its text is set here, with or
    // without friends to list.
    picker->setSbuttonText("Invite");
    return picker;
}

FriendsMFS* FriendsMFS::createGiftPopUp() {
    FriendsMFS* picker = load();
    if (picker == nullptr) {
        return nullptr;
    }
    picker->mode = kFriendsMode;
    picker->handleScale();
    if (picker->heading != nullptr) {
        picker->heading->setString("Help friends");
    }
    // The order matters: the copy is taken, then thinned by the gift cache, and then turned into
    // rows. Rows built earlier would include friends who are about to be left out, and their
    // indices would no longer match the list.
    picker->setLocalCopyForInAppFriends();
    picker->checkAndSetForCacheValues();
    picker->createFriendsWithInAppElements();
    picker->setUpScrollView();
    return picker;
}

FriendsMFS* FriendsMFS::createAskPopUp() {
    FriendsMFS* picker = load();
    if (picker == nullptr) {
        return nullptr;
    }
    picker->mode = kFriendsMode;
    // Must be set before setUpScrollView, which reads it to choose between "Ask" and "Send". Apart
    // from this flag and the heading, the steps are those of createGiftPopUp.
    picker->asking = true;
    picker->handleScale();
    if (picker->heading != nullptr) {
        picker->heading->setString("Ask friends");
    }
    picker->setLocalCopyForInAppFriends();
    picker->checkAndSetForCacheValues();
    picker->createFriendsWithInAppElements();
    picker->setUpScrollView();
    return picker;
}

FriendsMFS* FriendsMFS::create() {
    auto* picker = new FriendsMFS();
    if (!picker->init()) {
        delete picker;
        return nullptr;
    }
    picker->autorelease();
    return picker;
}

FriendsMFS::~FriendsMFS() {
    // The view is a child, so the base class lets go of it after this body has run, and someone
    // else may still hold it. Clearing the delegate keeps it from calling a picker that is being
    // destroyed.
    if (scrollView != nullptr) {
        scrollView->setDelegate(nullptr);
    }
    // The eight bound members are retained and so are released here; scrollView, scrollContainer
    // and the rows belong to the node tree and are not.
    SceneBinding::releaseMember(scalenode);
    SceneBinding::releaseMember(postionalnode);
    SceneBinding::releaseMember(scrollviewcontentsize);
    SceneBinding::releaseMember(tickmark);
    SceneBinding::releaseMember(actionButton);
    SceneBinding::releaseMember(popup);
    SceneBinding::releaseMember(heading);
    SceneBinding::releaseMember(m_noFriendsText);
}

bool FriendsMFS::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    mode = kNoMode;
    rowCounter = 0;
    return true;
}

engine::SEL_MenuHandler FriendsMFS::onResolveMenuSelector(engine::Ref* target,
                                                          const std::string& name) {
    if (target != this) {
        return nullptr;
    }
    ZOZI_BIND_SELECTOR("allClicked", FriendsMFS::allClicked);
    ZOZI_BIND_SELECTOR("hideClicked", FriendsMFS::hideClicked);
    ZOZI_BIND_SELECTOR("sendClicked", FriendsMFS::sendClicked);
    return nullptr;
}

engine::ccb::SEL_ControlHandler FriendsMFS::onResolveControlSelector(engine::Ref* /*target*/,
                                                                     const std::string& /*name*/) {
    return nullptr;
}

bool FriendsMFS::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    if (target != this) {
        return false;
    }
    ZOZI_BIND_MEMBER("scalenode", scalenode);
    ZOZI_BIND_MEMBER("postionalnode", postionalnode);
    ZOZI_BIND_MEMBER("tickmark", tickmark);
    ZOZI_BIND_MEMBER("popup", popup);
    ZOZI_BIND_MEMBER("scrollviewcontentsize", scrollviewcontentsize);
    ZOZI_BIND_MEMBER("heading", heading);
    ZOZI_BIND_MEMBER("m_noFriendsText", m_noFriendsText);
    ZOZI_BIND_MEMBER("actionButton", actionButton);
    return false;
}

void FriendsMFS::handleScale() {
    if (scalenode == nullptr) {
        engine::log("FriendsMFS::handleScale: no scalenode");
        return;
    }
    scalenode->setScale(GameConfig::ScaleFactorForUIMin);
}

void FriendsMFS::setSbuttonText(const std::string& text) {
    if (actionButton == nullptr) {
        engine::log("FriendsMFS::setSbuttonText: no action button for \"%s\"", text.c_str());
        return;
    }
    actionButton->setText(text);
}

std::string FriendsMFS::actionText() const {
    engine::LabelTTF* label = actionButton != nullptr ? actionButton->getTextLabel() : nullptr;
    return label != nullptr ? label->getString() : std::string();
}

// --- the list -----------------------------------------------------------------------------------

size_t FriendsMFS::listSize() const {
    // A mode other than kInviteMode, kNoMode included, reads the in-app list. nameAt and
    // imageUrlAt make the same choice, so an index below this size is valid for both.
    return mode == kInviteMode ? localInviteFriends.size() : localInAppFriends.size();
}

// An index past the end gives an empty text. The reference points into the picker's list and must
// not be kept across a change to it.
const std::string& FriendsMFS::nameAt(size_t index) const {
    if (index >= listSize()) {
        return kNoText;
    }
    return mode == kInviteMode ? localInviteFriends[index].fname : localInAppFriends[index].fname;
}

const std::string& FriendsMFS::imageUrlAt(size_t index) const {
    if (index >= listSize()) {
        return kNoText;
    }
    return mode == kInviteMode ? localInviteFriends[index].imageUrl
                               : localInAppFriends[index].imageUrl;
}

void FriendsMFS::createFriendsWithAllFriendsElements() {
    buildBatch();
}

void FriendsMFS::createFriendsWithInAppElements() {
    buildBatch();
}

FriendElements* FriendsMFS::readRow(const std::string& text) const {
    engine::ccb::NodeLoaderLibrary* library = engine::ccb::NodeLoaderLibrary::library();
    // These names decide which classes the reader creates, so both are registered before it runs.
    // Without the "Menu" entry the rows would not get the menus that give way to dragging.
    library->registerNodeLoader("FriendElements", FriendElementsLoader::loader());
    library->registerNodeLoader("Menu", FriendRowMenuLoader::loader());
    engine::ccb::SceneReader reader(library);
    engine::Node* root = reader.readNodeGraphFromText(text, kRowFile);
    // The cast gives null both for a text that yields no node and for a root of another class, so
    // one test covers both.
    auto* row = dynamic_cast<FriendElements*>(root);
    if (row == nullptr) {
        engine::log("FriendsMFS: %s does not hold a friend row", kRowFile);
    }
    return row;
}

void FriendsMFS::buildBatch() {
    const size_t count = listSize();
    const size_t start = 2 * rows.size();
    // With nothing placed the batch covers friends 0 to 49; with 25 rows placed, end is 2 * 25 +
    // 50 = 100 and the batch covers 50 to 99. If 25 rows are built but not yet placed, start and
    // end are both 50 and nothing is added, so a second call before placing does no harm.
    const size_t end = static_cast<size_t>(
        rowCounter < kBatchFriends / 2 ? kBatchFriends : 2 * rowCounter + kBatchFriends);
    if (start >= end || start >= count) {
        return;
    }
    // One read of the row file for the whole batch; every row is parsed from these bytes.
    std::string text;
    if (!engine::FileUtils::readFile(engine::FileUtils::fullPathForFilename(kRowFile), &text)) {
        engine::log("FriendsMFS: the row file %s cannot be read; no rows", kRowFile);
        return;
    }
    for (size_t i = start; i < count && i < end; i += 2) {
        FriendElements* row = readRow(text);
        if (row == nullptr) {
            // Stops instead of skipping the row: a row's place in rows tells which friends it
            // shows, so a gap would shift the friends after it. The rows already built stay.
            return;
        }
        row->setUserObject(nullptr);
        // Rows go into the scroll view, which is not under scalenode, so they need the scale
        // themselves.
        row->setScale(GameConfig::ScaleFactorForUIMin);
        row->setCellInfo(0, kLeftColour, nameAt(i));
        if (i + 1 < count) {
            row->setCellInfo(1, kRightColour, nameAt(i + 1));
        } else {
            // With 7 friends the last row starts at i = 6 and has no second friend. Hiding the
            // slot also keeps select-all from ticking it, since unmarkAll passes over slots whose
            // picture is hidden.
            row->setCellInvisible(1);
        }
        // The vector holds no reference. The row lives on its autorelease until setUpScrollView
        // adds it to the container, so placing has to follow in the same turn of the main loop.
        rows.push_back(row);
    }
}

void FriendsMFS::setUpScrollView() {
    engine::log("+FriendsMFS::setUpScrollView");
    // No rows can mean an empty list or a row file that could not be read; both end in the
    // message.
    if (rows.empty()) {
        if (mode == kInviteMode) {
            if (m_noFriendsText != nullptr) {
                m_noFriendsText->setString(kInviteListEmptyText);
            }
        } else {
            // The send button then leads to the invite picker.
            setSbuttonText("Invite");
        }
        if (m_noFriendsText != nullptr) {
            m_noFriendsText->setVisible(true);
        }
        engine::log("-FriendsMFS::setUpScrollView");
        return;
    }
    if (mode != kInviteMode) {
        setSbuttonText(asking ? "Ask" : "Send");
    }
    if (m_noFriendsText != nullptr) {
        m_noFriendsText->setVisible(false);
    }
    if (scrollView == nullptr) {
        if (scrollviewcontentsize == nullptr || postionalnode == nullptr || scalenode == nullptr) {
            engine::log("FriendsMFS::setUpScrollView: the file has no list area; no list");
            return;
        }
        engine::Rect area = scrollviewcontentsize->boundingBox();
        // The list becomes a child of the picker, not of scalenode, so it does not inherit that
        // node's scale. The size is multiplied by hand, an area 300 wide at scale 1.5 giving a
        // view 450 wide, and the position is taken through scalenode's transform.
        float scale = GameConfig::ScaleFactorForUIMin;
        scrollView = FriendScrollView::create(
            engine::Size(area.size.width * scale, area.size.height * scale));
        if (scrollView == nullptr) {
            engine::log("FriendsMFS::setUpScrollView: no scroll view");
            return;
        }
        scrollView->setAnchorPoint(engine::Vec2(0, 0));
        scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
        scrollView->setBounceable(false);
        scrollView->setPosition(
            scalenode->nodeToParentTransform().apply(postionalnode->getPosition()));
    }
    if (scrollContainer == nullptr) {
        scrollContainer = engine::Layer::create();
        scrollContainer->setPosition(0, 0);
        scrollContainer->setAnchorPoint(engine::Vec2(0, 0));
        scrollView->setContainer(scrollContainer);
    }
    const engine::Size rowSize = rows.front()->boundingBox().size;
    // A half-filled row takes a full row's height: 7 friends give ceil(3.5) = 4 rows.
    const float total = std::ceil(static_cast<float>(listSize()) / 2.0f);
    scrollView->setContentSize(engine::Size(rowSize.width, total * rowSize.height));
    // Heights count up from the bottom of the content, so the first row has the largest y. With
    // 120 friends (60 rows), rows 100 high and 25 of them placed, top is (60 - 25) * 100 = 3500
    // and the next row goes at y = 3400.
    const float top = (total - static_cast<float>(rowCounter)) * rowSize.height;
    float y = top - rowSize.height;
    // A new row starts with both marks set, so each one is brought to the select-all state as it
    // is placed.
    const bool allTicked = tickmark != nullptr && tickmark->isVisible();
    for (size_t r = static_cast<size_t>(rowCounter); r < rows.size(); ++r) {
        FriendElements* row = rows[r];
        row->setPosition(0, y);
        scrollContainer->addChild(row);
        y -= row->boundingBox().size.height;
        // rowCounter equals r at this point, so rowIndex matches the row's place in rows. The
        // picture tags are made from it, and onImageDataRequestComplete finds the row again by
        // halving the tag.
        row->rowIndex = rowCounter;
        ++rowCounter;
        row->unmarkAll(allTicked);
        const size_t first = 2 * static_cast<size_t>(row->rowIndex);
        downLoadImgFromUrl(imageUrlAt(first), std::to_string(first));
        if (first + 1 < listSize()) {
            downLoadImgFromUrl(imageUrlAt(first + 1), std::to_string(first + 1));
        }
    }
    // Later batches reuse the view, which already has its parent by then.
    if (scrollView->getParent() == nullptr) {
        addChild(scrollView);
    }
    // For a later batch this puts the view's lower edge on the border between the old rows and the
    // new ones, at -3500 in the example above, so the list carries on from where the player was
    // dragging.
    scrollView->setContentOffset(engine::Vec2(0, -top), false);
    scrollView->setDelegate(this);
    if (scrollviewcontentsize != nullptr) {
        scrollviewcontentsize->setVisible(false);
    }
    engine::log("-FriendsMFS::setUpScrollView");
}

void FriendsMFS::scrollViewDidScroll(engine::ScrollView* view) {
    const size_t built = rows.size();
    // Moves made by code rather than by a drag load nothing, and neither does a list whose friends
    // already have their rows.
    if (view != scrollView || !view->isDragging() || built == 0 || 2 * built >= listSize()) {
        return;
    }
    const float total = std::ceil(static_cast<float>(listSize()) / 2.0f);
    const float height = rows.front()->boundingBox().size.height;
    // With 60 rows in total, 25 built and a height of 100, the threshold is -3500. An offset of
    // -3400 shows 100 points below the last row and loads the next batch.
    const float threshold = -(total - static_cast<float>(built)) * height;
    const float y = view->getContentOffset().y;
    // An offset equal to the threshold must not load. setUpScrollView leaves the view at exactly
    // that offset when buildBatch adds nothing, and well below the new threshold when it adds a
    // full batch, so a scroll callback from its own setContentOffset does not start another load.
    if (y > 0 || y <= threshold) {
        return;
    }
    // The lower edge of the view has been dragged below the last placed row.
    buildBatch();
    setUpScrollView();
}

void FriendsMFS::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

// --- pictures -----------------------------------------------------------------------------------

void FriendsMFS::downLoadImgFromUrl(const std::string& url, const std::string& tag) {
    // A friend without a usable link keeps the placeholder; the link itself is never logged.
    if (!engine::network::HttpClient::isFetchableUrl(url)) {
        engine::log("FriendsMFS: friend %s has no picture link", tag.c_str());
        return;
    }
    engine::network::HttpRequest* request = engine::network::HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    request->setPictureSizeLimit(kMaxPictureSide, kMaxPictureSide);
    request->setResponseCallback(this,
                                 httpresponse_selector(FriendsMFS::onImageDataRequestComplete));
    engine::network::HttpClient::getInstance()->send(request);
}

void FriendsMFS::onImageDataRequestComplete(engine::network::HttpClient* /*client*/,
                                            engine::network::HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    engine::network::HttpRequest* request = response->getHttpRequest();
    // An answer without its request leaves the tag empty, which parseIndex refuses further down.
    const std::string tag = request != nullptr ? request->getTag() : std::string();
    if (!tag.empty()) {
        engine::log("%s completed", tag.c_str());
    }
    engine::log("response code: %d", static_cast<int>(response->getResponseCode()));
    if (!response->isSucceed()) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    size_t index = 0;
    if (!parseIndex(tag, &index)) {
        engine::log("FriendsMFS: a picture answer with the tag \"%s\" names no friend",
                    tag.c_str());
        return;
    }
    // Tag "7" gives row 3 here and slot 1 at the end. The row test alone would let through the
    // empty slot of an odd list's last row; the comparison with listSize stops that.
    const size_t row = index / 2;
    if (row >= rows.size()) {
        engine::log("FriendsMFS: no row %zu for the picture of friend %zu", row, index);
        return;
    }
    // After a send the list is built again and a position may hold another friend now.
    if (request == nullptr || index >= listSize() || imageUrlAt(index) != request->getUrl()) {
        engine::log("FriendsMFS: the picture of friend %zu is for a list that has changed", index);
        return;
    }
    // The client has decoded the picture; nothing is decoded here, on the main thread.
    engine::Image* image = response->getImage();
    if (image == nullptr || image->isEmpty()) {
        engine::log("FriendsMFS: the answer for friend %zu carries no decoded picture", index);
        return;
    }
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    if (texture == nullptr || texture->isEmpty()) {
        engine::log("FriendsMFS: no texture for the picture of friend %zu", index);
        return;
    }
    rows[row]->setImageTexture(static_cast<int>(index % 2), texture);
}

// --- buttons ------------------------------------------------------------------------------------

void FriendsMFS::allClicked(engine::Ref* /*sender*/) {
    if (tickmark == nullptr) {
        engine::log("FriendsMFS::allClicked: no select-all tick");
        return;
    }
    // The tick's visibility is itself the select-all state, with no separate flag. setUpScrollView
    // reads it too, so rows placed later follow the choice made here.
    tickmark->setVisible(!tickmark->isVisible());
    for (FriendElements* row : rows) {
        row->unmarkAll(tickmark->isVisible());
    }
}

void FriendsMFS::hideClicked(engine::Ref* /*sender*/) {
    SocialPopup::playCloseAndHide(this, "FriendsMFS::hideClicked");
}
