#include "data/SaveJournal.h"

#include <cstdio>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "data/ByteStream.h"

namespace {

bool plainFileName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name != "." && name != "..";
}

bool writeAll(const SaveJournal::Files& files) {
    std::string directory = engine::FileUtils::getWritablePath();
    bool ok = true;
    for (const auto& file : files) {
        ok =
            engine::FileUtils::writeFileAtomically(directory + "/" + file.first, file.second) && ok;
    }
    return ok;
}

}  // namespace

std::string SaveJournal::journalPath() {
    return engine::FileUtils::getWritablePath() + "/savejournal.dat";
}

std::string SaveJournal::encode(const Files& files) {
    ByteWriter out;
    out.u32(static_cast<uint32_t>(files.size()));
    for (const auto& file : files) {
        out.u16(static_cast<uint16_t>(file.first.size()));
        out.raw(file.first.data(), file.first.size());
        out.u32(static_cast<uint32_t>(file.second.size()));
        out.raw(file.second.data(), file.second.size());
    }
    return out.bytes();
}

bool SaveJournal::decode(const std::string& bytes, Files* out) {
    out->clear();
    ByteReader in(bytes);
    uint32_t count = 0;
    if (!in.u32(&count) || count > 16) {
        return false;
    }
    Files files;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t nameLength = 0;
        uint32_t dataLength = 0;
        std::string name;
        std::string data;
        if (!in.u16(&nameLength) || in.remaining() < nameLength) {
            return false;
        }
        name.resize(nameLength);
        in.raw(&name[0], nameLength);
        if (!in.u32(&dataLength) || in.remaining() < dataLength) {
            return false;
        }
        data.resize(dataLength);
        in.raw(&data[0], dataLength);
        if (!plainFileName(name)) {
            return false;
        }
        files.emplace_back(std::move(name), std::move(data));
    }
    if (in.remaining() != 0) {
        return false;
    }
    *out = std::move(files);
    return true;
}

bool SaveJournal::commit(const Files& files) {
    for (const auto& file : files) {
        if (!plainFileName(file.first)) {
            engine::log("SaveJournal: \"%s\" is not a file of the writable directory",
                        file.first.c_str());
            return false;
        }
    }
    if (!engine::FileUtils::writeFileAtomically(journalPath(), encode(files))) {
        engine::log("SaveJournal: the journal could not be written; nothing was saved");
        return false;
    }
    if (!writeAll(files)) {
        // The journal stays: the next start finishes the step.
        engine::log("SaveJournal: a file could not be replaced; the next start finishes it");
        return true;
    }
    std::remove(journalPath().c_str());
    return true;
}

bool SaveJournal::recover() {
    std::string bytes;
    if (!engine::FileUtils::readFile(journalPath(), &bytes)) {
        return false;
    }
    Files files;
    if (!decode(bytes, &files)) {
        engine::log("SaveJournal: %s is not a whole journal; dropped", journalPath().c_str());
        std::remove(journalPath().c_str());
        return false;
    }
    engine::log("SaveJournal: finishing an interrupted save of %zu files", files.size());
    if (writeAll(files)) {
        std::remove(journalPath().c_str());
    }
    return true;
}
