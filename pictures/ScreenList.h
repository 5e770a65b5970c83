#pragma once
// The list of pictures: every screen of the game, by name, with how its picture is taken. The
// picture tool writes them all (scripts/test.sh puts them in build/pictures/), and the picture
// tests take each one and check that it is not blank.
//
// To add a screen, add one entry to the table in ScreenList.cpp: a name ("home", "shop/weapons"),
// a line saying what it shows, a factory returning the scene (built as the game builds it, such
// as HomeScreen::getScene()), and the request (frames to step, window size, taps).

#include <string>
#include <vector>

#include "pictures/PictureRunner.h"

namespace pictures {

struct Screen {
    std::string name;
    std::string description;
    SceneFactory make;
    Request request;
};

// Every screen of the list, in the table's order.
const std::vector<Screen>& screens();
// The screen of that name, or null.
const Screen* findScreen(const std::string& name);
// The file name of a screen's picture: its name with "/" turned to "-", and ".png".
std::string pictureFileName(const std::string& screenName);

}  // namespace pictures
