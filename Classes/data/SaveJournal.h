#pragma once
// Saving several files of the writable directory as one step, so that a crash between them can
// neither apply one file without the other nor lose both. Used when a collected reward changes
// the inventory and the quest state together.
//
// commit() first writes every new file image into "savejournal.dat" (atomically: that rename is
// the point of no return), then replaces each file atomically, then removes the journal. When a
// file cannot be replaced (a full disk), the journal stays for the next start.
//
// recover(), run before the saves are read at start-up, finishes a commit that was cut short.
// It writes an image again only over the very file the step began from: the journal keeps a
// digest of each file as it was before the step, and a file that has been saved since (its
// contents are neither that nor the image) is newer than the journal and is kept. An ordinary
// save of a journalled file also drops its entry from a pending journal (supersede()). So a
// journal never writes an older image over a newer save. Images are replayed only for files
// whose owner registered a check, and only when they pass it; a journal that is not whole, or
// whose checksum does not match, is dropped.
//
// "savejournal.dat" (little-endian): "ZSJ2"; uint32 file count (at most 16); per file a uint16
// name length, the name (a plain file name, no directory), a uint8 1 when the file existed
// before the step, the uint64 digest of its contents then, a uint32 data length and the data;
// then the uint64 digest of everything before it. Digests are 64-bit FNV-1a.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SaveJournal {
  public:
    using Files = std::vector<std::pair<std::string, std::string>>;  // file name, data

    // One journalled file.
    struct Entry {
        std::string name;
        bool existed = false;  // the file existed when the step began
        uint64_t before = 0;   // digest of its contents then
        std::string data;      // its new image
        bool operator==(const Entry& other) const {
            return name == other.name && existed == other.existed && before == other.before &&
                   data == other.data;
        }
    };

    // Whether an image is a whole file of its kind.
    using ImageCheck = bool (*)(const std::string& data);
    // Lets recover() write images of the file; each image must pass the check. The owners of
    // the journalled files register theirs.
    static void registerImageCheck(const std::string& name, ImageCheck check);

    // Saves the files as one step; false (logged) when the journal could not be written, and
    // then no file was changed.
    static bool commit(const Files& files);
    // Finishes an interrupted commit. Returns true when a journal was found and used.
    static bool recover();
    // Called after an ordinary save of the file has succeeded: a pending journal forgets the
    // file, so that it can never write its older image over this save.
    static void supersede(const std::string& name);
    static std::string journalPath();

    // The journal's image, and its reading (false when the bytes are not a whole journal, its
    // checksum does not match or a name is not a plain file name).
    static std::string encode(const std::vector<Entry>& entries);
    static bool decode(const std::string& bytes, std::vector<Entry>* out);
    static uint64_t digest(const std::string& bytes);
};
