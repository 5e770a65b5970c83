/*
 * Keeps one parsed animation per resolved path; load, unload and isLoaded all resolve the path
 * before touching the map, so they agree on the key.
 */
#include "sam/AnimCache.h"

#include "base/FileUtils.h"
#include "sam/AnimReader.h"

namespace sam {

namespace {

// Returned by reference so that destroyInstance can null the pointer it deletes; the next
// getInstance then finds null and builds an empty cache.
AnimCache*& instance() {
    static AnimCache* cache = nullptr;
    return cache;
}

}  // namespace

AnimCache* AnimCache::getInstance() {
    if (instance() == nullptr) {
        instance() = new AnimCache();
    }
    return instance();
}

void AnimCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

std::shared_ptr<const AnimData> AnimCache::load(const std::string& path) {
    std::string fullPath = engine::FileUtils::fullPathForFilename(path);
    auto found = files_.find(fullPath);
    if (found != files_.end()) {
        return found->second;
    }
    std::shared_ptr<const AnimData> data = AnimReader::readFile(fullPath);
    if (data != nullptr) {
        files_[fullPath] = data;
    }
    return data;
}

void AnimCache::unload(const std::string& path) {
    files_.erase(engine::FileUtils::fullPathForFilename(path));
}

bool AnimCache::isLoaded(const std::string& path) const {
    return files_.count(engine::FileUtils::fullPathForFilename(path)) != 0;
}

}  // namespace sam
