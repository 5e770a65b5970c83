/*
 * Builds GL programs from engine shader programs and feeds them their uniforms. programFor finds
 * or builds the entry for a handle, and use then binds that entry and uploads what changed.
 * Handles that did not build are kept in failed_, and current_ mirrors the program bound in GL so
 * that repeated binds are skipped, which holds only while programs are bound through use. Apart
 * from forget, the work needs the GL context current.
 */
#include "render/GpuPrograms.h"

#include <vector>

#include "base/Log.h"
#include "engine/GLProgram.h"

namespace render {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating null in the length, so 1 means an empty log.
    if (length <= 1) {
        return "(no log)";
    }
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string out(text.data());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

// Returns 0 on failure with the reason in error and the shader already deleted, so the caller has
// nothing to free for it.
GLuint compile(GLenum kind, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GpuPrograms::build(const engine::GLProgram& program, Linked* linked) {
    std::string error;
    GLuint vertex = compile(GL_VERTEX_SHADER, program.getVertexSource(), &error);
    if (vertex == 0) {
        engine::log("Renderer: the vertex shader does not compile: %s", error.c_str());
        return false;
    }
    GLuint fragment = compile(GL_FRAGMENT_SHADER, program.getFragmentSource(), &error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        engine::log("Renderer: the fragment shader does not compile: %s", error.c_str());
        return false;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    // Attribute locations take effect only at link time, so they must be bound before
    // glLinkProgram.
    for (const auto& attribute : program.getAttributes()) {
        glBindAttribLocation(id, static_cast<GLuint>(attribute.second), attribute.first.c_str());
    }
    glLinkProgram(id);
    // GL only marks an attached shader for deletion and frees it with the program, so deleting
    // here covers both a good and a failed link.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        engine::log("Renderer: the shader program does not link: %s", infoLog(id, true).c_str());
        glDeleteProgram(id);
        return false;
    }
    // Written only on success. A uniform the shader does not use gets location -1, which use
    // skips.
    linked->id = id;
    linked->mvp = glGetUniformLocation(id, engine::GLProgram::kUniformMVPMatrix);
    linked->sampler = glGetUniformLocation(id, engine::GLProgram::kUniformSampler);
    return true;
}

GpuPrograms::Linked* GpuPrograms::programFor(const engine::GLProgram& program) {
    const unsigned int handle = program.getProgram();
    // A handle that failed once is not compiled or logged again each time it is drawn; release
    // clears the mark.
    if (!program.isLinked() || handle == 0 || failed_.count(handle) != 0) {
        return nullptr;
    }
    auto found = programs_.find(handle);
    if (found != programs_.end()) {
        return &found->second;
    }
    Linked linked;
    if (!build(program, &linked)) {
        failed_.insert(handle);
        return nullptr;
    }
    return &(programs_[handle] = linked);
}

void GpuPrograms::use(const engine::GLProgram& program, Linked* linkedProgram, const float* mvp) {
    Linked& linked = *linkedProgram;
    if (current_ != linked.id) {
        glUseProgram(linked.id);
        current_ = linked.id;
    }
    if (linked.mvp >= 0) {
        glUniformMatrix4fv(linked.mvp, 1, GL_FALSE, mvp);
    }
    if (linked.sampler >= 0) {
        glUniform1i(linked.sampler, 0);
    }
    // GL keeps uniform values per program, so they stay valid across binds and need uploading only
    // when the revision moves. The matrix and sampler above are set on every call.
    if (linked.appliedRevision == program.getUniformRevision()) {
        return;
    }
    linked.appliedRevision = program.getUniformRevision();
    using Kind = engine::GLProgram::UniformKind;
    for (const auto& entry : program.recordedUniforms()) {
        // Already set above; a recorded value would overwrite the matrix passed in for this draw.
        if (entry.first == engine::GLProgram::kUniformMVPMatrix ||
            entry.first == engine::GLProgram::kUniformSampler) {
            continue;
        }
        auto cached = linked.uniforms.find(entry.first);
        // A location of -1 is cached as well, so a name the shader lacks is looked up only once.
        GLint location = cached != linked.uniforms.end()
                             ? cached->second
                             : (linked.uniforms[entry.first] =
                                    glGetUniformLocation(linked.id, entry.first.c_str()));
        const std::vector<float>& v = entry.second.values;
        const GLsizei count = static_cast<GLsizei>(entry.second.count);
        if (location < 0 || v.empty()) {
            continue;
        }
        // Missing parts of a two- or three-part value become 0, while four-part, array and matrix
        // values are skipped when too short, since GL would read past the end. A Float4v with
        // count 2 needs 8 floats.
        switch (entry.second.kind) {
            case Kind::Int1:
                glUniform1i(location, static_cast<GLint>(v[0]));
                break;
            case Kind::Float1:
                glUniform1f(location, v[0]);
                break;
            case Kind::Float2:
                glUniform2f(location, v[0], v.size() > 1 ? v[1] : 0.0f);
                break;
            case Kind::Float3:
                glUniform3f(location, v[0], v.size() > 1 ? v[1] : 0.0f, v.size() > 2 ? v[2] : 0.0f);
                break;
            case Kind::Float4:
                if (v.size() >= 4) {
                    glUniform4f(location, v[0], v[1], v[2], v[3]);
                }
                break;
            case Kind::Float4v:
                if (v.size() >= 4u * static_cast<size_t>(count)) {
                    glUniform4fv(location, count, v.data());
                }
                break;
            case Kind::Matrix4fv:
                if (v.size() >= 16u * static_cast<size_t>(count)) {
                    glUniformMatrix4fv(location, count, GL_FALSE, v.data());
                }
                break;
        }
    }
}

void GpuPrograms::release(unsigned int handle) {
    failed_.erase(handle);
    auto found = programs_.find(handle);
    if (found == programs_.end()) {
        return;
    }
    // GL may give a deleted id to a new program; if current_ still held it, use would take that
    // program for bound and skip glUseProgram.
    if (current_ == found->second.id) {
        current_ = 0;
    }
    glDeleteProgram(found->second.id);
    programs_.erase(found);
}

// Makes no GL calls, so it suits a lost context, whose ids mean nothing any more. Clearing failed_
// gives each program another try.
void GpuPrograms::forget() {
    programs_.clear();
    failed_.clear();
    current_ = 0;
}

// Deletes the programs in GL before forgetting them, so it must run while the context that made
// them is current.
void GpuPrograms::destroy() {
    for (auto& entry : programs_) {
        glDeleteProgram(entry.second.id);
    }
    forget();
}

}  // namespace render
