#pragma once
// The host seam over real JNI: every call looks its class and method up again by name and JNI
// signature on the calling thread's JNIEnv, builds the arguments from the signature, makes the
// call and copies the result. No class or method id is kept between calls.
//
// Every local reference a call makes (the class, the activity object, the text arguments, the
// result, a thrown exception) lives in a JNI local frame of the call's own, popped on every
// path, so a caller's frame gains nothing however often it calls. A failed lookup and a host
// method that throws leave no exception pending: it is cleared and logged.

#include <map>
#include <string>

#include "host/HostBridge.h"

namespace jni {

class JniHostBridge : public host::HostBridge {
  public:
    bool callVoid(const host::Call& call) override;
    bool callBool(const host::Call& call, bool* out) override;
    bool callInt(const host::Call& call, int* out) override;
    // A host method that throws counts as made and answers null (*isNull is set).
    bool callString(const host::Call& call, std::string* out, bool* isNull) override;

    // Sends every call that names the class `from` to the class `to` instead (tests only: a
    // bare host class shows what each wrapper does when the host lacks its method). An empty
    // `to` removes the redirection.
    void redirectClassForTesting(const std::string& from, const std::string& to);

  private:
    enum class Returns { Void, Bool, Int, Text };
    struct Outcome;
    bool make(const host::Call& call, Returns returns, Outcome* outcome);
    std::map<std::string, std::string> redirects_;
};

}  // namespace jni
