/*
 * Describes calls to Java methods and makes them through the bridge that host::current() returns.
 * onClass() and onActivity() only fill in a host::Call; the invoke functions send it. The bridge
 * is looked up anew for each call, and a missing bridge or a failed call becomes false or the
 * caller's fallback.
 */
#include "bridge/HostCall.h"

const char* HostCall::activityClass() {
    return ZOZI_ACTIVITY_CLASS;
}

const char* HostCall::engineHelperClass() {
    return ZOZI_ENGINE_HELPER_CLASS;
}

const char* HostCall::deviceModelMethod() {
    return ZOZI_DEVICE_MODEL_METHOD;
}

host::Call HostCall::onClass(const char* method, const char* signature,
                             std::vector<host::Arg> args) {
    host::Call call;
    call.className = activityClass();
    call.method = method;
    call.signature = signature;
    call.kind = host::Kind::Static;
    call.args = std::move(args);
    return call;
}

host::Call HostCall::onActivity(const char* method, const char* signature,
                                std::vector<host::Arg> args) {
    // Both kinds of call name the same class; only the kind differs.
    host::Call call = onClass(method, signature, std::move(args));
    call.kind = host::Kind::Object;
    return call;
}

bool HostCall::invoke(const host::Call& call) {
    host::HostBridge* bridge = host::current();
    return bridge != nullptr && bridge->callVoid(call);
}

bool HostCall::invokeBool(const host::Call& call, bool fallback) {
    host::HostBridge* bridge = host::current();
    bool value = fallback;
    if (bridge == nullptr || !bridge->callBool(call, &value)) {
        // Returns the fallback itself, whatever a failed call may have left in value.
        return fallback;
    }
    return value;
}

int HostCall::invokeInt(const host::Call& call, int fallback) {
    host::HostBridge* bridge = host::current();
    int value = fallback;
    if (bridge == nullptr || !bridge->callInt(call, &value)) {
        return fallback;
    }
    return value;
}

std::string HostCall::invokeString(const host::Call& call, const std::string& fallback) {
    std::string value;
    // An empty answer is still an answer and is returned as it is; only null or a failed call
    // gives the fallback.
    return tryInvokeString(call, &value) ? value : fallback;
}

bool HostCall::tryInvokeString(const host::Call& call, std::string* out) {
    host::HostBridge* bridge = host::current();
    std::string value;
    bool isNull = false;
    // isNull is read last because callString() sets it. *out is written only when true is
    // returned.
    if (bridge == nullptr || !bridge->callString(call, &value, &isNull) || isNull) {
        return false;
    }
    *out = std::move(value);
    return true;
}
