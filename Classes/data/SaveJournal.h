#pragma once
// Saving several files of the writable directory as one step, so that a crash between them can
// neither apply one file without the other nor lose both. Used when a collected reward changes
// the inventory and the quest state together.
//
// commit() first writes every new file image into "savejournal.dat" (atomically: that rename is
// the point of no return), then replaces each file atomically, then removes the journal.
// recover(), run before the saves are read at start-up, finishes a commit that a crash cut
// short by writing the images again; a journal that is not whole is dropped.
//
// "savejournal.dat" (little-endian): uint32 file count, then per file a uint16 name length,
// the name (a plain file name, no directory), a uint32 data length and the data.

#include <string>
#include <utility>
#include <vector>

class SaveJournal {
  public:
    using Files = std::vector<std::pair<std::string, std::string>>;  // file name, data

    // Saves the files as one step; false (logged) when the journal could not be written, and
    // then no file was changed.
    static bool commit(const Files& files);
    // Finishes an interrupted commit. Returns true when one was finished.
    static bool recover();
    static std::string journalPath();

    // The journal's image, and its reading (false when the bytes are not a whole journal or
    // a name is not a plain file name).
    static std::string encode(const Files& files);
    static bool decode(const std::string& bytes, Files* out);
};
