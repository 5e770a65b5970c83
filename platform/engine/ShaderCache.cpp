/*
 * Keeps GL programs in a map by key, holding a reference to each. The first getInstance() builds
 * the three default programs from one static table, and reloadDefaultShaders() walks the same
 * table again. A reload rebuilds the program objects already in the map, so pointers that callers
 * hold to them stay usable across a lost context.
 */
#include "engine/ShaderCache.h"

#include "base/Log.h"

namespace engine {
namespace {

// Null until the first getInstance() and again after destroyInstance(); the next getInstance()
// then starts a new cache holding only the default programs.
ShaderCache* gInstance = nullptr;

struct DefaultShader {
    const char* key;
    const char* vertex;
    const char* fragment;
};

// The keys here must match the public key constants below, or a lookup by constant would miss the
// program.
const DefaultShader* defaultShaders(size_t* count) {
    static const DefaultShader shaders[] = {
        {"ShaderPositionTextureColor", GLProgram::kPositionTextureColorVert,
         GLProgram::kPositionTextureColorFrag},
        {"ShaderPositionColor", GLProgram::kPositionColorVert, GLProgram::kPositionColorFrag},
        {"ShaderPosition_uColor", GLProgram::kPositionUColorVert, GLProgram::kPositionUColorFrag},
    };
    *count = sizeof(shaders) / sizeof(shaders[0]);
    return shaders;
}

// Builds a default program in place: the standard attributes, link, standard uniforms.
void build(GLProgram* program, const DefaultShader& shader) {
    // On a reload the program has been built before, so it is reset before the sources go in
    // again.
    program->reset();
    program->initWithByteArrays(shader.vertex, shader.fragment);
    // GL applies attribute bindings at link time, so they come before link().
    program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::kVertexAttribPosition);
    program->addAttribute(GLProgram::kAttributeNameColor, GLProgram::kVertexAttribColor);
    program->addAttribute(GLProgram::kAttributeNameTexCoord, GLProgram::kVertexAttribTexCoords);
    // Uniforms can be looked up only in a linked program. After a failed link the object still
    // stays under its key, and the next reload tries it again.
    if (!program->link()) {
        log("ShaderCache: the engine program %s does not link", shader.key);
        return;
    }
    program->updateUniforms();
}

}  // namespace

const char* const ShaderCache::kPositionTextureColor = "ShaderPositionTextureColor";
const char* const ShaderCache::kPositionColor = "ShaderPositionColor";
const char* const ShaderCache::kPositionUColor = "ShaderPosition_uColor";

ShaderCache* ShaderCache::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new ShaderCache();
    }
    return gInstance;
}

void ShaderCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

ShaderCache::ShaderCache() {
    loadDefaultShaders();
}

ShaderCache::~ShaderCache() {
    // The map is emptied before the first release, so nothing that runs during a release finds a
    // half-released entry.
    std::map<std::string, GLProgram*> dropped;
    dropped.swap(programs_);
    for (auto& entry : dropped) {
        entry.second->release();
    }
}

void ShaderCache::loadDefaultShaders() {
    size_t count = 0;
    const DefaultShader* shaders = defaultShaders(&count);
    for (size_t i = 0; i < count; ++i) {
        GLProgram* program = GLProgram::create();
        build(program, shaders[i]);
        addProgram(program, shaders[i].key);
    }
}

void ShaderCache::reloadDefaultShaders() {
    size_t count = 0;
    const DefaultShader* shaders = defaultShaders(&count);
    for (size_t i = 0; i < count; ++i) {
        GLProgram* program = getProgram(shaders[i].key);
        // A default program taken out with removeProgram() is created anew. Whatever program sits
        // under a default key is rebuilt from the engine's sources.
        if (program == nullptr) {
            program = GLProgram::create();
            addProgram(program, shaders[i].key);
        }
        build(program, shaders[i]);
    }
}

GLProgram* ShaderCache::getProgram(const std::string& key) const {
    auto found = programs_.find(key);
    return found == programs_.end() ? nullptr : found->second;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (program == nullptr || key.empty()) {
        log("ShaderCache: no program or no key to add");
        return;
    }
    // A new key yields a null slot, an existing one the old program; working through the reference
    // updates the map entry itself.
    GLProgram*& slot = programs_[key];
    assignRetained(slot, program);
}

void ShaderCache::removeProgram(const std::string& key) {
    auto found = programs_.find(key);
    if (found == programs_.end()) {
        return;
    }
    // The pointer is copied first because erase() invalidates the iterator.
    GLProgram* dropped = found->second;
    programs_.erase(found);
    dropped->release();
}

void ShaderCache::contextLost() {
    GLProgram::clearCurrentProgram();
    for (auto& entry : programs_) {
        entry.second->contextLost();
    }
}

}  // namespace engine
