/*
 * Keeps shader sources, attribute bindings and uniform values in ordinary memory and makes no GL
 * call itself. Sources go in first, link() scans their text and numbers the uniforms found, and
 * after that the setters store values through setUniform() under those numbers. recordedUniforms()
 * joins the two maps again, giving values by name. Handles come from a file-wide counter, and a
 * second file-wide variable holds the handle in use. Giving up a handle also clears it as the
 * current one and tells the render backend, if there is one.
 */
#include "engine/GLProgram.h"

#include <cctype>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/RenderBackend.h"

namespace engine {
namespace {

// Counting starts at 1 because 0 stands for "no program" in program_ and gCurrentProgram. A relink
// takes a fresh number, so anything kept under the old handle does not match the new link.
unsigned int gNextProgram = 1;
unsigned int gCurrentProgram = 0;

bool isIdentifierChar(char c) {
    // The cast is needed because isalnum is undefined for a negative char, which a non-ASCII byte
    // in a shader comment can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The next identifier at or after *pos (skipping spaces); "" at a non-identifier character.
std::string nextWord(const std::string& s, size_t* pos) {
    // *pos ends just past the word, so calls in a row walk through "mat4 u_MVPMatrix" one word at
    // a time.
    size_t p = *pos;
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])) != 0) {
        ++p;
    }
    size_t start = p;
    while (p < s.size() && isIdentifierChar(s[p])) {
        ++p;
    }
    *pos = p;
    return s.substr(start, p - start);
}

