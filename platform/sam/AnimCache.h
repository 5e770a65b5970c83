#pragma once
// The cache of parsed ".sam" files, by full path, shared by every node that plays a file.
//
// Nodes hold the parsed data themselves, so unloading a file only makes the next node that
// asks for it read the file again; nodes already playing it are not affected.

#include <map>
#include <memory>
#include <string>

#include "sam/AnimData.h"

namespace sam {

class AnimCache {
  public:
    static AnimCache* getInstance();
    // Forgets every file (tests start from an empty cache).
    static void destroyInstance();

    // The parsed file, read on first use. The path is asset-relative or full; both name the
    // same entry. Null (logged by the reader) when the file cannot be read or is malformed; a
    // failure is not cached, so a later call reads the file again.
    std::shared_ptr<const AnimData> load(const std::string& path);
    // Drops the file from the cache; a path that is not loaded is ignored.
    void unload(const std::string& path);
    bool isLoaded(const std::string& path) const;
    size_t size() const { return files_.size(); }

  private:
    AnimCache() = default;

    std::map<std::string, std::shared_ptr<const AnimData>> files_;
};

}  // namespace sam
