/*
 * Turns a title and a message into a log line and an entry in a process-wide list, then passes
 * both to an optional callback that can be replaced at runtime.
 */
#include "engine/MessageBox.h"

#include <utility>

#include "base/Log.h"

namespace engine {
namespace {

std::vector<std::pair<std::string, std::string>>& shown() {
    static std::vector<std::pair<std::string, std::string>> boxes;
    return boxes;
}

std::function<void(const std::string&, const std::string&)>& shower() {
    static std::function<void(const std::string&, const std::string&)> show;
    return show;
}

}  // namespace

void MessageBox(const char* message, const char* title) {
    std::string text = message != nullptr ? message : "";
    std::string heading = title != nullptr ? title : "";
    log("MessageBox: %s: %s", heading.c_str(), text.c_str());
    shown().emplace_back(heading, text);
    // An empty function tests as false, so without a shower the box is still logged and recorded.
    if (shower()) {
        shower()(heading, text);
    }
}

void setMessageBoxShower(std::function<void(const std::string&, const std::string&)> show) {
    shower() = std::move(show);
}

const std::vector<std::pair<std::string, std::string>>& shownMessageBoxes() {
    return shown();
}

void clearShownMessageBoxes() {
    shown().clear();
}

}  // namespace engine
