#include "ui/UiUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/TaskReader.h"

namespace {

// The texts between the commas: the first component before the first comma, the last after
// the last one that counts.
std::vector<std::string> components(const std::string& text, size_t wanted) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < wanted) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            break;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (start <= text.size()) {
        parts.push_back(text.substr(start));
    }
    parts.resize(wanted);
    return parts;
}

// A decimal number at the start of the text (strtod's rules); 0 when there is none or it is
// not finite.
double leadingNumber(const std::string& text) {
    if (text.empty()) {
        return 0.0;
    }
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

uint8_t lowByte(long long value) {
    return static_cast<uint8_t>(static_cast<unsigned long long>(value) & 0xFFu);
}

}  // namespace

engine::Color4B UiUtils::colorFromConfig(const std::string& text) {
    std::vector<std::string> c = components(text, 4);
    return engine::Color4B(lowByte(TaskReader::toInt(c[0])), lowByte(TaskReader::toInt(c[1])),
                           lowByte(TaskReader::toInt(c[2])), lowByte(TaskReader::toInt(c[3])));
}

engine::Color4B UiUtils::colorFromString(const std::string& text) {
    std::vector<std::string> c = components(text, 4);
    auto channel = [](const std::string& part) {
        double scaled = std::round(leadingNumber(part) * 255.0);
        // Keep the conversion defined for any number the text may hold.
        if (!(scaled > -1e15 && scaled < 1e15)) {
            return static_cast<uint8_t>(0);
        }
        return lowByte(static_cast<long long>(scaled));
    };
    return engine::Color4B(channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3]));
}

engine::Point UiUtils::ccpointFromString(const std::string& text) {
    if (text.empty()) {
        return engine::Point(0.0f, 0.0f);
    }
    std::vector<std::string> c = components(text, 2);
    auto coordinate = [](const std::string& part) {
        double v = leadingNumber(part);
        if (v > 3.0e38 || v < -3.0e38) {
            return 0.0f;
        }
        return static_cast<float>(v);
    };
    return engine::Point(coordinate(c[0]), coordinate(c[1]));
}
