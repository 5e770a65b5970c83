/*
 * Packs new file images into one checksummed journal and replays it after an interruption.
 * commit() notes a digest of each file as it is on disk, writes the journal and only then replaces
 * the files. recover() reads the journal back through decode() and settles each entry by comparing
 * it with the disk, while supersede() takes single entries out of a pending journal. What they
 * share is the journal on disk and the table of image checks. Owners must register their checks
 * before recover() runs, because an image refused for want of a check does not keep the journal
 * for another try.
 */
#include "data/SaveJournal.h"

#include <cstdio>
#include <map>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "data/ByteStream.h"

namespace {

// The array has five characters with its terminator; encode() writes and decode() compares only
// the first four.
constexpr char kMagic[] = "ZSJ2";
constexpr uint32_t kMaxFiles = 16;
// Far more than the inventory and a quest state together; a larger journal is not read.
constexpr size_t kMaxJournalBytes = 1024 * 1024;

// The map is built on the first call, so a registration made by another file's static initialiser
// finds it constructed, whatever order the files are initialised in.
std::map<std::string, SaveJournal::ImageCheck>& imageChecks() {
    static std::map<std::string, SaveJournal::ImageCheck> checks;
    return checks;
}

// Applied to names from callers and from journals alike: "../x" is refused for its slash even when
// the journal's checksum matches. The limit of 255 also keeps the length within the uint16 that
// encode() writes.
bool plainFileName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name != "." && name != "..";
}

std::string pathOf(const std::string& name) {
    return engine::FileUtils::getWritablePath() + "/" + name;
}

// The file's contents, or false when it does not exist (or cannot be read).
bool currentContents(const std::string& name, std::string* out) {
    return engine::FileUtils::readFile(pathOf(name), out, kMaxJournalBytes);
}

// The low half goes first, as the reader below expects: 0x0000000100000002 is written as the words
// 2 and 1.
void u64(ByteWriter& out, uint64_t v) {
    out.u32(static_cast<uint32_t>(v));
    out.u32(static_cast<uint32_t>(v >> 32));
}

bool u64(ByteReader& in, uint64_t* v) {
    uint32_t lo = 0, hi = 0;
    if (!in.u32(&lo) || !in.u32(&hi)) {
        return false;
    }
    *v = (static_cast<uint64_t>(hi) << 32) | lo;
    return true;
}

}  // namespace

void SaveJournal::registerImageCheck(const std::string& name, ImageCheck check) {
    imageChecks()[name] = check;
}

std::string SaveJournal::journalPath() {
    return engine::FileUtils::getWritablePath() + "/savejournal.dat";
}

// The multiplication wraps modulo 2^64, which unsigned arithmetic guarantees. Bytes are taken as
// unsigned char so that one above 127 is not sign-extended before the XOR. Empty input gives the
// starting constant, so an existing empty file does not share the 0 that commit() stores for a
// missing one.
uint64_t SaveJournal::digest(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string SaveJournal::encode(const std::vector<Entry>& entries) {
    ByteWriter out;
    out.raw(kMagic, 4);
    out.u32(static_cast<uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
        out.u16(static_cast<uint16_t>(entry.name.size()));
        out.raw(entry.name.data(), entry.name.size());
        out.u8(entry.existed ? 1 : 0);
        u64(out, entry.before);
        out.u32(static_cast<uint32_t>(entry.data.size()));
        out.raw(entry.data.data(), entry.data.size());
    }
    u64(out, digest(out.bytes()));
    return out.bytes();
}

// The smallest journal is 16 bytes: magic, a count of 0 and the checksum. The checksum is verified
// before any field is read, and out is filled only at the end, so a failure leaves it empty.
bool SaveJournal::decode(const std::string& bytes, std::vector<Entry>* out) {
    out->clear();
    if (bytes.size() < 4 + 4 + 8 || bytes.compare(0, 4, kMagic) != 0) {
        return false;
    }
    const std::string body = bytes.substr(0, bytes.size() - 8);
    const std::string checksumBytes = bytes.substr(bytes.size() - 8);
    ByteReader tail(checksumBytes);  // it reads the string in place: the string must outlive it
    uint64_t checksum = 0;
    if (!u64(tail, &checksum) || checksum != digest(body)) {
        return false;
    }
    ByteReader in(body);
    in.skip(4);
    uint32_t count = 0;
    if (!in.u32(&count) || count > kMaxFiles) {
        return false;
    }
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        Entry entry;
        uint16_t nameLength = 0;
        uint8_t existed = 0;
        uint32_t dataLength = 0;
        // Each length is held against the bytes that remain before anything is resized, so a wrong
        // length cannot cause a huge allocation or a read past the end.
        if (!in.u16(&nameLength) || in.remaining() < nameLength) {
            return false;
        }
        entry.name.resize(nameLength);
        in.raw(&entry.name[0], nameLength);
        if (!in.u8(&existed) || existed > 1 || !u64(in, &entry.before) || !in.u32(&dataLength) ||
            in.remaining() < dataLength || !plainFileName(entry.name)) {
            return false;
        }
        entry.existed = existed == 1;
        entry.data.resize(dataLength);
        in.raw(&entry.data[0], dataLength);
        entries.push_back(std::move(entry));
    }
    if (in.remaining() != 0) {
        return false;
    }
    *out = std::move(entries);
    return true;
}

