#pragma once
// The scene-file loader of shadow labels, registered under kClassName. Besides a label's
// properties it takes three custom ones, each acting when it is read:
//   "shadowOpacity" (integer): the shadow's opacity, the value's low 8 bits;
//   "shadowOffset" (text "x,y"): the shadow offset;
//   "shadowColor" (text "r,g,b,a", 0-255): the face takes the label's colour as the file set it,
//   the shadow takes this colour (its alpha unused).
// Other texts are ignored; other properties go to the label loader.

#include "ccb/LabelTTFLoader.h"

class ShadowLabelLoader : public engine::ccb::LabelTTFLoader {
  public:
    // The custom class name the scene files give shadow labels.
    static constexpr const char* kClassName = "ShadowLabel";

    static ShadowLabelLoader* loader();

    engine::Node* createNode(engine::Node* parent, engine::ccb::SceneReader* reader) override;
    void onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const std::string& name,
                                 int value, engine::ccb::SceneReader* reader) override;
    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const std::string& name,
                                const std::string& value,
                                engine::ccb::SceneReader* reader) override;

  private:
    ShadowLabelLoader() = default;
};
