#pragma once
// A quest task's description with its values put in. The description ("info") comes from the
// remote quest list and is written in printf notation: its first conversion, an integer one
// ("%d"), takes the count and its second, a text one ("%s"), takes the time text; a description
// may have fewer. The text is built from these two values only: the description is never handed
// to printf, so a hostile one ("%s%s%n", "%99999d") can neither read nor write anything.

#include <string>

class TaskInfoText {
  public:
    // The description with the count and the time text put in. "%%" gives "%". A conversion in
    // the wrong place (a text one first, an integer one second), a third one, an unknown one or
    // one cut off at the end is kept as written. Flags ("-+ #0"), a width and a precision are
    // honoured up to 64 characters each, so a value never pads past that.
    static std::string fill(const std::string& info, long long count, const std::string& timeText);
};
