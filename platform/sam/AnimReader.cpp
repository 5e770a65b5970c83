/*
 * Turns the text of a ".sam" file into an AnimData that callers receive as a pointer to const.
 * parse cuts the text into lines and words and hands each line that is neither blank nor a '#'
 * line to one Parser, which checks it and writes it straight into the data; finish then checks
 * what only the whole file can show and sorts the keys. The first error ends the reading with
 * null, so half-filled data does not reach the caller. Order matters: the header comes before the
 * other directives, and a part before its keys.
 */
#include "sam/AnimReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace sam {

namespace {

// The error texts of fps, section and key spell out 240 and 100000, so changing either limit means
// changing those texts and the format description in the header as well.
constexpr float kMaxFps = 240.0f;
constexpr long kMaxFrame = 100000;
// Beyond this a coordinate, scale or angle is surely a typing slip; it also keeps every value
// well inside a float.
constexpr double kMaxMagnitude = 1.0e7;

// Never yields an empty word: trailing blanks leave i equal to start and nothing is pushed. The
// callers rely on this when they look at the first character of a word without checking its
// length.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// The whole word as a finite decimal number within the magnitude limit.
bool toNumber(const std::string& word, float* out) {
    if (word.empty()) {
        return false;
    }
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // The end test refuses words with a tail, such as "1.5x"; the isfinite test refuses "nan" and
    // "inf", which strtod accepts.
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(value) ||
        std::fabs(value) > kMaxMagnitude) {
        return false;
    }
    *out = static_cast<float>(value);
    return true;
}

