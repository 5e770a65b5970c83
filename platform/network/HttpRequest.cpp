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
