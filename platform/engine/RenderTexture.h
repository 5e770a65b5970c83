#pragma once
// Render-to-texture: draws a node tree into an off-screen picture that can be saved as a file.
//
// This build has no renderer, so no picture is ever made: the calls keep their bookkeeping
// (begin/end pairing, what was visited) and saveToFile reports failure, logging
// "RenderTexture: no picture was made", and writes nothing. Callers must handle that answer.

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class RenderTexture : public Node {
  public:
    enum class ImageFormat { PNG, JPEG };

    // An off-screen target of width x height pixels, autoreleased; null (logged) when a side is
    // 0 or less, or larger than Image::kMaxDimension.
    static RenderTexture* create(int width, int height);

    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height);

    // Starts drawing into the target; pairs with end(). A second begin without end is logged.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Draws the node's tree into the target (between begin and end; otherwise logged and
    // ignored). Returns the number of nodes the pass reached.
    unsigned int drawTree(Node* node);

    // Saves the picture. Returns false (logged) when no picture was made, which on this build is
    // always; the file is not touched then.
    bool saveToFile(const std::string& fullPath, ImageFormat format = ImageFormat::PNG);
    // Whether a picture exists to save (false on this build).
    bool hasPicture() const { return false; }

    // The target's texture: its size, and no pixels on this build.
    Texture2D* getTexture() const { return texture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    bool isDrawing() const { return drawing_; }

  private:
    Texture2D* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool drawing_ = false;
};

}  // namespace engine
