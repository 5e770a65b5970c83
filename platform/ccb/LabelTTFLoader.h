#pragma once
// Loader of TTF labels ("LabelTTF"): a plain node's properties plus "text", "fontName",
// "fontSize", "dimensions", "hAlign" and "vAlign". Properties apply in file order, so a file
// gives a label's font before its text when the label's class reacts to its string being set.

#include "ccb/NodeLoader.h"

namespace engine {
namespace ccb {

class LabelTTFLoader : public NodeLoader {
  public:
    static LabelTTFLoader* loader();

    Node* createNode(Node* parent, SceneReader* reader) override;
    void onHandlePropTypeText(Node* node, Node* parent, const std::string& name,
                              const std::string& value, SceneReader* reader) override;
    void onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& name,
                                 const std::string& value, SceneReader* reader) override;
    void onHandlePropTypeFloat(Node* node, Node* parent, const std::string& name, float value,
                               SceneReader* reader) override;
    void onHandlePropTypeSize(Node* node, Node* parent, const std::string& name, const Size& value,
                              SceneReader* reader) override;
    void onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name, int value,
                                 SceneReader* reader) override;

  protected:
    LabelTTFLoader() = default;
};

}  // namespace ccb
}  // namespace engine