// The names of the uniforms a source declares, in order.
std::vector<std::string> declaredUniforms(const std::string& source) {
    std::vector<std::string> names;
    size_t pos = 0;
    // A text search, not a parser: "uniform mediump vec4 u_tint;" skips the precision, takes
    // "vec4" as the type and records "u_tint". An array's name ends at its bracket, as '[' is no
    // identifier character.
    while ((pos = source.find("uniform", pos)) != std::string::npos) {
        bool wordStart = pos == 0 || !isIdentifierChar(source[pos - 1]);
        // Moves past the seven letters before any continue, so the next search cannot find the
        // same spot again.
        pos += 7;
        // Both neighbours are checked, so neither "myuniform" nor "uniforms" counts as the
        // keyword.
        if (!wordStart || pos >= source.size() || isIdentifierChar(source[pos])) {
            continue;
        }
        std::string word = nextWord(source, &pos);
        if (word == "lowp" || word == "mediump" || word == "highp") {
            word = nextWord(source, &pos);
        }
        std::string name = nextWord(source, &pos);
        if (!word.empty() && !name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

bool hasMain(const std::string& source) {
    // Accepts "main" as a whole word followed by optional whitespace and '('. "main ()" passes;
    // "domain(" fails on the letter before it and "mainImage(" on the letter after it, and the
    // search then goes on.
    size_t pos = source.find("main");
    while (pos != std::string::npos) {
        size_t after = pos + 4;
        while (after < source.size() && std::isspace(static_cast<unsigned char>(source[after]))) {
            ++after;
        }
        if ((pos == 0 || !isIdentifierChar(source[pos - 1])) && after < source.size() &&
            source[after] == '(') {
            return true;
        }
        pos = source.find("main", pos + 4);
    }
    return false;
}

}  // namespace

const char* const GLProgram::kAttributeNamePosition = "a_position";
const char* const GLProgram::kAttributeNameColor = "a_color";
const char* const GLProgram::kAttributeNameTexCoord = "a_texCoord";
const char* const GLProgram::kUniformMVPMatrix = "u_MVPMatrix";
const char* const GLProgram::kUniformSampler = "u_texture";

const char* const GLProgram::kPositionTextureColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "#ifdef GL_ES\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "#endif\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

// The vertex colour multiplies the texel, so a colour of (1, 1, 1, 1) leaves the texture
// unchanged.
const char* const GLProgram::kPositionTextureColorFrag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
    "}\n";

const char* const GLProgram::kPositionColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "}\n";

const char* const GLProgram::kPositionColorFrag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";

// Whoever draws with this shader has to set u_color: link() leaves it without a recorded value and
// updateUniforms() touches the sampler alone.
const char* const GLProgram::kPositionUColorVert =
    "attribute vec4 a_position;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "uniform vec4 u_color;\n"
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = u_color;\n"
    "}\n";

// Both vertex shaders hand over v_fragmentColor, so one fragment source serves the two pairs.
const char* const GLProgram::kPositionUColorFrag = kPositionColorFrag;

GLProgram* GLProgram::create() {
    GLProgram* program = new GLProgram();
    program->autorelease();
    return program;
}

// Failure paths call release() because the object is not in the autorelease pool yet;
// autorelease() comes after the last step that can fail. Doing it earlier would release the same
// reference twice.
GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    GLProgram* program = new GLProgram();
    if (!program->initWithByteArrays(vertexSource, fragmentSource)) {
        program->release();
        return nullptr;
    }
    program->addAttribute(kAttributeNamePosition, kVertexAttribPosition);
    program->addAttribute(kAttributeNameColor, kVertexAttribColor);
    program->addAttribute(kAttributeNameTexCoord, kVertexAttribTexCoords);
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->updateUniforms();
    program->autorelease();
    return program;
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    // Checked before anything changes, so a refused call leaves an already linked program as it
    // was.
    if (vertexSource == nullptr || *vertexSource == '\0' || fragmentSource == nullptr ||
        *fragmentSource == '\0') {
        log("GLProgram: a shader source is missing");
        return false;
    }
    releaseHandle();
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    linked_ = false;
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string vertex;
    std::string fragment;
    if (!FileUtils::readFile(FileUtils::fullPathForFilename(vertexFile), &vertex) ||
        !FileUtils::readFile(FileUtils::fullPathForFilename(fragmentFile), &fragment)) {
        log("GLProgram: cannot read the shader files %s and %s", vertexFile.c_str(),
            fragmentFile.c_str());
        return false;
    }
    // The sources are passed as C strings, so each ends at its first zero byte, and an empty file
    // is refused there as a missing source.
    return initWithByteArrays(vertex.c_str(), fragment.c_str());
}

void GLProgram::addAttribute(const std::string& name, int index) {
    // Negative indices are refused, which keeps -1 free as getAttribLocation()'s answer for an
    // unknown name. Binding a name again replaces its index.
    if (name.empty() || index < 0) {
        log("GLProgram: attribute '%s' at %d refused", name.c_str(), index);
        return;
    }
    attributes_[name] = index;
}

bool GLProgram::link() {
    // The old link is dropped before the checks, so a failed link leaves the program unlinked with
    // no uniforms instead of half old and half new.
    releaseHandle();
    uniformLocations_.clear();
    uniformValues_.clear();
    ++uniformRevision_;
    linked_ = false;
    if (vertexSource_.empty() || fragmentSource_.empty()) {
        log("GLProgram: cannot link a program without both sources");
        return false;
    }
    if (!hasMain(vertexSource_) || !hasMain(fragmentSource_)) {
        log("GLProgram: a shader has no main()");
        return false;
    }
    // Locations run from 0 without gaps, vertex source first. The position-texture-colour pair
    // gives u_MVPMatrix 0 and u_texture 1.
    int next = 0;
    for (const std::string* source : {&vertexSource_, &fragmentSource_}) {
        for (const std::string& name : declaredUniforms(*source)) {
            // A uniform declared in both shaders is one uniform, so it keeps the location from its
            // first appearance.
            if (uniformLocations_.count(name) == 0) {
                uniformLocations_[name] = next++;
            }
        }
    }
    // linked_ and a non-zero program_ go together: they are set here as a pair, and the paths that
    // give up the handle clear both.
    linked_ = true;
    program_ = gNextProgram++;
    return true;
}

void GLProgram::updateUniforms() {
    if (!linked_) {
        log("GLProgram: standard uniforms of an unlinked program");
        return;
    }
    int sampler = getUniformLocationForName(kUniformSampler);
    // Shaders without a texture, such as the position-colour pair, have no sampler and are left
    // alone. The matrix gets no value here.
    if (sampler >= 0) {
        setUniformLocationWith1i(sampler, 0);
    }
}

void GLProgram::use() {
    // A refused call leaves the previously current program in place.
    if (!linked_) {
        log("GLProgram: cannot use a program that is not linked");
        return;
    }
    gCurrentProgram = program_;
}

unsigned int GLProgram::currentProgram() {
    return gCurrentProgram;
}

void GLProgram::clearCurrentProgram() {
    gCurrentProgram = 0;
}

GLProgram::~GLProgram() {
    // Gives the handle back before the object goes, so neither gCurrentProgram nor the backend is
    // left with the handle of a destroyed program.
    contextLost();
}

void GLProgram::reset() {
    contextLost();
    vertexSource_.clear();
    fragmentSource_.clear();
    attributes_.clear();
}

void GLProgram::releaseHandle() {
    // Makes repeated calls harmless: init followed by link() reports the old handle to the backend
    // once.
    if (program_ == 0) {
        return;
    }
    if (gCurrentProgram == program_) {
        gCurrentProgram = 0;
    }
    // The backend may be absent. It gets the number while program_ still holds it, so the field is
    // zeroed afterwards.
    if (RenderBackend* listener = renderBackend()) {
        listener->programReleased(program_);
    }
    program_ = 0;
}

void GLProgram::contextLost() {
    releaseHandle();
    linked_ = false;
    uniformLocations_.clear();
    uniformValues_.clear();
    // The revision moves although values were removed, so a reader comparing revisions notices
    // that its copy is out of date.
    ++uniformRevision_;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    auto found = attributes_.find(name);
    return found == attributes_.end() ? -1 : found->second;
}

int GLProgram::getUniformLocationForName(const std::string& name) const {
    auto found = uniformLocations_.find(name);
    return found == uniformLocations_.end() ? -1 : found->second;
}

void GLProgram::setUniform(int location, UniformKind kind, std::vector<float> values,
                           unsigned int count) {
    // Tested before the linked check, so the -1 from looking up an absent uniform can be passed
    // straight in without a log line.
    if (location == -1) {
        return;
    }
    if (!linked_) {
        log("GLProgram: uniform %d set on a program that is not linked", location);
        return;
    }
    // The map's size serves as the upper bound because link() numbers locations without gaps: with
    // two uniforms, 0 and 1 are valid.
    if (location < 0 || location >= static_cast<int>(uniformLocations_.size())) {
        log("GLProgram: no uniform at location %d", location);
        return;
    }
    UniformValue& value = uniformValues_[location];
    value.kind = kind;
    value.values = std::move(values);
    value.count = count;
    // Counts calls, not differences: recording an equal value moves the revision too.
    ++uniformRevision_;
}

void GLProgram::setUniformLocationWith1i(int location, int i1) {
    // The integer is stored as a float, exact up to 16777216 in size; the kind keeps the fact that
    // it was set as an integer.
    setUniform(location, UniformKind::Int1, {static_cast<float>(i1)});
}

void GLProgram::setUniformLocationWith1f(int location, float f1) {
    setUniform(location, UniformKind::Float1, {f1});
}

void GLProgram::setUniformLocationWith2f(int location, float f1, float f2) {
    setUniform(location, UniformKind::Float2, {f1, f2});
}

void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3) {
    setUniform(location, UniformKind::Float3, {f1, f2, f3});
}

