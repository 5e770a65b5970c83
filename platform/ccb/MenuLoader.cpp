/*
 * Creates menus placed at the origin and handles their "enabled" switch; other boolean properties
 * go to LayerLoader first, and from there to NodeLoader.
 */
#include "ccb/MenuLoader.h"

#include "engine/Menu.h"

namespace engine {
namespace ccb {

MenuLoader* MenuLoader::loader() {
    auto* loader = new MenuLoader();
    loader->autorelease();
    return loader;
}

Node* MenuLoader::createNode(Node* parent, SceneReader* reader) {
    (void)parent;
    (void)reader;
    Menu* menu = Menu::create();
    if (menu != nullptr) {
        // Set at creation, before any property handler gets the node, so a position applied later
        // replaces it.
        menu->setPosition(Vec2(0, 0));
    }
    return menu;
}

void MenuLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& name,
                                       bool value, SceneReader* reader) {
    auto* menu = dynamic_cast<Menu*>(node);
    if (menu != nullptr && name == "enabled") {
        menu->setEnabled(value);
    } else {
        LayerLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

}  // namespace ccb
}  // namespace engine
