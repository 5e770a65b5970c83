#pragma once
// The calling convention shared by every wrapper of the bridge: build a call to a method of the
// activity class (or of the engine's Java support class), make it through the installed host
// bridge, and fall back to the wrapper's default when the method is missing.

#include <string>
#include <vector>

#include "host/HostBridge.h"

class HostCall {
  public:
    // The activity's class path (JNI form), a build setting.
    static const char* activityClass();
    // The engine's Java support class and its device-model query, build settings.
    static const char* engineHelperClass();
    static const char* deviceModelMethod();

    // A call of a static method of the activity class.
    static host::Call onClass(const char* method, const char* signature,
                              std::vector<host::Arg> args = {});
    // A call of a method on the activity object (found through the static getActivity()).
    static host::Call onActivity(const char* method, const char* signature,
                                 std::vector<host::Arg> args = {});

    // Makes the call; false when no bridge is installed or the method is missing.
    static bool invoke(const host::Call& call);
    // The host's answer, or the default when the call could not be made.
    static bool invokeBool(const host::Call& call, bool fallback);
    static int invokeInt(const host::Call& call, int fallback);
    // A null answer gives the default as well.
    static std::string invokeString(const host::Call& call, const std::string& fallback);
    // The host's text in *out; false when the call could not be made or the answer was null.
    static bool tryInvokeString(const host::Call& call, std::string* out);
};
