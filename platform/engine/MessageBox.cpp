#include "engine/MessageBox.h"

#include "base/Log.h"

namespace engine {
namespace {

std::vector<std::pair<std::string, std::string>>& boxes() {
    static std::vector<std::pair<std::string, std::string>> shown;
    return shown;
}

}  // namespace

void MessageBox(const char* message, const char* title) {
    std::string text = message != nullptr ? message : "";
    std::string heading = title != nullptr ? title : "";
    log("MessageBox: %s: %s", heading.c_str(), text.c_str());
    boxes().emplace_back(heading, text);
}

const std::vector<std::pair<std::string, std::string>>& shownMessageBoxes() {
    return boxes();
}

void clearShownMessageBoxes() {
    boxes().clear();
}

}  // namespace engine
