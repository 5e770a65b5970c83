#include "base/UserDefault.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "base/FileUtils.h"
#include "base/Json.h"
#include "base/Log.h"

namespace engine {
namespace {

std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    if (!instance()) {
        instance().reset(new UserDefault());
        instance()->load();
    }
    return *instance();
}

void UserDefault::purgeSharedUserDefault() {
    instance().reset();
}

std::string UserDefault::filePath() {
    return FileUtils::getWritablePath() + "/UserDefault.json";
}

std::string UserDefault::backupPath() {
    return filePath() + ".bak";
}

std::string UserDefault::asidePath() {
    return filePath() + ".unreadable";
}

void UserDefault::load() {
    std::string why;
    if (readStore(filePath(), &values_, &why)) {
        return;
    }
    const bool existed = FileUtils::isFileExist(filePath());
    if (existed) {
        // Kept for whoever looks into it; the next flush must not write over it either.
        std::rename(filePath().c_str(), asidePath().c_str());
        log("UserDefault: %s is unreadable (%s); it is set aside as %s", filePath().c_str(),
            why.c_str(), asidePath().c_str());
    }
    if (readStore(backupPath(), &values_, &why)) {
        log("UserDefault: the settings come from the last good copy %s", backupPath().c_str());
    } else if (existed) {
        log("UserDefault: no good copy either (%s); the settings start empty", why.c_str());
    }
}

bool UserDefault::readStore(const std::string& path, std::map<std::string, Value>* out,
                            std::string* why, std::string* fileText) {
    std::string text;
    if (!FileUtils::readFile(path, &text, json::kMaxOutsideText)) {
        *why = "it cannot be read";
        return false;
    }
    rapidjson::Document document;
    std::string error;
    if (!json::parse(document, text, &error) || !document.IsObject()) {
        *why = error.empty() ? "not an object" : error;
        return false;
    }
    std::map<std::string, Value> values;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        Value value;
        const rapidjson::Value& v = it->value;
        if (v.IsBool()) {
            value.kind = Kind::Bool;
            value.b = v.GetBool();
        } else if (v.IsInt()) {
            value.kind = Kind::Int;
            value.i = v.GetInt();
        } else if (v.IsNumber()) {
            value.kind = Kind::Float;
            value.f = static_cast<float>(v.GetDouble());
        } else if (v.IsString()) {
            value.kind = Kind::Text;
            value.s.assign(v.GetString(), v.GetStringLength());
        } else {
            continue;
        }
        values[std::string(it->name.GetString(), it->name.GetStringLength())] = value;
    }
    *out = std::move(values);
    if (fileText != nullptr) {
        *fileText = std::move(text);
    }
    return true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::Bool ? it->second.b : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::Int ? it->second.i : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (it->second.kind == Kind::Float) {
        return it->second.f;
    }
    // A float that happened to be whole is stored as an integer.
    return it->second.kind == Kind::Int ? static_cast<float>(it->second.i) : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::Text ? it->second.s : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    Value& v = values_[key];
    v = Value();
    v.kind = Kind::Bool;
    v.b = value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    Value& v = values_[key];
    v = Value();
    v.kind = Kind::Int;
    v.i = value;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    Value& v = values_[key];
    v = Value();
    v.kind = Kind::Float;
    v.f = value;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    Value& v = values_[key];
    v = Value();
    v.kind = Kind::Text;
    v.s = value;
}

bool UserDefault::flush() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : values_) {
        const Value& v = entry.second;
        if (v.kind == Kind::Float && !std::isfinite(v.f)) {
            // JSON has no form for it: written as it is, it would make the whole file
            // unreadable. Left out, the key reads as its default after a restart.
            log("UserDefault::flush: \"%s\" is not a finite number; not saved",
                entry.first.c_str());
            continue;
        }
        writer.Key(entry.first.c_str(), static_cast<rapidjson::SizeType>(entry.first.size()));
        switch (v.kind) {
            case Kind::Bool:
                writer.Bool(v.b);
                break;
            case Kind::Int:
                writer.Int(v.i);
                break;
            case Kind::Float:
                writer.Double(static_cast<double>(v.f));
                break;
            case Kind::Text:
                writer.String(v.s.c_str(), static_cast<rapidjson::SizeType>(v.s.size()));
                break;
        }
    }
    writer.EndObject();
    // A copy of the file on disk, if it reads, is kept as the last good one before the file is
    // replaced: a file damaged later (a flipped bit, a cut) then costs one flush, not every
    // setting. The file itself stays where it is until the new one is renamed over it, so it is
    // there at every instant, also when the flush fails or is cut short.
    std::map<std::string, Value> onDisk;
    std::string onDiskText;
    std::string why;
    if (readStore(filePath(), &onDisk, &why, &onDiskText) &&
        !FileUtils::writeFileAtomically(backupPath(), onDiskText)) {
        log("UserDefault::flush: no last good copy kept");
    }
    if (!FileUtils::writeFileAtomically(filePath(), buffer.GetString())) {
        log("UserDefault::flush: settings not saved");
        return false;
    }
    return true;
}

}  // namespace engine
