#pragma once
// The typed settings store: bool, int, float and text values by key.
//
// Values live in memory until flush() writes the whole store to "UserDefault.json" in the
// writable directory; values set but never flushed are lost when the process ends, as on a
// phone. The file holds one JSON object whose members keep their kind (true/false, integers,
// numbers with a fraction, texts).
//
// Each flush first keeps a copy of the file it replaces, when that one reads, as the last good
// copy "UserDefault.json.bak"; the new file then replaces the old one in one rename, so
// "UserDefault.json" exists at every instant, also after a failed or interrupted flush. A file that
// does not read at start-up (a flipped bit, a cut) is set aside as "UserDefault.json.unreadable",
// never written over, and the settings come from the last good copy; both are logged.

#include <map>
#include <string>

namespace engine {

class UserDefault {
  public:
    // The store, loaded from the writable directory on first use.
    static UserDefault& getInstance();
    // Forgets the in-memory store; the next getInstance() reads the file again (a restart).
    static void purgeSharedUserDefault();

    // Reads return the default when the key is missing or holds another kind.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    // Writes the store to disk atomically; false (logged) when the write failed.
    bool flush();

    static std::string filePath();
    static std::string backupPath();
    static std::string asidePath();

  private:
    enum class Kind { Bool, Int, Float, Text };
    struct Value {
        Kind kind = Kind::Int;
        bool b = false;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    void load();
    // The store of a file into *out (and the file's text into *fileText, if given); false (with
    // *why) when it cannot be read or parsed, and then *out is untouched.
    static bool readStore(const std::string& path, std::map<std::string, Value>* out,
                          std::string* why, std::string* fileText = nullptr);
    std::map<std::string, Value> values_;
};

}  // namespace engine
