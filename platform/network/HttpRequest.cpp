/*
 * Makes requests and keeps their paired settings whole: target and selector, like the two picture
 * limits, are set together or cleared together.
 */
#include "network/HttpRequest.h"

namespace engine {
namespace network {

HttpRequest* HttpRequest::create() {
    HttpRequest* request = new HttpRequest();
    request->autorelease();
    return request;
}

HttpRequest::~HttpRequest() {
    assignRetained(target_, static_cast<Ref*>(nullptr));
}

// One bad limit clears both: (640, 0) stores 0 and 0, and wantsPicture is then false.
void HttpRequest::setPictureSizeLimit(int maxWidth, int maxHeight) {
    pictureMaxWidth_ = maxWidth > 0 && maxHeight > 0 ? maxWidth : 0;
    pictureMaxHeight_ = maxWidth > 0 && maxHeight > 0 ? maxHeight : 0;
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    if (target == nullptr || selector == nullptr) {
        target = nullptr;
        selector = nullptr;
    }
    assignRetained(target_, target);
    selector_ = selector;
}

}  // namespace network
}  // namespace engine
