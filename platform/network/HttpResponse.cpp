#include "network/HttpResponse.h"

#include "network/HttpRequest.h"

namespace engine {
namespace network {

HttpResponse::HttpResponse(HttpRequest* request) {
    assignRetained(request_, request);
}

HttpResponse::~HttpResponse() {
    assignRetained(request_, static_cast<HttpRequest*>(nullptr));
}

HttpResponse* HttpResponse::create(HttpRequest* request) {
    HttpResponse* response = new HttpResponse(request);
    response->autorelease();
    return response;
}

}  // namespace network
}  // namespace engine
