#pragma once
// The two Facebook request texts the game sends with Quorix::sendFbRequest: the invitation and
// the Roze Ror gift (which the friend picker and the received gifts' send-back share). Both are
// constant JSON objects; the recipients travel beside them as the request's ids.
//
//   invite: {"frictionless":1,"message":"The Monsters have invaded. ...","title":<title>}
//   gift:   {"frictionless":1,"message":"Here's a hot Cup of Chai ...","title":<title>,
//            "object_id":<gift object id>,"data":"1","action_type":"Send"}
//
// The title and the gift object's id are settings of the build (SocialSettings.h).

#include <string>

namespace FriendRequests {

const std::string& inviteText();
const std::string& giftText();

}  // namespace FriendRequests
