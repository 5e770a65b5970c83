#pragma once
// The engine's message box: each box is logged as "MessageBox: <title>: <message>" and
// recorded, so tests can see what the player would have been told, then handed to the
// platform's shower when one is set (the desktop window draws it over the game).

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Shows (records and logs) a box; a null text counts as "".
void MessageBox(const char* message, const char* title);
// Every box shown since the last clear, as (title, message), oldest first.
const std::vector<std::pair<std::string, std::string>>& shownMessageBoxes();
void clearShownMessageBoxes();
// Who shows the boxes to the player from now on, with (title, message); empty: nobody.
void setMessageBoxShower(std::function<void(const std::string&, const std::string&)> shower);

}  // namespace engine
