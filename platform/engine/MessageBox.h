#pragma once
// The engine's message box. The desktop engine has no window to show it in: each box is logged
// ("MessageBox: <title>: <message>") and kept in a list that tests and the desktop host read.

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Shows a message box with the title and the text; null texts show as empty.
void MessageBox(const char* message, const char* title);

// Every box shown so far in this process, as (title, message), oldest first.
const std::vector<std::pair<std::string, std::string>>& shownMessageBoxes();
void clearShownMessageBoxes();

}  // namespace engine
