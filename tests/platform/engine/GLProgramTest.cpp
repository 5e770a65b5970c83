/*
 * Exercises shader programs from source to link to uniform values, and the cache that keeps them
 * by name. Values set on a linked program are read back through the fixture's helper, and bad
 * calls are recognised by their log lines. The context-loss test follows one program of the cache
 * and one of the game's own: the cache rebuilds the first, while the second stays unlinked until
 * it is built and coloured again. Programs are reference counted and start out in the autorelease
 * pool, so the cache's reference is what keeps them alive once the pool is cleared.
 */
#include "engine/GLProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ShaderCache.h"
#include "support/TestEnvironment.h"

using engine::GLProgram;
using engine::ShaderCache;

namespace {

// Paints the uniform colour scaled by the texture's alpha, ignoring the texture's own colours. The
// spelling silhoutte_color is part of the interface: the tests look the uniform up by exactly this
// name.
const char* kSilhouette =
    "#ifdef GL_ES\nprecision lowp float;\n#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform lowp vec4 silhoutte_color;\n"
    "void main() {\n"
    "    gl_FragColor = silhoutte_color * texture2D(u_texture, v_texCoord).a;\n"
    "}\n";

class GLProgramTest : public zozi_test::GameTest {
  protected:
    void TearDown() override {
        // The pool and the cache each hold references to programs; both are let go here so that
        // none carries over into the next test.
        engine::AutoreleasePool::current().clear();
        ShaderCache::destroyInstance();
        GameTest::TearDown();
    }

    // Builds the program the way the game builds its silhouette programs.
    static void build(GLProgram* program) {
        // Starts from a clean program, since the context-loss test runs this a second time on an
        // object that was linked before.
        program->reset();
        ASSERT_TRUE(program->initWithByteArrays(GLProgram::kPositionTextureColorVert, kSilhouette));
        // Attribute bindings have to come before link(), because GL applies them at the next link
        // and not to a program already linked.
        program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::kVertexAttribPosition);
        program->addAttribute(GLProgram::kAttributeNameColor, GLProgram::kVertexAttribColor);
        program->addAttribute(GLProgram::kAttributeNameTexCoord, GLProgram::kVertexAttribTexCoords);
        ASSERT_TRUE(program->link());
        // Locations exist only once the program is linked, so they are collected last.
        program->updateUniforms();
    }

    // Gives the recorded value as floats, whatever the uniform's type. The vector stays empty when
    // nothing has been recorded, which the context-loss test uses to tell "never set" from "set to
    // zero".
    static std::vector<float> value(const GLProgram* program, const std::string& name) {
        std::vector<float> out;
        program->getUniformValue(name, &out);
        return out;
    }
};

}  // namespace

TEST_F(GLProgramTest, UniformsByNameRecordTheirValues) {
    GLProgram* program = GLProgram::create();
    build(program);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
    int color = program->getUniformLocationForName("silhoutte_color");
    ASSERT_GE(color, 0);
    EXPECT_GE(program->getUniformLocationForName("u_MVPMatrix"), 0);
    // v_texCoord is a varying, not a uniform, so the lookup answers -1.
    EXPECT_EQ(program->getUniformLocationForName("v_texCoord"), -1);
    EXPECT_EQ(value(program, "u_texture"), std::vector<float>{0.0f});  // standard uniform

    program->use();
    EXPECT_EQ(GLProgram::currentProgram(), program->getProgram());
    program->setUniformLocationWith4f(color, 1, 0.5f, 0, 1);
    EXPECT_EQ(value(program, "silhoutte_color"), (std::vector<float>{1, 0.5f, 0, 1}));

    zozi_test::LogCapture log;
    program->setUniformLocationWith4f(-1, 2, 2, 2, 2);  // GL ignores -1 silently
    EXPECT_TRUE(log.lines().empty());
    program->setUniformLocationWith1f(99, 2);
    EXPECT_TRUE(log.contains("no uniform at location 99"));
    // Neither the ignored nor the unknown location may have touched the value set before.
    EXPECT_EQ(value(program, "silhoutte_color"), (std::vector<float>{1, 0.5f, 0, 1}));
}

