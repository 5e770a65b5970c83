#pragma once
// The engine's message box. Nothing is shown on this build: each box is logged as
// "MessageBox: <title>: <message>" and recorded, so tests can see what the player would have
// been told.

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Shows (records and logs) a box; a null text counts as "".
void MessageBox(const char* message, const char* title);
// Every box shown since the last clear, as (title, message), oldest first.
const std::vector<std::pair<std::string, std::string>>& shownMessageBoxes();
void clearShownMessageBoxes();

}  // namespace engine
