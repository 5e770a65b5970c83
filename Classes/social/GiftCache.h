#pragma once
// The gift cache: the friends sent a Roze Ror today, so that each friend gets at most one a day
// from the player. It is the file "/GiftsFriends.json" in the writable directory and the
// setting "sendGiftDate", the day of the year (LeanPlumVariable::getDayOfYear) on which the file
// was last written. On another day the file is ignored, and the first gift of the day replaces
// it; nothing deletes it.
//
// The file, one compact JSON text:
//   {"CachedFriends":[{"fname":"Ann","lname":"Lee","imageUrl":"http://...","gender":"",
//                      "nid":"1001"}, ...]}
// in the order the gifts went out. "nid" is the friend's network id, which the help and ask
// pickers leave out. The file is outside data: a file that does not parse, a root that is not an
// object, a "CachedFriends" that is not an array, entries that are not objects and members that
// are not texts are logged and read as nothing (a member as " ", which leaves nobody out).
//
// When the file cannot be written the gifts have still gone out: their recipients are kept in
// memory as today's, for every picker of this process, and the stamp keeps its day, so that an
// older file is never taken for today's.

#include <string>
#include <vector>

#include "bridge/FriendRecords.h"

class GiftCache {
  public:
    static constexpr const char* kFileName = "/GiftsFriends.json";
    static constexpr const char* kDateKey = "sendGiftDate";

    // The writable directory followed by kFileName.
    static std::string path();

    // Today's cache: the file's entries when "sendGiftDate" (a missing key counts as today) is
    // today, then the recipients of today that could not be written and are not in the file.
    // Each record has fname, lname, imageUrl and nid; the rest is empty.
    static std::vector<friendInAppPerson> readToday();
    // Replaces the file with the entries; on success stamps "sendGiftDate" with today, flushes
    // the settings and forgets what was kept in memory. On failure (logged) keeps the entries in
    // memory as today's and leaves the stamp. Returns whether the file was written.
    static bool write(const std::vector<friendInAppPerson>& entries);

    // The file's text for the entries, and the entries of a text (see the class comment).
    static std::string serialize(const std::vector<friendInAppPerson>& entries);
    static std::vector<friendInAppPerson> parse(const std::string& text);

    // Forgets the recipients kept in memory (a new process).
    static void reset();

  private:
    static std::vector<friendInAppPerson> unsaved_;
    static int unsavedDay_;
};
