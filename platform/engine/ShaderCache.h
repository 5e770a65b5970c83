#pragma once
// The shader cache: programs by key, the engine's own ones built on first use.
//
// After the GL context was lost and made again, the director calls contextLost() (every cached
// program loses its GL side and uniform values) and then reloadDefaultShaders() (the engine's
// own programs are linked again from their sources); it then posts APP_FOREGROUND, on which the
// owners of the other programs rebuild them and set their uniforms again.

#include <map>
#include <string>

#include "engine/GLProgram.h"

namespace engine {

class ShaderCache {
  public:
    // Keys of the engine's own programs.
    static const char* const kPositionTextureColor;  // "ShaderPositionTextureColor"
    static const char* const kPositionColor;         // "ShaderPositionColor"
    static const char* const kPositionUColor;        // "ShaderPosition_uColor"

    // The cache, with the engine's programs loaded on first use.
    static ShaderCache* getInstance();
    static void destroyInstance();

    // The program under key, or null.
    GLProgram* getProgram(const std::string& key) const;
    // Keeps the program under key (retained), replacing (and releasing) any program there.
    void addProgram(GLProgram* program, const std::string& key);
    void removeProgram(const std::string& key);

    // Every cached program loses its GL side (see GLProgram::contextLost).
    void contextLost();
    // Links the engine's own programs again from their sources and refreshes their standard
    // uniforms. Programs added by the game are left to their owners.
    void reloadDefaultShaders();

  private:
    ShaderCache();
    ~ShaderCache();
    void loadDefaultShaders();

    std::map<std::string, GLProgram*> programs_;
};

}  // namespace engine
