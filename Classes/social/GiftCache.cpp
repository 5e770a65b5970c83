/*
 * Keeps the friends who were sent a gift today in a JSON file with a day stamp in the settings,
 * backed by a process-wide list for recipients whose write failed. Reading merges the two and
 * ignores what belongs to another day. Writing replaces the whole file, so a caller has to pass
 * the earlier recipients of the day along with the new ones, as the friend picker does by adding
 * to the list it has read.
 */
#include "social/GiftCache.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "bridge/LeanPlumVariable.h"
#include "bridge/Quorix.h"

// Static, so the list outlives the picker that sent the gifts. It counts only while unsavedDay_
// equals the current day.
std::vector<friendInAppPerson> GiftCache::unsaved_;
int GiftCache::unsavedDay_ = 0;

namespace {

// Compares the network id alone, so two friends who share a name stay separate entries.
bool hasFriend(const std::vector<friendInAppPerson>& list, const std::string& nid) {
    for (const friendInAppPerson& person : list) {
        if (person.nid == nid) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string GiftCache::path() {
    return engine::FileUtils::getWritablePath() + kFileName;
}

std::vector<friendInAppPerson> GiftCache::readToday() {
    int today = LeanPlumVariable::getDayOfYear();
    int stamped = engine::UserDefault::getInstance().getIntegerForKey(kDateKey, today);
    std::vector<friendInAppPerson> entries;
    if (stamped == today) {
        std::string text = LeanPlumVariable::get_file_contents(path().c_str());
        if (!text.empty()) {
            entries = parse(text);
        }
    }
    // With unsavedDay_ at 40 and today at 41, the kept list is dropped on the first read of the
    // new day.
    if (unsavedDay_ != today) {
        unsaved_.clear();
    }
    for (const friendInAppPerson& person : unsaved_) {
        // A failed write keeps the full list it was given, which can repeat friends already in the
        // file: a file with A and a kept list of A and B give A, B.
        if (!hasFriend(entries, person.nid)) {
            entries.push_back(person);
        }
    }
    return entries;
}

bool GiftCache::write(const std::vector<friendInAppPerson>& entries) {
    int today = LeanPlumVariable::getDayOfYear();
    // The file goes first and the stamp second. Moving the stamp before a write that then fails
    // would make an older file pass for today's.
    if (!LeanPlumVariable::writeStringToFile(path(), serialize(entries))) {
        engine::log(
            "GiftCache: the gift cache could not be written; today's %zu recipients are "
            "kept until the app closes",
            entries.size());
        unsaved_ = entries;
        unsavedDay_ = today;
        return false;
    }
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey(kDateKey, today);
    // A crash before the next flush must not let a friend get a second gift today.
    settings.flush();
    unsaved_.clear();
    return true;
}

std::string GiftCache::serialize(const std::vector<friendInAppPerson>& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("CachedFriends");
    writer.StartArray();
    auto member = [&writer](const char* key, const std::string& value) {
        writer.Key(key);
        // The explicit length keeps a text with an embedded null character whole; the writer does
        // the JSON escaping.
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    for (const friendInAppPerson& person : entries) {
        writer.StartObject();
        member("fname", person.fname);
        member("lname", person.lname);
        member("imageUrl", person.imageUrl);
        member("gender", person.gender);
        member("nid", person.nid);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::vector<friendInAppPerson> GiftCache::parse(const std::string& text) {
    std::vector<friendInAppPerson> entries;
    rapidjson::Document document;
    Quorix::fillGameData(document, text.c_str());
    // Has to come before FindMember, which rapidjson allows only on an object.
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("GiftCache: the gift cache is not a JSON object; nobody is left out");
        return entries;
    }
    auto list = document.FindMember("CachedFriends");
    // A missing list is quietly an empty cache, while one of the wrong type is logged.
    if (list == document.MemberEnd()) {
        return entries;
    }
    if (!list->value.IsArray()) {
        engine::log("GiftCache: \"CachedFriends\" is not a list; nobody is left out");
        return entries;
    }
    size_t skipped = 0;
    for (const rapidjson::Value& element : list->value.GetArray()) {
        if (!element.IsObject()) {
            ++skipped;
            continue;
        }
        friendInAppPerson person;
        person.fname = Quorix::checkAndGetString(element, "fname");
        person.lname = Quorix::checkAndGetString(element, "lname");
        person.nid = Quorix::checkAndGetString(element, "nid");
        person.imageUrl = Quorix::checkAndGetString(element, "imageUrl");
        entries.push_back(std::move(person));
    }
    if (skipped > 0) {
        engine::log("GiftCache: %zu entries of the gift cache are not objects and were skipped",
                    skipped);
    }
    return entries;
}

void GiftCache::reset() {
    unsaved_.clear();
    unsavedDay_ = 0;
}
