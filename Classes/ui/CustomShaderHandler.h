#pragma once
// The owner of the two silhouette programs, kept in the engine's shader cache under
// "WHITE_SILHOUTTE" and "BLACK_SILHOUTTE". Both are the engine's position-texture-colour vertex
// shader with the fragment shader "HomeScreen/SimpleSilhoutte.fsh", whose vec4 uniform
// "silhoutte_color" is the flat colour: (1, 1, 1, 1) for the white program, (0, 0, 0, 1) for
// the black one.
//
// When the app comes back to the foreground the GL context has been made anew and every
// program has lost its GL side and its uniform values; the handler then rebuilds both programs
// in place (nodes that hold them keep working) and sets each one's colour again.

#include "base/Ref.h"

namespace engine {
class GLProgram;
}

class CustomShaderHandler : public engine::Ref {
  public:
    static constexpr const char* kWhiteSilhouette = "WHITE_SILHOUTTE";
    static constexpr const char* kBlackSilhouette = "BLACK_SILHOUTTE";
    static constexpr const char* kFragmentShader = "HomeScreen/SimpleSilhoutte.fsh";
    static constexpr const char* kColorUniform = "silhoutte_color";

    // The single instance, null until the first sharedCustomShaderHandler call.
    static CustomShaderHandler* pShaderHandler;

    // The instance, created on first call: builds both programs unless the shader cache holds
    // "WHITE_SILHOUTTE" already, and observes APP_FOREGROUND.
    static CustomShaderHandler* sharedCustomShaderHandler();
    // When an instance exists: stops observing, releases it and clears pShaderHandler. The
    // programs stay in the shader cache.
    static void purgeCustomShaderHandler();

    // Rebuilds both programs in place from the fragment shader file and restores their
    // colours. A program missing from the cache is built and added again.
    void reloadCustomShaders();

    // Makes the program current and sets its colour: white (1, 1, 1, 1) or black (0, 0, 0, 1).
    static void applySilhouetteColor(engine::GLProgram* program, bool white);

  private:
    CustomShaderHandler();
    ~CustomShaderHandler() override;
    // Builds the program under key (creating and caching it when the cache lacks it).
    static void buildProgram(const char* key, bool white);
};
