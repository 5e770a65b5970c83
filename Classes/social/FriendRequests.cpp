/*
 * Builds two constant JSON texts with one helper, each on its first use, and keeps them in
 * function statics so that the returned references stay valid.
 */
#include "social/FriendRequests.h"

#include "base/Json.h"
#include "social/SocialSettings.h"

namespace {

// The literals leave the values' quotation marks to quote, and the closing brace comes last so
// that the gift's fields can be added inside the object.
std::string requestText(const char* message, bool gift) {
    std::string text = "{\"frictionless\":1,\"message\":" + engine::json::quote(message) +
                       ",\"title\":" + engine::json::quote(SocialSettings::kGameTitle);
    if (gift) {
        text += ",\"object_id\":" + engine::json::quote(SocialSettings::kGiftObjectId) +
                ",\"data\":\"1\",\"action_type\":\"Send\"";
    }
    return text + "}";
}

}  // namespace

const std::string& FriendRequests::inviteText() {
    static const std::string text = requestText(
        "The Monsters have invaded. The world needs a new hero - Zozi. Play now!", false);
    return text;
}

const std::string& FriendRequests::giftText() {
    static const std::string text =
        requestText("Here's a hot Cup of Chai for your Zozi. Go destroy some Monsters. ", true);
    return text;
}
