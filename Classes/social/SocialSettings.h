#pragma once
// What the social features send to Facebook; settings of the build.

namespace SocialSettings {

// The game's title, in the invite and gift requests.
constexpr const char* kGameTitle = ZOZI_GAME_TITLE;
// The Facebook object of the Roze Ror gift, in the gift request.
constexpr const char* kGiftObjectId = ZOZI_FB_GIFT_OBJECT_ID;
// The game's Facebook page, opened by the Facebook popup.
constexpr const char* kFacebookPageId = ZOZI_FB_PAGE_ID;

}  // namespace SocialSettings
