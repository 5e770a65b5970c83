#pragma once
// Files as the game sees them: the app's assets (read only) and the writable directory where the
// Java side drops its files and the game keeps its saves.
//
// On the desktop both directories are settings: ZOZI_ASSET_DIR (default: the repository's
// assets/) and ZOZI_WRITABLE_DIR (default: $XDG_DATA_HOME/zozi, or ~/.local/share/zozi).

#include <string>

namespace engine {

class FileUtils {
  public:
    // The writable directory, without a trailing slash; created on first use.
    static std::string getWritablePath();
    // The asset directory, without a trailing slash.
    static std::string getAssetPath();
    // The full path of an asset given relative to the asset directory ("HomeScreen/x.png").
    // An absolute path is returned unchanged.
    static std::string fullPathForFilename(const std::string& relative);

    static void setWritablePath(const std::string& directory);
    static void setAssetPath(const std::string& directory);

    static bool isFileExist(const std::string& path);

    // Reads the whole file into *out. Returns false (and leaves *out empty) when it cannot be
    // opened or read.
    static bool readFile(const std::string& path, std::string* out);

    // Replaces the file with the data, atomically: a temporary file beside it, every write
    // checked, fsync, rename over the target and fsync of the directory. On any failure the old
    // file is left as it was, the temporary file is removed, a line is logged and false returned.
    static bool writeFileAtomically(const std::string& path, const std::string& data);

    // Makes the next atomic writes fail at one step (tests only).
    enum class WriteFault { None, Open, ShortWrite, Fsync, Rename };
    static void setWriteFaultForTesting(WriteFault fault);

    // Creates the directory and its parents; true when it exists afterwards.
    static bool createDirectories(const std::string& directory);
};

}  // namespace engine
