#pragma once
// One GET of a URL for the HTTP client, with the tag that tells its answers apart and the
// handler that receives the answer on the main thread.

#include <string>

#include "base/Ref.h"

namespace engine {
namespace network {

class HttpClient;
class HttpResponse;

// A member function of the target receiving the client and the answer.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(SELECTOR) static_cast<engine::network::SEL_HttpResponse>(&SELECTOR)

class HttpRequest : public Ref {
  public:
    // A new request with no URL, tag or handler (autoreleased).
    static HttpRequest* create();
    ~HttpRequest() override;

    // The URL is read when the request is sent; changing it later changes nothing in flight.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // Any text; the answer carries the request, and so its tag, back to the handler.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Asks for the answer as a picture: the client decodes the body away from the main thread
    // and the handler gets the finished picture (HttpResponse::getImage). A picture whose header
    // declares more than maxWidth x maxHeight pixels is refused before it is decoded; such an
    // answer, and one that is no picture, fails with the reason in its error buffer. A limit of 0
    // or less (the default) leaves the body undecoded. Read when the request is sent.
    void setPictureSizeLimit(int maxWidth, int maxHeight);
    bool wantsPicture() const { return pictureMaxWidth_ > 0 && pictureMaxHeight_ > 0; }
    int getPictureMaxWidth() const { return pictureMaxWidth_; }
    int getPictureMaxHeight() const { return pictureMaxHeight_; }

    // The handler called with the answer. The request retains the target until the request is
    // destroyed; the client holds the request until the handler has returned, so a target waiting
    // for an answer stays alive. A null target or selector clears the handler.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    Ref* getTarget() const { return target_; }
    SEL_HttpResponse getSelector() const { return selector_; }

  private:
    HttpRequest() = default;

    std::string url_;
    std::string tag_;
    int pictureMaxWidth_ = 0;
    int pictureMaxHeight_ = 0;
    Ref* target_ = nullptr;  // retained
    SEL_HttpResponse selector_ = nullptr;
};

}  // namespace network
}  // namespace engine