// The whole word as a decimal integer in [0, kMaxFrame].
bool toFrame(const std::string& word, int* out) {
    // strtol itself would accept a sign or leading white space, so asking for a digit first
    // refuses "+5" and "-0".
    if (word.empty() || word[0] < '0' || word[0] > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (end != word.c_str() + word.size() || errno == ERANGE || value < 0 || value > kMaxFrame) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// Keeps the slash so that an image name can be appended directly: "anim/hero.sam" gives "anim/". A
// path without a slash gives an empty string, which leaves image names as they are.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class Parser {
  public:
    explicit Parser(AnimData* data) : data_(data) {}

    // Needs at least one word in w. On false, *why holds the reason and the data may already hold
    // earlier lines, so the caller has to drop it.
    bool line(const std::vector<std::string>& w, std::string* why) {
        const std::string& directive = w[0];
        if (!sawHeader_) {
            // The version is compared as text, so "sam 1.0" is refused. Once the header is seen, a
            // second "sam" line ends up as an unknown directive.
            if (directive != "sam" || w.size() != 2 || w[1] != "1") {
                *why = "the file does not start with \"sam 1\"";
                return false;
            }
            sawHeader_ = true;
            return true;
        }
        if (directive == "fps") {
            return fps(w, why);
        }
        if (directive == "size") {
            return size(w, why);
        }
        if (directive == "part") {
            return part(w, why);
        }
        if (directive == "section") {
            return section(w, why);
        }
        if (directive == "key") {
            return key(w, why);
        }
        *why = "unknown directive \"" + directive + "\"";
        return false;
    }

    bool finish(std::string* why) {
        if (!sawHeader_) {
            *why = "the file is empty";
            return false;
        }
        if (!sawFps_) {
            *why = "no fps";
            return false;
        }
        if (data_->sections.empty()) {
            *why = "no section";
            return false;
        }
        // Keys may stand in the file in any order. key() has refused two keys of one part at the
        // same frame, so no two compare equal and the unstable sort still gives one definite
        // order.
        for (PartDef& part : data_->parts) {
            std::sort(part.keys.begin(), part.keys.end(),
                      [](const PartKey& a, const PartKey& b) { return a.frame < b.frame; });
        }
        return true;
    }

  private:
    bool fps(const std::vector<std::string>& w, std::string* why) {
        float value = 0;
        // The range is tested on the float, so a tiny value such as 1e-60, which becomes 0 in the
        // conversion, is refused too.
        if (sawFps_ || w.size() != 2 || !toNumber(w[1], &value) || !(value > 0) ||
            value > kMaxFps) {
            *why = sawFps_ ? "fps given twice" : "fps needs one number above 0, at most 240";
            return false;
        }
        data_->fps = value;
        sawFps_ = true;
        return true;
    }

    bool size(const std::vector<std::string>& w, std::string* why) {
        float width = 0;
        float height = 0;
        if (w.size() != 3 || !toNumber(w[1], &width) || !toNumber(w[2], &height) || width < 0 ||
            height < 0) {
            *why = "size needs a width and a height, neither negative";
            return false;
        }
        // No flag guards against repetition here, unlike fps: a later size line replaces the
        // earlier one.
        data_->size = engine::Size(width, height);
        return true;
    }

    bool part(const std::vector<std::string>& w, std::string* why) {
        if (w.size() != 3 && w.size() != 5) {
            *why = "part needs a name, an image and optionally x y";
            return false;
        }
        PartDef def;
        def.name = w[1];
        // With the directory "anim/", "arm.png" becomes "anim/arm.png"; a name starting with '/'
        // is kept whole.
        def.imagePath = w[2][0] == '/' ? w[2] : data_->directory + w[2];
        if (w.size() == 5 &&
            (!toNumber(w[3], &def.base.position.x) || !toNumber(w[4], &def.base.position.y))) {
            *why = "part position is not two numbers";
            return false;
        }
        // def is given away here, so the message below takes the name from w[1] and not from
        // def.name.
        if (!data_->addPart(std::move(def))) {
            *why = "part \"" + w[1] + "\" declared twice";
            return false;
        }
        return true;
    }

    bool section(const std::vector<std::string>& w, std::string* why) {
        SectionDef def;
        if (w.size() != 4 || !toFrame(w[2], &def.first) || !toFrame(w[3], &def.last)) {
            *why = "section needs a name and two frames from 0 to 100000";
            return false;
        }
        // Equal frames are allowed: "section idle 10 10" is a section of one frame.
        if (def.last < def.first) {
            *why = "section \"" + w[1] + "\" ends before it starts";
            return false;
        }
        def.name = w[1];
        if (!data_->addSection(std::move(def))) {
            *why = "section \"" + w[1] + "\" declared twice";
            return false;
        }
        return true;
    }

    bool key(const std::vector<std::string>& w, std::string* why) {
        if (w.size() != 9) {
            *why = "key needs a part, a frame, x, y, scaleX, scaleY, rotation and alpha";
            return false;
        }
        // The lookup sees only the parts read so far, which is why a part line must come before
        // its keys.
        int index = data_->findPart(w[1]);
        if (index < 0) {
            *why = "key for undeclared part \"" + w[1] + "\"";
            return false;
        }
        PartKey key;
        PartPose& p = key.pose;
        // Values are parsed into a local key that joins the part only after the last check, so a
        // refused line adds no key.
        if (!toFrame(w[2], &key.frame) || !toNumber(w[3], &p.position.x) ||
            !toNumber(w[4], &p.position.y) || !toNumber(w[5], &p.scaleX) ||
            !toNumber(w[6], &p.scaleY) || !toNumber(w[7], &p.rotation) ||
            !toNumber(w[8], &p.alpha)) {
            *why = "key values are not numbers (frame 0 to 100000)";
            return false;
        }
        if (p.alpha < 0 || p.alpha > 255) {
            *why = "key alpha is not within 0 to 255";
            return false;
        }
        // The index fills the high 32 bits and the frame the low ones: part 2 at frame 5 gives
        // 8589934597. Neither is negative, so different pairs cannot collide. The cast must come
        // before the shift, because an int cannot be shifted by 32.
        const uint64_t partFrame =
            (static_cast<uint64_t>(index) << 32) | static_cast<uint32_t>(key.frame);
        if (!keyFrames_.insert(partFrame).second) {
            *why = "two keys of part \"" + w[1] + "\" at frame " + w[2];
            return false;
        }
        data_->parts[static_cast<size_t>(index)].keys.push_back(key);
        return true;
    }

    // Not owned; the shared pointer in parse keeps it alive for as long as the parser is used.
    AnimData* data_;
    // (part index, frame) of every key read, so a part with many keys reads in linear time.
    std::unordered_set<uint64_t> keyFrames_;
    bool sawHeader_ = false;
    bool sawFps_ = false;
};

}  // namespace

std::shared_ptr<const AnimData> AnimReader::parse(const std::string& text,
                                                  const std::string& fullPath, std::string* error) {
    auto data = std::make_shared<AnimData>();
    data->path = fullPath;
    data->directory = directoryOf(fullPath);
    Parser parser(data.get());
    std::string why;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is still read; start then passes the end of the text and
        // the loop stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and '#' lines are skipped, so the number in an error matches the
        // one an editor shows.
        ++lineNumber;
        // words() does not split at '\r', so with Windows line ends the header would read "1\r"
        // and be refused.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> w = words(line);
        // Tests the first word, so an indented '#' line is skipped too; a '#' further along a line
        // is an ordinary word.
        if (w.empty() || w[0][0] == '#') {
            continue;
        }
        if (!parser.line(w, &why)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(lineNumber) + ": " + why;
            }
            return nullptr;
        }
    }
    // These errors concern the whole file, so they carry no line number.
    if (!parser.finish(&why)) {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    return data;
}

std::shared_ptr<const AnimData> AnimReader::readFile(const std::string& fullPath) {
    std::string text;
    if (!engine::FileUtils::readFile(fullPath, &text)) {
        engine::log("sam: %s: cannot be read", fullPath.c_str());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const AnimData> data = parse(text, fullPath, &error);
    if (data == nullptr) {
        engine::log("sam: %s: %s", fullPath.c_str(), error.c_str());
    }
    return data;
}

}  // namespace sam
