#pragma once
// Files as the game sees them: the app's assets (read only) and the writable directory where the
// Java side drops its files and the game keeps its saves.
//
// On the desktop both directories are settings: ZOZI_ASSET_DIR (default: the repository's
// assets/) and ZOZI_WRITABLE_DIR (default: $XDG_DATA_HOME/zozi, or ~/.local/share/zozi).

#include <cstddef>
#include <string>

namespace engine {

class FileUtils {
  public:
    // The writable directory, without a trailing slash; created on first use (a failure is
    // logged with its reason).
    static std::string getWritablePath();
    // The asset directory, without a trailing slash.
    static std::string getAssetPath();
    // The full path of an asset given relative to the asset directory ("HomeScreen/x.png").
    // An absolute path is returned unchanged.
    static std::string fullPathForFilename(const std::string& relative);

    // Sets the writable directory and creates it; false (logged with the reason) when it does
    // not exist afterwards.
    static bool setWritablePath(const std::string& directory);
    static void setAssetPath(const std::string& directory);

    static bool isFileExist(const std::string& path);

    // The largest file readFile reads unless the caller names another limit.
    static constexpr size_t kDefaultMaxReadBytes = 64u * 1024u * 1024u;

    // Reads the whole file into *out. Returns false (and leaves *out empty) when it cannot be
    // opened or read, or (logged) when it is larger than maxBytes: the size is checked before
    // anything is read, so an oversized file costs neither the time nor the memory to read it.
    static bool readFile(const std::string& path, std::string* out,
                         size_t maxBytes = kDefaultMaxReadBytes);
    // Reads at most the first `count` bytes of the file into *out, whatever its size; false
    // (and *out empty) when it cannot be opened or read. For files whose head stays usable when
    // the rest is too large to read.
    static bool readFileStart(const std::string& path, std::string* out, size_t count);

    // Replaces the file with the data, atomically: a temporary file of its own beside it (so
    // that saves of one file from several places never share one), every write checked, fsync,
    // rename over the target and fsync of the directory. On any failure the old file is left as
    // it was, the temporary file is removed, a line with the system's reason (no space left, a
    // read-only file system, ...) is logged and false returned.
    static bool writeFileAtomically(const std::string& path, const std::string& data);
    // Removes the temporary files that atomic writes into the directory left behind when the
    // process was killed mid-save; returns how many were removed (each is logged). Files of
    // other names are left alone.
    static int removeStaleTemporaryFiles(const std::string& directory);
    // Whether the name is one that writeFileAtomically gives its temporary files.
    static bool isTemporaryFileName(const std::string& name);

    // Makes the next atomic writes fail at one step (tests only): every write, or only the
    // writes of files whose path ends with `onlyFor`.
    enum class WriteFault { None, Open, ShortWrite, Fsync, Rename };
    static void setWriteFaultForTesting(WriteFault fault, const std::string& onlyFor = "");

    // Creates the directory and its parents; true when it exists afterwards. *why (if given)
    // holds the system's reason when it does not.
    static bool createDirectories(const std::string& directory, std::string* why = nullptr);
};

}  // namespace engine
