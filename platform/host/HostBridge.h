#pragma once
// The seam through which the game calls methods of the app's Java side by name and JNI
// signature. On a phone (and in the desktop build) the JNI implementation stands behind it; the
// game's unit tests install a RecordingHostBridge instead.
//
// The game never keeps a method id or class between calls: every call names the class, the
// method, its signature and whether it is a static method of the class or a method called on
// the activity object that the class's static getActivity() returns.

#include <string>
#include <vector>

namespace host {

// One argument of a host call, of the kind its JNI signature names.
struct Arg {
    enum class Type { Int, Bool, Double, Text };
    Type type = Type::Int;
    long long i = 0;
    double d = 0.0;
    std::string s;

    static Arg integer(long long value);
    static Arg boolean(bool value);
    static Arg real(double value);
    static Arg text(std::string value);
};

enum class Kind { Static, Object };

struct Call {
    std::string className;  // JNI form, slash separated
    std::string method;
    std::string signature;  // exact JNI signature, e.g. "(Ljava/lang/String;)V"
    Kind kind = Kind::Static;
    std::vector<Arg> args;
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    // Each call returns false when the method (or the activity object) could not be found; no
    // call was then made and the out values are untouched. A host method that throws counts as
    // made: its exception is cleared and logged, the out values are left untouched, and a text
    // call reports a null answer, so every wrapper falls back to its default.
    virtual bool callVoid(const Call& call) = 0;
    virtual bool callBool(const Call& call, bool* out) = 0;
    virtual bool callInt(const Call& call, int* out) = 0;
    // *isNull is set when the host returned a null string (then *out is untouched).
    virtual bool callString(const Call& call, std::string* out, bool* isNull) = 0;
};

// The bridge the game calls through; null until the platform installs one (calls then fail as
// missing methods do). Not owned.
HostBridge* current();
void setCurrent(HostBridge* bridge);

}  // namespace host