bool SaveJournal::commit(const Files& files) {
    std::vector<Entry> entries;
    for (const auto& file : files) {
        // A refused name ends the call before anything is written, since the journal is written
        // only after this loop.
        if (!plainFileName(file.first)) {
            engine::log("SaveJournal: \"%s\" is not a file of the writable directory",
                        file.first.c_str());
            return false;
        }
        Entry entry;
        entry.name = file.first;
        std::string contents;
        entry.existed = currentContents(file.first, &contents);
        entry.before = entry.existed ? digest(contents) : 0;
        entry.data = file.second;
        entries.push_back(std::move(entry));
    }
    if (!engine::FileUtils::writeFileAtomically(journalPath(), encode(entries))) {
        engine::log("SaveJournal: the journal could not be written; nothing was saved");
        return false;
    }
    bool replaced = true;
    for (const Entry& entry : entries) {
        // The write stands before the && so that it runs for every file; the other way round, one
        // failure would skip the files after it.
        replaced =
            engine::FileUtils::writeFileAtomically(pathOf(entry.name), entry.data) && replaced;
    }
    if (!replaced) {
        // The journal stays: the next start finishes the step, over the files nobody has saved
        // since.
        engine::log("SaveJournal: a file could not be replaced; the next start finishes it");
        return true;
    }
    std::remove(journalPath().c_str());
    return true;
}

bool SaveJournal::recover() {
    std::string bytes;
    if (!engine::FileUtils::isFileExist(journalPath())) {
        return false;
    }
    std::vector<Entry> entries;
    if (!engine::FileUtils::readFile(journalPath(), &bytes, kMaxJournalBytes) ||
        !decode(bytes, &entries)) {
        engine::log("SaveJournal: %s is not a whole journal; dropped", journalPath().c_str());
        std::remove(journalPath().c_str());
        return false;
    }
    engine::log("SaveJournal: finishing an interrupted save of %zu files", entries.size());
    bool finished = true;
    for (const Entry& entry : entries) {
        std::string contents;
        bool exists = currentContents(entry.name, &contents);
        // This test must come before the digest test: a file already replaced no longer matches
        // its old digest and would be logged as a newer save.
        if (exists && contents == entry.data) {
            continue;  // replaced before the step was cut short
        }
        if (exists != entry.existed || (exists && digest(contents) != entry.before)) {
            engine::log("SaveJournal: %s was saved after the journal; the newer file is kept",
                        entry.name.c_str());
            continue;
        }
        auto check = imageChecks().find(entry.name);
        if (check == imageChecks().end() || check->second == nullptr ||
            !check->second(entry.data)) {
            engine::log("SaveJournal: the journal's image of %s is not a whole file; not written",
                        entry.name.c_str());
            continue;
        }
        finished =
            engine::FileUtils::writeFileAtomically(pathOf(entry.name), entry.data) && finished;
    }
    // Only a failed write keeps the journal. Entries that were skipped, for whatever reason, count
    // as settled.
    if (finished) {
        std::remove(journalPath().c_str());
    }
    return true;
}

void SaveJournal::supersede(const std::string& name) {
    if (!engine::FileUtils::isFileExist(journalPath())) {
        return;
    }
    std::string bytes;
    std::vector<Entry> entries;
    if (!engine::FileUtils::readFile(journalPath(), &bytes, kMaxJournalBytes) ||
        !decode(bytes, &entries)) {
        return;  // recover() drops it
    }
    std::vector<Entry> kept;
    for (Entry& entry : entries) {
        if (entry.name != name) {
            kept.push_back(std::move(entry));
        }
    }
    // Moving entries out leaves the vector's size unchanged, so equal sizes mean that no entry had
    // this name.
    if (kept.size() == entries.size()) {
        return;
    }
    engine::log("SaveJournal: %s was saved again; the pending journal no longer holds it",
                name.c_str());
    if (kept.empty()) {
        std::remove(journalPath().c_str());
    } else if (!engine::FileUtils::writeFileAtomically(journalPath(), encode(kept))) {
        // The digest of the file as it was before the step still keeps this save safe.
        engine::log("SaveJournal: the pending journal could not be rewritten");
    }
}
