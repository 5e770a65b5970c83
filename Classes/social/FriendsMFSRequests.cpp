// The friend picker's sending side: the action button, the friends a send reaches, the gift
// cache of the help and ask pickers and the list built again after a send (the picker's list
// and pictures are in FriendsMFS.cpp).
#include <algorithm>

#include "base/Log.h"
#include "bridge/Quorix.h"
#include "engine/LabelTTF.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "frontend/PopupContainer.h"
#include "social/FriendElements.h"
#include "social/FriendList.h"
#include "social/FriendRequests.h"
#include "social/FriendsMFS.h"
#include "social/GiftCache.h"
#include "social/SocialPopup.h"

void FriendsMFS::setLocalCopyForInAppFriends() {
    localInAppFriends = Quorix::inAppFbFriends;
}

void FriendsMFS::checkAndSetForCacheValues() {
    cachedFriends = GiftCache::readToday();
    if (cachedFriends.empty()) {
        return;
    }
    auto cached = [this](const friendInAppPerson& person) {
        return std::any_of(cachedFriends.begin(), cachedFriends.end(),
                           [&person](const friendInAppPerson& c) { return c.nid == person.nid; });
    };
    localInAppFriends.erase(
        std::remove_if(localInAppFriends.begin(), localInAppFriends.end(), cached),
        localInAppFriends.end());
}

void FriendsMFS::cacheVector() {
    // A cache that cannot be written is kept in memory by GiftCache for the rest of the day.
    GiftCache::write(cachedFriends);
    cachedFriends.clear();
}

std::vector<std::string> FriendsMFS::collectSelectedIds() const {
    std::vector<std::string> ids;
    for (const FriendElements* row : rows) {
        for (int slot = 0; slot < FriendElements::kSlots; ++slot) {
            if (!row->isMarked(slot)) {
                continue;
            }
            const size_t index = 2 * static_cast<size_t>(row->rowIndex) + slot;
            if (index >= listSize()) {
                engine::log("FriendsMFS::sendClicked: no friend %zu in the list", index);
                continue;
            }
            ids.push_back(mode == kInviteMode ? localInviteFriends[index].fbRequestToken
                                              : localInAppFriends[index].nid);
        }
    }
    // Select-all in a help or ask picker covers the friends whose rows are not built yet.
    if (mode != kInviteMode && tickmark != nullptr && tickmark->isVisible()) {
        for (size_t i = 2 * rows.size(); i < localInAppFriends.size(); ++i) {
            ids.push_back(localInAppFriends[i].nid);
        }
    }
    return ids;
}

void FriendsMFS::sendClicked(engine::Ref* /*sender*/) {
    if (mode != kInviteMode && m_noFriendsText != nullptr && m_noFriendsText->isVisible()) {
        // Nobody to help or ask: the invite picker follows once this host has closed.
        if (PopupContainer* host = SocialPopup::hostOf(this, "FriendsMFS::sendClicked")) {
            if (SocialPopup::openAfterClose(host, SocialPopup::Next::INVITE_PICKER,
                                            "FriendsMFS::sendClicked")) {
                host->hide(nullptr);
            }
        }
    }
    selectedIds = collectSelectedIds();
    if (selectedIds.empty()) {
        return;
    }
    const bool invite = mode == kInviteMode;
    // The row goes out before the request.
    Quorix::logCounter("social_" + actionText(), Quorix::qevid, std::to_string(selectedIds.size()),
                       "", "", "", "", "", "", "");
    if (!Quorix::sendFbRequest(
            selectedIds, invite ? FriendRequests::inviteText() : FriendRequests::giftText())) {
        engine::log("FriendsMFS::sendClicked: the host cannot send requests; nobody was sent one");
        return;
    }
    if (invite) {
        removeInvited(selectedIds);
    } else {
        addGiftRecipients(selectedIds);
        cacheVector();
    }
    rebuild();
}

void FriendsMFS::removeInvited(const std::vector<std::string>& ids) {
    auto invited = [&ids](const friendInvitePerson& person) {
        return std::find(ids.begin(), ids.end(), person.fbRequestToken) != ids.end();
    };
    localInviteFriends.erase(
        std::remove_if(localInviteFriends.begin(), localInviteFriends.end(), invited),
        localInviteFriends.end());
    // Every other reader of the shared list sees the shorter list until the host refills it.
    Quorix::inviteFbFriends.erase(
        std::remove_if(Quorix::inviteFbFriends.begin(), Quorix::inviteFbFriends.end(), invited),
        Quorix::inviteFbFriends.end());
}

void FriendsMFS::addGiftRecipients(const std::vector<std::string>& ids) {
    for (const friendInAppPerson& person : localInAppFriends) {
        for (const std::string& id : ids) {
            if (id == person.nid) {
                cachedFriends.push_back(person);
            }
        }
    }
}

void FriendsMFS::rebuild() {
    if (scrollView != nullptr) {
        scrollView->setDelegate(nullptr);
        scrollView->removeFromParentAndCleanup(true);
    }
    scrollView = nullptr;
    scrollContainer = nullptr;
    rowCounter = 0;
    rows.clear();
    if (mode != kInviteMode) {
        // The file just written, read under today's date, leaves the recipients out.
        checkAndSetForCacheValues();
    }
    buildBatch();
    setUpScrollView();
}
