#pragma once
// A shader program: vertex and fragment sources, bound attributes and uniforms by name.
//
// link() checks the sources, finds the uniforms they declare ("uniform [precision] <type>
// <name>;") and gives each a location; values set through the setUniform calls are recorded per
// location, with the kind of call that set them. The renderer compiles the sources into a GL
// program the first time it draws with one (a program that does not compile is logged with the
// driver's log and its nodes draw with the default program) and hands the recorded values to
// GL before each draw; tests read the same record.
//
// Losing the GL context (the app was in the background) loses every program's GL side:
// contextLost() marks the program unlinked and forgets its uniform values, as a recreated GL
// program starts with every uniform at zero. Whoever owns a program then builds it again
// (reset, init, addAttribute, link, updateUniforms) and sets its uniforms again.
//
// The engine's own shaders use the attributes "a_position" (0), "a_color" (1) and
// "a_texCoord" (2), the varyings "v_fragmentColor" and "v_texCoord", and the standard uniforms
// "u_MVPMatrix" (mat4) and "u_texture" (sampler2D).

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class GLProgram : public Ref {
  public:
    enum VertexAttrib {
        kVertexAttribPosition = 0,
        kVertexAttribColor = 1,
        kVertexAttribTexCoords = 2
    };

    static const char* const kAttributeNamePosition;  // "a_position"
    static const char* const kAttributeNameColor;     // "a_color"
    static const char* const kAttributeNameTexCoord;  // "a_texCoord"
    static const char* const kUniformMVPMatrix;       // "u_MVPMatrix"
    static const char* const kUniformSampler;         // "u_texture"

    // The engine's standard position-texture-colour shaders.
    static const char* const kPositionTextureColorVert;
    static const char* const kPositionTextureColorFrag;
    // Position and a vertex colour (coloured layers).
    static const char* const kPositionColorVert;
    static const char* const kPositionColorFrag;
    // Position and one colour uniform "u_color" (draw primitives).
    static const char* const kPositionUColorVert;
    static const char* const kPositionUColorFrag;

    // A new empty program, autoreleased.
    static GLProgram* create();
    // A new program built from the sources (init, the three standard attributes, link, standard
    // uniforms), autoreleased; null (logged) when a step fails.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);

    // Keeps the sources. False (logged) when either is null or empty.
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    // Reads both sources from files (asset-relative or absolute). False (logged) when one
    // cannot be read.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    // Binds an attribute name to an index for the next link.
    void addAttribute(const std::string& name, int index);
    // Links the program: false (logged, unlinked) when a source is missing or has no main().
    // Uniform values recorded before are forgotten; locations are assigned anew.
    bool link();
    // Looks up the standard uniforms (kUniformMVPMatrix, kUniformSampler) and sets the sampler
    // to texture unit 0.
    void updateUniforms();
    // Makes this program the current one (logged and ignored when it is not linked).
    void use();
    // Back to the state of a new program: no sources, attributes, uniforms or GL side.
    void reset();
    // The GL side is gone (context lost): unlinked, no uniform values. Sources and attributes
    // are kept so that the program can be linked again.
    void contextLost();

    bool isLinked() const { return linked_; }
    // A handle unique to each successful link (0 while unlinked).
    unsigned int getProgram() const { return program_; }
    // The handle of the program last made current (0 when none, after a context loss, or when
    // that program was reset or destroyed).
    static unsigned int currentProgram();
    // The GL context is gone: no program is current any more.
    static void clearCurrentProgram();

    ~GLProgram() override;

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    // The index bound to the attribute, or -1.
    int getAttribLocation(const std::string& name) const;
    // The location of a declared uniform, or -1 (not declared, or not linked).
    int getUniformLocationForName(const std::string& name) const;

    // Record values of the uniform at location. Location -1 is ignored (as GL does); any other
    // unknown location, or an unlinked program, is logged and ignored.
    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith4fv(int location, const float* values, unsigned int count);
    void setUniformLocationWithMatrix4fv(int location, const float* matrix, unsigned int count);

    // The values last set for the uniform; false (and *out empty) when none was set since the
    // last link or the name is not a uniform.
    bool getUniformValue(const std::string& name, std::vector<float>* out) const;

    // How a recorded value was set: the GL call the renderer makes for it.
    enum class UniformKind { Int1, Float1, Float2, Float3, Float4, Float4v, Matrix4fv };
    struct UniformValue {
        UniformKind kind = UniformKind::Float1;
        std::vector<float> values;
        unsigned int count = 1;
    };
    // Every uniform with a recorded value, by name.
    std::map<std::string, UniformValue> recordedUniforms() const;
    // Bumped by every recorded value and link, so the renderer hands values to GL only after a
    // change.
    unsigned int getUniformRevision() const { return uniformRevision_; }
    const std::map<std::string, int>& getAttributes() const { return attributes_; }

  private:
    GLProgram() = default;
    void setUniform(int location, UniformKind kind, std::vector<float> values,
                    unsigned int count = 1);
    // The GL side is gone: the renderer may free its program.
    void releaseHandle();

    std::string vertexSource_;
    std::string fragmentSource_;
    std::map<std::string, int> attributes_;
    std::map<std::string, int> uniformLocations_;
    std::map<int, UniformValue> uniformValues_;
    bool linked_ = false;
    unsigned int program_ = 0;
    unsigned int uniformRevision_ = 0;
};

}  // namespace engine
