#pragma once
// The answer to one request, handed to the request's handler on the main thread.
//
// The client makes one for every request it was sent, also for one it refused or could not
// start; a handler tells them apart by isSucceed. Tests make their own to drive handlers.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {
class Image;

namespace network {

class HttpRequest;

class HttpResponse : public Ref {
  public:
    // A new failed answer to the request (retained by the answer), autoreleased; the request may
    // be null.
    static HttpResponse* create(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }

    // True when the whole body arrived with a 2xx status (and, for a picture request, decoded
    // within its size limit). A refused URL, a transfer error, a timeout, a body over the size
    // limit and any other status are failures.
    bool isSucceed() const { return succeed_; }
    void setSucceed(bool succeed) { succeed_ = succeed; }
    // The last HTTP status received (after redirects), 0 when none arrived.
    long getResponseCode() const { return responseCode_; }
    void setResponseCode(long code) { responseCode_ = code; }
    // The body; empty for a failure.
    const std::vector<char>& getResponseData() const { return data_; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    // The decoded picture of a picture request (HttpRequest::setPictureSizeLimit) that
    // succeeded, null otherwise; retained by the answer.
    Image* getImage() const { return image_; }
    void setImage(Image* image);
    // Why the request failed, for the log; empty for a success.
    const std::string& getErrorBuffer() const { return error_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

  private:
    friend class HttpClient;
    explicit HttpResponse(HttpRequest* request);

    HttpRequest* request_ = nullptr;  // retained
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    Image* image_ = nullptr;  // retained
    std::string error_;
};

}  // namespace network
}  // namespace engine
