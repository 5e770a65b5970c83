/*
 * Answers host calls from scripted tables and keeps a text copy of each call it accepts. The four
 * call methods go through record() first, which rejects names marked missing and otherwise appends
 * the call; only then is an answer looked up. Answers and missing marks are keyed by method name
 * alone, so class and signature are stored but do not affect the result.
 */
#include "host/RecordingHostBridge.h"

#include <cstdio>

namespace host {

bool RecordingHostBridge::record(const Call& call) {
    // This check comes first, so a call to a missing method leaves no record and its out values
    // stay untouched.
    if (missing_.count(call.method) != 0) {
        return false;
    }
    Record r;
    r.className = call.className;
    r.method = call.method;
    r.signature = call.signature;
    r.kind = call.kind;
    for (const Arg& a : call.args) {
        switch (a.type) {
            case Arg::Type::Int:
                r.args.push_back(std::to_string(a.i));
                break;
            case Arg::Type::Bool:
                r.args.push_back(a.i != 0 ? "true" : "false");
                break;
            case Arg::Type::Double: {
                char buffer[64];
                // %g keeps six significant digits: 0.5 becomes "0.5" and 1234567.0 becomes
                // "1.23457e+06".
                std::snprintf(buffer, sizeof(buffer), "%g", a.d);
                r.args.push_back(buffer);
                break;
            }
            case Arg::Type::Text:
                r.args.push_back(a.s);
                break;
        }
    }
    calls_.push_back(std::move(r));
    return true;
}

bool RecordingHostBridge::callVoid(const Call& call) {
    return record(call);
}

bool RecordingHostBridge::callBool(const Call& call, bool* out) {
    if (!record(call)) {
        return false;
    }
    auto it = bools_.find(call.method);
    *out = it != bools_.end() && it->second;
    return true;
}

bool RecordingHostBridge::callInt(const Call& call, int* out) {
    if (!record(call)) {
        return false;
    }
    auto it = ints_.find(call.method);
    *out = it != ints_.end() ? it->second : 0;
    return true;
}

bool RecordingHostBridge::callString(const Call& call, std::string* out, bool* isNull) {
    if (!record(call)) {
        return false;
    }
    auto it = strings_.find(call.method);
    // No script and a scripted nullopt both give a null answer; a scripted empty string is
    // returned as a real one.
    if (it == strings_.end() || !it->second.has_value()) {
        *isNull = true;
        return true;
    }
    *isNull = false;
    *out = *it->second;
    return true;
}

void RecordingHostBridge::setMissing(const std::string& method, bool missing) {
    if (missing) {
        missing_.insert(method);
    } else {
        missing_.erase(method);
    }
}

std::vector<RecordingHostBridge::Record> RecordingHostBridge::callsOf(
    const std::string& method) const {
    std::vector<Record> out;
    for (const Record& r : calls_) {
        if (r.method == method) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace host
