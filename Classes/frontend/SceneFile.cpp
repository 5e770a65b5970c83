/*
 * Builds the node tree of a scene file: the caller's loaders are registered first, then those of
 * the widgets asked for, and the reader is made from the filled library. A class name used in the
 * file needs its loader registered before the read begins.
 */
#include "frontend/SceneFile.h"

#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "data/GameConfig.h"
#include "ui/AnimatedButtons.h"
#include "ui/ShadowLabelLoader.h"
#include "ui/TextImageButton.h"

engine::Node* SceneFile::read(const std::string& path, Loaders loaders, unsigned widgets) {
    engine::ccb::NodeLoaderLibrary* library = engine::ccb::NodeLoaderLibrary::library();
    for (const auto& entry : loaders) {
        library->registerNodeLoader(entry.first, entry.second);
    }
    // The bits are tested one by one: widgets 5 registers AnimatedButton and the shadow label, not
    // TextImageButton.
    if ((widgets & ANIMATED_BUTTON) != 0) {
        library->registerNodeLoader("AnimatedButton", AnimatedButtonsLoader::loader());
    }
    if ((widgets & TEXT_IMAGE_BUTTON) != 0) {
        library->registerNodeLoader("TextImageButton", TextImageButtonLoader::loader());
    }
    if ((widgets & SHADOW_LABEL) != 0) {
        library->registerNodeLoader(ShadowLabelLoader::kClassName, ShadowLabelLoader::loader());
    }
    engine::ccb::SceneReader reader(library);
    if (GameConfig::ScaleFactorForUIMin > 0.0f) {
        // "scaled" positions and sizes grow as the interface does.
        reader.setResolutionScale(GameConfig::ScaleFactorForUIMin);
    }
    return reader.readNodeGraphFromFile(path);
}
