/*
 * Holds the pointer to the current bridge and builds typed arguments: each factory sets the type
 * tag and the one field that goes with it, booleans sharing the integer field as 1 or 0.
 */
#include "host/HostBridge.h"

namespace host {
namespace {

HostBridge* gCurrent = nullptr;

}  // namespace

Arg Arg::integer(long long value) {
    Arg a;
    a.type = Type::Int;
    a.i = value;
    return a;
}

Arg Arg::boolean(bool value) {
    Arg a;
    a.type = Type::Bool;
    a.i = value ? 1 : 0;
    return a;
}

Arg Arg::real(double value) {
    Arg a;
    a.type = Type::Double;
    a.d = value;
    return a;
}

Arg Arg::text(std::string value) {
    Arg a;
    a.type = Type::Text;
    a.s = std::move(value);
    return a;
}

HostBridge* current() {
    return gCurrent;
}

void setCurrent(HostBridge* bridge) {
    gCurrent = bridge;
}

}  // namespace host