TEST_F(GLProgramTest, LinkingNeedsBothSourcesWithAMain) {
    zozi_test::LogCapture log;
    GLProgram* program = GLProgram::create();
    EXPECT_FALSE(program->initWithByteArrays(nullptr, kSilhouette));
    EXPECT_FALSE(program->link());
    // Initialising accepts a source without main(); the refusal comes at link().
    EXPECT_TRUE(program->initWithByteArrays(GLProgram::kPositionTextureColorVert,
                                            "uniform vec4 c; void domain() {}"));
    EXPECT_FALSE(program->link());
    EXPECT_TRUE(log.contains("no main()"));
    EXPECT_FALSE(program->isLinked());
    program->setUniformLocationWith1i(0, 1);
    EXPECT_TRUE(log.contains("not linked"));
    // An empty fragment source yields no program at all, so callers must be ready for a null
    // pointer.
    EXPECT_EQ(GLProgram::createWithByteArrays("void main(){}", ""), nullptr);

    zozi_test::writeFile(assets_ + "/HomeScreen/SimpleSilhoutte.fsh", kSilhouette);
    zozi_test::writeFile(assets_ + "/HomeScreen/v.vsh", GLProgram::kPositionTextureColorVert);
    // The object that failed to link above is initialised again, this time from files, and links
    // normally.
    EXPECT_TRUE(program->initWithFilenames("HomeScreen/v.vsh", "HomeScreen/SimpleSilhoutte.fsh"));
    EXPECT_TRUE(program->link());
    EXPECT_GE(program->getUniformLocationForName("silhoutte_color"), 0);
    EXPECT_FALSE(program->initWithFilenames("HomeScreen/none.vsh", "HomeScreen/v.vsh"));
}

TEST_F(GLProgramTest, LosingTheContextResetsUniformsUntilTheOwnerRebuilds) {
    ShaderCache* cache = ShaderCache::getInstance();
    GLProgram* standard = cache->getProgram(ShaderCache::kPositionTextureColor);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->isLinked());

    GLProgram* white = GLProgram::create();
    build(white);
    cache->addProgram(white, "WHITE_SILHOUTTE");
    white->setUniformLocationWith4f(white->getUniformLocationForName("silhoutte_color"), 1, 1, 1,
                                    1);
    // Remembers the GL name, to show later that the rebuild produced a new one.
    unsigned int before = white->getProgram();

    // Losing the context drops the GL side of both programs; the reload then rebuilds those the
    // cache made itself. They are rebuilt in place, so pointers such as standard remain valid.
    cache->contextLost();
    cache->reloadDefaultShaders();
    EXPECT_TRUE(standard->isLinked());
    EXPECT_EQ(cache->getProgram(ShaderCache::kPositionTextureColor), standard);
    EXPECT_EQ(value(standard, "u_texture"), std::vector<float>{0.0f});
    // The game's program is still the cached object, but its GL side and its colour are gone.
    ASSERT_EQ(cache->getProgram("WHITE_SILHOUTTE"), white);
    EXPECT_FALSE(white->isLinked());
    EXPECT_TRUE(value(white, "silhoutte_color").empty());
    EXPECT_EQ(GLProgram::currentProgram(), 0u);

    build(white);  // what the game does on APP_FOREGROUND
    // Linking again does not bring the colour back; whoever rebuilds a program must also set its
    // uniforms again.
    EXPECT_TRUE(value(white, "silhoutte_color").empty());
    EXPECT_NE(white->getProgram(), before);
    white->setUniformLocationWith4f(white->getUniformLocationForName("silhoutte_color"), 1, 1, 1,
                                    1);
    EXPECT_EQ(value(white, "silhoutte_color"), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(GLProgramTest, TheCacheHoldsItsPrograms) {
    ShaderCache* cache = ShaderCache::getInstance();
    GLProgram* program = GLProgram::create();
    cache->addProgram(program, "BLACK_SILHOUTTE");
    engine::AutoreleasePool::current().clear();
    // The pool has given up its reference, so the one left is the cache's.
    EXPECT_EQ(program->getReferenceCount(), 1u);
    // With a single reference left, releasing the old entry before retaining the new one would
    // destroy the program being added.
    cache->addProgram(program, "BLACK_SILHOUTTE");  // the same program again stays alive
    EXPECT_EQ(cache->getProgram("BLACK_SILHOUTTE"), program);
    EXPECT_EQ(program->getReferenceCount(), 1u);
    // This drops the last reference, so program must not be used from here on; the checks look up
    // names alone.
    cache->removeProgram("BLACK_SILHOUTTE");
    EXPECT_EQ(cache->getProgram("BLACK_SILHOUTTE"), nullptr);
    EXPECT_EQ(cache->getProgram("nothing"), nullptr);
}
