/*
 * Supplies the non-template half of screen binding: the error box with its file text, and the
 * transfer of an animation manager from a nested node to its new holder. The returned file text
 * points into the strings passed in, so nothing has to be freed.
 */
#include "ui/SceneBinding.h"

#include <cstdio>
#include <cstring>

#include "ccb/AnimationManager.h"
#include "engine/MessageBox.h"

const char* SceneBinding::assertBoxFile(const char* own, const char* sourceFile) {
    if (own != nullptr) {
        return own;
    }
    const char* shown = sourceFile != nullptr ? sourceFile : "";
    // The build's own directories say nothing to whoever reads the box.
    const char* classes = nullptr;
    // The search goes on to the last match: "a/Classes/b/Classes/ui/X.cpp" is shown as
    // "Classes/ui/X.cpp".
    for (const char* p = std::strstr(shown, "Classes/"); p != nullptr;
         p = std::strstr(p + 1, "Classes/")) {
        classes = p;
    }
    return classes != nullptr ? classes : shown;
}

void SceneBinding::showAssertError(const char* file, const char* function, int line) {
    char text[512];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", file != nullptr ? file : "",
                  function != nullptr ? function : "", line);
    engine::MessageBox(text, "Assert error");
}

engine::ccb::AnimationManager* SceneBinding::attachedManager(engine::Node* node) {
    return node == nullptr ? nullptr
                           : dynamic_cast<engine::ccb::AnimationManager*>(node->getUserObject());
}

engine::ccb::AnimationManager* SceneBinding::takeManager(engine::Node* nested,
                                                         engine::ccb::AnimationManager*& slot) {
    engine::ccb::AnimationManager* manager = attachedManager(nested);
    // The slot takes its reference before the node lets go below; in the other order the manager
    // could be destroyed in between.
    engine::assignRetained(slot, manager);
    if (manager != nullptr) {
        nested->setUserObject(nullptr);
    }
    return manager;
}
