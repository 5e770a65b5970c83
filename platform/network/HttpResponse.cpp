/*
 * Keeps an answer's request and picture alive for as long as the answer itself, by retaining both
 * and releasing them in the destructor.
 */
#include "network/HttpResponse.h"

#include "engine/Image.h"
#include "network/HttpRequest.h"

namespace engine {
namespace network {

HttpResponse::HttpResponse(HttpRequest* request) {
    assignRetained(request_, request);
}

HttpResponse::~HttpResponse() {
    assignRetained(image_, static_cast<Image*>(nullptr));
    assignRetained(request_, static_cast<HttpRequest*>(nullptr));
}

void HttpResponse::setImage(Image* image) {
    assignRetained(image_, image);
}

// The caller owns no reference, so it must retain an answer it wants to keep.
HttpResponse* HttpResponse::create(HttpRequest* request) {
    HttpResponse* response = new HttpResponse(request);
    response->autorelease();
    return response;
}

}  // namespace network
}  // namespace engine
