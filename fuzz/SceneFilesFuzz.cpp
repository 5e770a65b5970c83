// The readers of the interface's own files on arbitrary bytes: a text that starts with "sam" is
// read as a ".sam" animation and posed along its sections, PNG and JPEG bytes are decoded as
// pictures, and anything else is read as a scene file with the game's widget loaders and has
// each of its sequences played for a few frames.
#include <cstring>

#include "FuzzSupport.h"
#include "base/Ref.h"
#include "ccb/AnimationManager.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "sam/AnimReader.h"
#include "ui/AnimatedButtons.h"
#include "ui/SceneBinding.h"
#include "ui/ShadowLabel.h"
#include "ui/ShadowLabelLoader.h"
#include "ui/TextImageButton.h"

namespace {

void readAnimation(const std::string& text) {
    std::shared_ptr<const sam::AnimData> data =
        sam::AnimReader::parse(text, "/fuzz/a.sam", nullptr);
    if (data == nullptr) {
        return;
    }
    for (const sam::SectionDef& section : data->sections) {
        for (size_t part = 0; part <= data->parts.size(); ++part) {
            data->poseAt(part, static_cast<float>(section.first) - 0.5f);
            data->poseAt(part, (section.first + section.last) / 2.0f);
            data->poseAt(part, static_cast<float>(section.last) + 0.5f);
        }
    }
}

void readScene(const std::string& text) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(320, 480));
    auto* library = engine::ccb::NodeLoaderLibrary::library();
    library->registerNodeLoader("AnimatedButton", AnimatedButtonsLoader::loader());
    library->registerNodeLoader("TextImageButton", TextImageButtonLoader::loader());
    library->registerNodeLoader(ShadowLabelLoader::kClassName, ShadowLabelLoader::loader());
    engine::Node* root = nullptr;
    {
        engine::ccb::SceneReader reader(library);
        root = reader.readNodeGraphFromText(text, "fuzz.ccbi");
    }
    if (root != nullptr) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(root);
        director->runWithScene(scene);
        director->mainLoop(0.0f);
        if (engine::ccb::AnimationManager* manager = SceneBinding::attachedManager(root)) {
            for (const std::string& name : manager->getSequenceNames()) {
                manager->runAnimationsForSequenceNamed(name);
                director->mainLoop(0.25f);
                director->mainLoop(10.0f);
            }
        }
    }
    director->reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.compare(0, 3, "sam") == 0) {
        readAnimation(bytes);
    } else if (engine::Image::detectFormat(data, size) != engine::Image::Format::Unknown) {
        engine::Image::create()->initWithImageData(data, size);
        engine::AutoreleasePool::current().clear();
    } else {
        readScene(bytes);
    }
    return 0;
}
