#include "engine/MessageBox.h"

#include "base/Log.h"

namespace engine {
namespace {

std::vector<std::pair<std::string, std::string>>& shown() {
    static std::vector<std::pair<std::string, std::string>> boxes;
    return boxes;
}

}  // namespace

void MessageBox(const char* message, const char* title) {
    std::string text = message != nullptr ? message : "";
    std::string heading = title != nullptr ? title : "";
    log("MessageBox: %s: %s", heading.c_str(), text.c_str());
    shown().emplace_back(heading, text);
}

const std::vector<std::pair<std::string, std::string>>& shownMessageBoxes() {
    return shown();
}

void clearShownMessageBoxes() {
    shown().clear();
}

}  // namespace engine
