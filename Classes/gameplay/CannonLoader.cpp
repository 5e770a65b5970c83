/*
 * Makes weapon nodes for the scene reader through Cannon::create, passing on its null when init
 * fails.
 */
#include "gameplay/CannonLoader.h"

#include "gameplay/Cannon.h"

CannonLoader* CannonLoader::loader() {
    auto* loader = new CannonLoader();
    loader->autorelease();
    return loader;
}

engine::Node* CannonLoader::createNode(engine::Node* parent, engine::ccb::SceneReader* reader) {
    (void)parent;
    (void)reader;
    return Cannon::create();
}