void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4) {
    setUniform(location, UniformKind::Float4, {f1, f2, f3, f4});
}

void GLProgram::setUniformLocationWith4fv(int location, const float* values, unsigned int count) {
    if (values == nullptr) {
        return;
    }
    // count is in vectors of four, so a count of 2 copies 8 floats and the caller's array must
    // hold that many. The copy means the array may go away after the call.
    setUniform(location, UniformKind::Float4v, std::vector<float>(values, values + 4u * count),
               count);
}

void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrix,
                                                unsigned int count) {
    if (matrix == nullptr) {
        return;
    }
    // Sixteen floats a matrix, so a count of 2 reads 32 floats from the caller.
    setUniform(location, UniformKind::Matrix4fv, std::vector<float>(matrix, matrix + 16u * count),
               count);
}

bool GLProgram::getUniformValue(const std::string& name, std::vector<float>* out) const {
    out->clear();
    auto location = uniformLocations_.find(name);
    if (location == uniformLocations_.end()) {
        return false;
    }
    auto value = uniformValues_.find(location->second);
    // Declared but not set since the link: false, like an unknown name.
    if (value == uniformValues_.end()) {
        return false;
    }
    *out = value->second.values;
    return true;
}

std::map<std::string, GLProgram::UniformValue> GLProgram::recordedUniforms() const {
    std::map<std::string, UniformValue> out;
    // Uniforms without a value are left out. The result is a copy, so a later link() or setter
    // does not disturb it.
    for (const auto& entry : uniformLocations_) {
        auto value = uniformValues_.find(entry.second);
        if (value != uniformValues_.end()) {
            out[entry.first] = value->second;
        }
    }
    return out;
}

}  // namespace engine
