/*
 * Finds the game's two directories and reads, writes and cleans up files through POSIX calls. The
 * directories are held in globals that are filled on first use or by the setters, and file names
 * are resolved against the asset one. Reads go through one helper that opens the path and refuses
 * what is not a regular file, then collect into a local string handed over on success. Writes go
 * to a uniquely named temporary file that is synced and renamed over the target; the cleanup
 * recognises leftovers by that same name pattern. A test fault, also global, can make a chosen
 * step of a write fail.
 */
#include "base/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"

#ifndef ZOZI_ASSET_DIR_DEFAULT
#define ZOZI_ASSET_DIR_DEFAULT "assets"
#endif

namespace engine {
namespace {

// Empty means not chosen yet: the getters fill these in on first use.
std::string gWritable;
std::string gAssets;
FileUtils::WriteFault gFault = FileUtils::WriteFault::None;
std::string gFaultPath;
// Atomic writes may come from several threads; each takes its own number.
std::atomic<unsigned long> gTemporaryCount{0};
// Shared by the writer and by isTemporaryFileName, so a change here also stops older leftovers
// from being recognised.
constexpr const char* kTemporaryMarker = ".tmp-";

// "/data/zozi//" becomes "/data/zozi", while "/" stays as it is because the last character is
// never removed.
std::string stripSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
        return value;
    }
    return fallback;
}

// ZOZI_WRITABLE_DIR replaces the whole path and gets no "/zozi" appended. With none of the three
// variables set the result is /tmp/.local/share/zozi.
std::string defaultWritable() {
    std::string base = envOr("XDG_DATA_HOME", "");
    if (base.empty()) {
        base = envOr("HOME", "/tmp") + "/.local/share";
    }
    return envOr("ZOZI_WRITABLE_DIR", base + "/zozi");
}

// Yields a directory that can be opened: "save.json" gives ".", "/save.json" gives "/" and
// "/a/save.json" gives "/a".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// An empty gFaultPath matches every path; otherwise the path must end with it. The length test
// comes first because the subtraction would wrap around for a path shorter than the suffix.
FileUtils::WriteFault faultFor(const std::string& path) {
    if (gFault == FileUtils::WriteFault::None || gFaultPath.empty() ||
        (path.size() >= gFaultPath.size() &&
         path.compare(path.size() - gFaultPath.size(), gFaultPath.size(), gFaultPath) == 0)) {
        return gFault;
    }
    return FileUtils::WriteFault::None;
}

