#pragma once
// The GL programs of engine shader programs, keyed by the program's handle (a new handle for
// each link): compiled and linked from the program's sources on first use, with its attributes
// bound; its recorded uniform values handed to GL whenever they changed. A program that does not
// compile or link is logged once with the driver's log, and nodes that use it draw with the
// default program.

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "render/GL.h"

namespace engine {
class GLProgram;
}

namespace render {

class GpuPrograms {
  public:
    struct Linked {
        GLuint id = 0;
        GLint mvp = -1;
        GLint sampler = -1;
        std::map<std::string, GLint> uniforms;
        unsigned int appliedRevision = ~0u;
    };

    // The linked GL program for the engine program, null when it is unlinked or does not
    // build. The pointer lasts until the next programFor, release, forget or destroy.
    Linked* programFor(const engine::GLProgram& program);
    // Makes the program current, with the matrix and the sampler on unit 0, and hands it the
    // engine program's recorded uniforms when they changed since.
    void use(const engine::GLProgram& program, Linked* linked, const float* mvp);

    void release(unsigned int handle);
    void forget();
    void destroy();

  private:
    bool build(const engine::GLProgram& program, Linked* linked);

    std::unordered_map<unsigned int, Linked> programs_;
    std::unordered_set<unsigned int> failed_;
    GLuint current_ = 0;
};

}  // namespace render
