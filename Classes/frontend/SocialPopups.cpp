/*
 * Answers a request for the promotion box with null after a log line; its texts, call to action
 * and host are ignored.
 */
#include "frontend/SocialPopups.h"

#include "base/Log.h"

namespace {

engine::Node* notBuilt(const char* what) {
    engine::log("SocialPopups: %s: not part of this build", what);
    return nullptr;
}

}  // namespace

engine::Node* SocialPopups::promoBox(const std::string& /*title*/, const std::string& /*info*/,
                                     const std::string& /*buttonText*/, const CTA& /*cta*/,
                                     PopupContainer* /*host*/) {
    return notBuilt("the promotion box");
}