// write() may accept fewer bytes than asked, so the loop continues from the count already done. On
// false, errno holds the reason the caller logs.
bool writeAll(int fd, const std::string& data, bool cutShort) {
    size_t done = 0;
    size_t limit = data.size();
    // A simulated full disk: of 10 bytes 5 are really written, then the length test below reports
    // ENOSPC. Empty data cannot be cut and still succeeds.
    if (cutShort && limit > 0) {
        limit = limit / 2;
    }
    while (done < limit) {
        ssize_t n = ::write(fd, data.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (done != data.size()) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

// Opens a regular file for reading; -1 when it cannot be opened or (logged under the caller's
// name) is not a regular file. *info holds its status on success.
int openRegularFile(const std::string& path, const char* caller, struct stat* info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // Checks the open descriptor, not the path, so the status belongs to the very file that will
    // be read even if the path is replaced meanwhile. A directory can be opened read-only and is
    // turned away here.
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        log("FileUtils::%s: %s is not a regular file", caller, path.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string FileUtils::getWritablePath() {
    if (gWritable.empty()) {
        setWritablePath(defaultWritable());
    }
    return gWritable;
}

std::string FileUtils::getAssetPath() {
    // The environment is consulted only while no directory is held, so a later change of
    // ZOZI_ASSET_DIR has no effect.
    if (gAssets.empty()) {
        gAssets = stripSlash(envOr("ZOZI_ASSET_DIR", ZOZI_ASSET_DIR_DEFAULT));
    }
    return gAssets;
}

std::string FileUtils::fullPathForFilename(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') {
        return relative;
    }
    return getAssetPath() + "/" + relative;
}

// The path is stored before the directory is created and stays stored on failure, so
// getWritablePath then returns it without trying again.
bool FileUtils::setWritablePath(const std::string& directory) {
    gWritable = stripSlash(directory);
    std::string why;
    if (!createDirectories(gWritable, &why)) {
        log("FileUtils: the writable directory %s cannot be created (%s); nothing can be saved",
            gWritable.c_str(), why.c_str());
        return false;
    }
    return true;
}

void FileUtils::setAssetPath(const std::string& directory) {
    gAssets = stripSlash(directory);
}

// stat follows symbolic links, so a link to a regular file counts; a directory does not.
bool FileUtils::isFileExist(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::readFile(const std::string& path, std::string* out, size_t maxBytes) {
    out->clear();
    struct stat info {};
    int fd = openRegularFile(path, "readFile", &info);
    if (fd < 0) {
        return false;
    }
    // A file of exactly maxBytes is accepted.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        log("FileUtils::readFile: %s has %lld bytes, more than the %zu it may have; not read",
            path.c_str(), static_cast<long long>(info.st_size), maxBytes);
        ::close(fd);
        return false;
    }
    std::string data;
    data.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    bool failed = false;
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            log("FileUtils::readFile: read error on %s (%s)", path.c_str(), std::strerror(errno));
            failed = true;
            break;
        }
        // Zero bytes marks the end of the file. The loop relies on this and not on the size seen
        // earlier, which may have changed.
        if (n == 0) {
            break;
        }
        // A file that grows while it is read is held to the same limit.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            log("FileUtils::readFile: %s grew past %zu bytes; not read", path.c_str(), maxBytes);
            failed = true;
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (failed) {
        return false;
    }
    out->swap(data);
    return true;
}

bool FileUtils::readFileStart(const std::string& path, std::string* out, size_t count) {
    out->clear();
    struct stat info {};
    int fd = openRegularFile(path, "readFileStart", &info);
    if (fd < 0) {
        return false;
    }
    // The buffer starts at full length and is cut to what arrived: with count 100 and a 30-byte
    // file, the loop gets 30, then 0, and the result is 30 bytes long.
    std::string data(count, '\0');
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(fd, &data[got], count - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            log("FileUtils::readFileStart: read error on %s (%s)", path.c_str(),
                std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    out->swap(data);
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    if (path.empty()) {
        log("FileUtils::writeFileAtomically: empty path");
        return false;
    }
    const FileUtils::WriteFault fault = faultFor(path);
    // A name no other write uses: two saves of one file at once must never write into one
    // temporary file (one would truncate what the other is about to rename into place).
    std::string temporary = path + kTemporaryMarker + std::to_string(::getpid()) + "-" +
                            std::to_string(gTemporaryCount.fetch_add(1) + 1);
    int fd = -1;
    // Each simulated fault sets errno itself, since no system call failed to set it and the log
    // line prints it.
    if (fault == WriteFault::Open) {
        errno = EACCES;
    } else {
        // O_EXCL makes the open fail if the name already exists, for instance as a leftover of an
        // earlier process with the same id.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        log("Could not open file: %s (%s)", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data, fault == WriteFault::ShortWrite);
    if (!ok) {
        log("FileUtils::writeFileAtomically: short write to %s (%s)", temporary.c_str(),
            std::strerror(errno));
    }
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // pointing at missing contents.
    if (ok && (fault == WriteFault::Fsync || ::fsync(fd) != 0)) {
        if (fault == WriteFault::Fsync) {
            errno = EIO;
        }
        log("FileUtils::writeFileAtomically: fsync failed on %s (%s)", temporary.c_str(),
            std::strerror(errno));
        ok = false;
    }
    // The close runs even after an earlier failure, so the descriptor is not leaked; testing ok
    // afterwards keeps a second error from being logged.
    if (::close(fd) != 0 && ok) {
        log("FileUtils::writeFileAtomically: close failed on %s (%s)", temporary.c_str(),
            std::strerror(errno));
        ok = false;
    }
    // The temporary file lies in the target's directory, hence normally on the same file system,
    // which rename needs. Readers see either the old file or the new one.
    if (ok && (fault == WriteFault::Rename || ::rename(temporary.c_str(), path.c_str()) != 0)) {
        if (fault == WriteFault::Rename) {
            errno = EROFS;
        }
        log("FileUtils::writeFileAtomically: rename to %s failed (%s)", path.c_str(),
            std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable only once the directory entry itself reaches the disk.
    int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so failing to open the directory does not fail the
    // save.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// The fault stays in force for every matching write until this is called again with None.
void FileUtils::setWriteFaultForTesting(WriteFault fault, const std::string& onlyFor) {
    gFault = fault;
    gFaultPath = onlyFor;
}

bool FileUtils::createDirectories(const std::string& directory, std::string* why) {
    if (directory.empty()) {
        if (why != nullptr) {
            *why = "no directory named";
        }
        return false;
    }
    // Only the first error is kept, and the walk goes on: mkdir can be refused for a parent that
    // exists already, for example on a read-only file system, while the deeper steps still work.
    int firstError = 0;
    std::string partial;
    size_t start = 0;
    while (start <= directory.size()) {
        size_t slash = directory.find('/', start);
        if (slash == std::string::npos) {
            slash = directory.size();
        }
        // For "/a/b" the prefixes are "", "/a" and "/a/b"; the empty one, from the leading slash,
        // is skipped.
        partial = directory.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST &&
            firstError == 0) {
            firstError = errno;
        }
        start = slash + 1;
    }
    struct stat info {};
    // The outcome is decided by what exists now, not by the mkdir results. EEXIST is not recorded,
    // so a plain file at the path reaches the second message below.
    if (::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return true;
    }
    if (why != nullptr) {
        *why = firstError != 0 ? std::strerror(firstError) : "a file of that name is in the way";
    }
    return false;
}

// "save.json.tmp-123-4" matches; "save.json.tmp-123" lacks the count and ".tmp-123-4" lacks a file
// name. Searching from the end allows a file whose own name contains the marker.
bool FileUtils::isTemporaryFileName(const std::string& name) {
    size_t marker = name.rfind(kTemporaryMarker);
    if (marker == std::string::npos || marker == 0) {
        return false;
    }
    // <file>.tmp-<pid>-<count>
    std::string rest = name.substr(marker + std::strlen(kTemporaryMarker));
    size_t dash = rest.find('-');
    auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(rest.substr(0, dash)) &&
           digits(rest.substr(dash + 1));
}

// The process id in a name is not compared, so a write still under way would match too: call this
// while no atomic write into the directory is running. A directory that cannot be opened counts as
// having nothing to remove.
int FileUtils::removeStaleTemporaryFiles(const std::string& directory) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return 0;
    }
    int removed = 0;
    for (;;) {
        // readdir answers null both at the end and on a failure; only errno tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) {
                log("FileUtils: listing %s failed (%s); temporary files may be left",
                    directory.c_str(), std::strerror(errno));
            }
            break;
        }
        std::string name = entry->d_name;
        if (!isTemporaryFileName(name)) {
            continue;
        }
        std::string path = directory + "/" + name;
        if (::unlink(path.c_str()) == 0) {
            log("FileUtils: removed %s, left by a save that did not finish", path.c_str());
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

}  // namespace engine
