#include "base/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"

#ifndef ZOZI_ASSET_DIR_DEFAULT
#define ZOZI_ASSET_DIR_DEFAULT "assets"
#endif

namespace engine {
namespace {

std::string gWritable;
std::string gAssets;
FileUtils::WriteFault gFault = FileUtils::WriteFault::None;

std::string stripSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
        return value;
    }
    return fallback;
}

std::string defaultWritable() {
    std::string base = envOr("XDG_DATA_HOME", "");
    if (base.empty()) {
        base = envOr("HOME", "/tmp") + "/.local/share";
    }
    return envOr("ZOZI_WRITABLE_DIR", base + "/zozi");
}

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

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    size_t limit = data.size();
    if (gFault == FileUtils::WriteFault::ShortWrite && limit > 0) {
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
    return done == data.size();
}

}  // namespace

std::string FileUtils::getWritablePath() {
    if (gWritable.empty()) {
        gWritable = stripSlash(defaultWritable());
        createDirectories(gWritable);
    }
    return gWritable;
}

std::string FileUtils::getAssetPath() {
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

void FileUtils::setWritablePath(const std::string& directory) {
    gWritable = stripSlash(directory);
    createDirectories(gWritable);
}

void FileUtils::setAssetPath(const std::string& directory) {
    gAssets = stripSlash(directory);
}

bool FileUtils::isFileExist(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::readFile(const std::string& path, std::string* out) {
    out->clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string data;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        data.append(buffer, n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("FileUtils::readFile: read error on %s", path.c_str());
        return false;
    }
    out->swap(data);
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    if (path.empty()) {
        log("FileUtils::writeFileAtomically: empty path");
        return false;
    }
    std::string temporary = path + ".tmp";
    int fd = gFault == WriteFault::Open
                 ? -1
                 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Could not open file: %s", temporary.c_str());
        return false;
    }
    bool ok = writeAll(fd, data);
    if (!ok) {
        log("FileUtils::writeFileAtomically: short write to %s", temporary.c_str());
    }
    if (ok && (gFault == WriteFault::Fsync || ::fsync(fd) != 0)) {
        log("FileUtils::writeFileAtomically: fsync failed on %s", temporary.c_str());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        log("FileUtils::writeFileAtomically: close failed on %s", temporary.c_str());
        ok = false;
    }
    if (ok && (gFault == WriteFault::Rename || ::rename(temporary.c_str(), path.c_str()) != 0)) {
        log("FileUtils::writeFileAtomically: rename to %s failed", path.c_str());
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable only once the directory entry itself reaches the disk.
    int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void FileUtils::setWriteFaultForTesting(WriteFault fault) {
    gFault = fault;
}

bool FileUtils::createDirectories(const std::string& directory) {
    if (directory.empty()) {
        return false;
    }
    std::string partial;
    size_t start = 0;
    while (start <= directory.size()) {
        size_t slash = directory.find('/', start);
        if (slash == std::string::npos) {
            slash = directory.size();
        }
        partial = directory.substr(0, slash);
        if (!partial.empty()) {
            ::mkdir(partial.c_str(), 0755);
        }
        start = slash + 1;
    }
    struct stat info {};
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace engine
