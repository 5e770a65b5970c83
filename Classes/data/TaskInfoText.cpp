#include "data/TaskInfoText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxField = 64;

struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    char kind = 0;      // d, i, u or s; 0 when the conversion is not one of those
    size_t length = 0;  // characters of the description it spans, from its '%'
};

// Reads the digits at `at` (at most three, so a run of digits never overflows), capped.
int readNumber(const std::string& text, size_t* at) {
    int value = 0;
    int digits = 0;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
        if (digits < 3) {
            value = value * 10 + (text[*at] - '0');
        }
        ++digits;
        ++*at;
    }
    return value > kMaxField ? kMaxField : value;
}

// The conversion that starts at the '%' at `start`; kind 0 when it is none the task text takes.
Conversion readConversion(const std::string& text, size_t start) {
    Conversion c;
    size_t at = start + 1;
    while (at < text.size() && text[at] != '\0' && std::strchr("-+ #0", text[at]) != nullptr) {
        c.flags += text[at];
        ++at;
    }
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        c.width = readNumber(text, &at);
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        c.precision = readNumber(text, &at);
    }
    // Length modifiers change nothing here: the count is formatted as a long long.
    while (at < text.size() && std::strchr("hlLqjzt", text[at]) != nullptr && text[at] != '\0') {
        ++at;
    }
    if (at >= text.size()) {
        c.length = text.size() - start;
        return c;
    }
    char kind = text[at];
    if (kind == 'd' || kind == 'i' || kind == 'u' || kind == 's') {
        c.kind = kind;
    }
    c.length = at + 1 - start;
    return c;
}

std::string formatCount(const Conversion& c, long long count) {
    std::string format = "%" + c.flags;
    if (c.width >= 0) {
        format += std::to_string(c.width);
    }
    if (c.precision >= 0) {
        format += "." + std::to_string(c.precision);
    }
    format += "lld";
    char out[3 * kMaxField];
    std::snprintf(out, sizeof(out), format.c_str(), count);
    return out;
}

std::string formatText(const Conversion& c, const std::string& text) {
    std::string value = text;
    if (c.precision >= 0 && value.size() > static_cast<size_t>(c.precision)) {
        value.resize(static_cast<size_t>(c.precision));
    }
    if (c.width > 0 && value.size() < static_cast<size_t>(c.width)) {
        std::string pad(static_cast<size_t>(c.width) - value.size(), ' ');
        value = c.flags.find('-') != std::string::npos ? value + pad : pad + value;
    }
    return value;
}

}  // namespace

std::string TaskInfoText::fill(const std::string& info, long long count,
                               const std::string& timeText) {
    std::string out;
    out.reserve(info.size() + 16);
    int used = 0;
    size_t at = 0;
    while (at < info.size()) {
        if (info[at] != '%') {
            out += info[at++];
            continue;
        }
        if (at + 1 < info.size() && info[at + 1] == '%') {
            out += '%';
            at += 2;
            continue;
        }
        Conversion c = readConversion(info, at);
        bool integer = c.kind == 'd' || c.kind == 'i' || c.kind == 'u';
        if (used == 0 && integer) {
            out += formatCount(c, count);
            ++used;
        } else if (used == 1 && c.kind == 's') {
            out += formatText(c, timeText);
            ++used;
        } else {
            out.append(info, at, c.length);
        }
        at += c.length;
    }
    return out;
}
