#pragma once
// The pages the front end opens through the Java side; settings of the build.

namespace Links {

constexpr const char* kStorePage = ZOZI_STORE_PAGE_URL;
constexpr const char* kPrivacyPolicy = ZOZI_PRIVACY_URL;
constexpr const char* kTermsOfService = ZOZI_TERMS_URL;
constexpr const char* kTokkoStorePage = ZOZI_TOKKO_STORE_URL;

}  // namespace Links
