#pragma once
// An in-process host for the game's unit tests: it records every call with its arguments and
// answers with scripted values. Every method exists unless marked missing; unscripted answers
// are false, 0 and a null string.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/HostBridge.h"

namespace host {

class RecordingHostBridge : public HostBridge {
  public:
    struct Record {
        std::string className;
        std::string method;
        std::string signature;
        Kind kind = Kind::Static;
        std::vector<std::string> args;  // each argument as text (bools as "true"/"false")
    };

    bool callVoid(const Call& call) override;
    bool callBool(const Call& call, bool* out) override;
    bool callInt(const Call& call, int* out) override;
    bool callString(const Call& call, std::string* out, bool* isNull) override;

    // Scripting. A missing method makes every call of that name fail as not found.
    void setMissing(const std::string& method, bool missing = true);
    void answerBool(const std::string& method, bool value) { bools_[method] = value; }
    void answerInt(const std::string& method, int value) { ints_[method] = value; }
    void answerString(const std::string& method, std::optional<std::string> value) {
        strings_[method] = std::move(value);
    }

    const std::vector<Record>& calls() const { return calls_; }
    // The calls of one method name, in order.
    std::vector<Record> callsOf(const std::string& method) const;
    size_t countOf(const std::string& method) const { return callsOf(method).size(); }
    void clear() { calls_.clear(); }

  private:
    bool record(const Call& call);
    std::vector<Record> calls_;
    std::set<std::string> missing_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::optional<std::string>> strings_;
};

}  // namespace host
