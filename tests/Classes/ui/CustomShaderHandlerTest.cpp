/*
 * Checks the two silhouette programs that CustomShaderHandler keeps in the engine's shader cache,
 * and how UiUtils::makeAsSilhoutte gives one of them to a node. The handler builds the programs
 * when it is first asked for and listens for the app's return to the foreground, so that they and
 * their colours come back after a lost GL context. The tests read the programs and their colour
 * uniform straight from the cache. Since handler and cache are shared by the whole process, each
 * test has to leave both empty.
 */
#include "ui/CustomShaderHandler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "engine/Application.h"
#include "engine/GLProgram.h"
#include "engine/Node.h"
#include "engine/ShaderCache.h"
#include "support/EngineFixture.h"
#include "ui/UiUtils.h"

namespace {

class CustomShaderHandlerTest : public zozi_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The shipped shader, so that the test also checks that it declares the colour.
        zozi_test::writeFile(assets_ + "/" + CustomShaderHandler::kFragmentShader,
                             zozi_test::readFile(std::string(ZOZI_SOURCE_ASSETS) + "/" +
                                                 CustomShaderHandler::kFragmentShader));
    }
    // The handler goes first and stops listening, then the cache with the programs it built, so
    // the next test builds its own.
    void TearDown() override {
        CustomShaderHandler::purgeCustomShaderHandler();
        engine::ShaderCache::destroyInstance();
        EngineTest::TearDown();
    }

    static engine::GLProgram* program(const char* key) {
        return engine::ShaderCache::getInstance()->getProgram(key);
    }
    // The program must be in the cache, as its pointer is not checked here. The result holds red,
    // green, blue and alpha as floats.
    static std::vector<float> color(const char* key) {
        std::vector<float> out;
        program(key)->getUniformValue(CustomShaderHandler::kColorUniform, &out);
        return out;
    }
    // The app goes to the background and comes back with a new GL context, through the calls
    // the platform makes on the application.
    void loseAndRestoreContext() {
        // The order is that of a real return: the new context is there before the foreground
        // notice on which the handler sets up its programs.
        app_.enterBackground();
        app_.contextRecreated();
        app_.enterForeground();
    }

    // Fills in the callbacks an application has to supply, with nothing to do; the tests need only
    // the base class's own handling.
    struct App : engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app_;
};

using Floats = std::vector<float>;

TEST_F(CustomShaderHandlerTest, BuildsBothProgramsOnceFromTheShaderFile) {
    CustomShaderHandler* handler = CustomShaderHandler::sharedCustomShaderHandler();
    EXPECT_EQ(CustomShaderHandler::pShaderHandler, handler);
    EXPECT_EQ(CustomShaderHandler::sharedCustomShaderHandler(), handler);
    for (const char* key :
         {CustomShaderHandler::kWhiteSilhouette, CustomShaderHandler::kBlackSilhouette}) {
        ASSERT_NE(program(key), nullptr) << key;
        EXPECT_TRUE(program(key)->isLinked()) << key;
        // The name is spelled as in the shipped shader. A location of 0 or more means that the
        // linked program really has this uniform.
        EXPECT_GE(program(key)->getUniformLocationForName("silhoutte_color"), 0) << key;
        EXPECT_EQ(program(key)->getAttribLocation("a_color"), 1) << key;
        EXPECT_EQ(program(key)->getVertexSource(), engine::GLProgram::kPositionTextureColorVert);
    }
    EXPECT_NE(program(CustomShaderHandler::kWhiteSilhouette),
              program(CustomShaderHandler::kBlackSilhouette));

    // A second handler over a cache that already holds the programs keeps them.
    engine::GLProgram* white = program(CustomShaderHandler::kWhiteSilhouette);
    // Purging removes the handler and its observer but leaves the programs in the cache, which the
    // pointer comparison below relies on.
    CustomShaderHandler::purgeCustomShaderHandler();
    EXPECT_EQ(CustomShaderHandler::pShaderHandler, nullptr);
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount(engine::APP_FOREGROUND), 0u);
    CustomShaderHandler::sharedCustomShaderHandler();
    EXPECT_EQ(program(CustomShaderHandler::kWhiteSilhouette), white);
    // Exactly one: a leftover observer from the first handler would make it two.
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount(engine::APP_FOREGROUND), 1u);
}

TEST_F(CustomShaderHandlerTest, SilhouettesPickTheirProgramByExactWhite) {
    engine::Node* node = engine::Node::create();
    // Without the handler there are no programs, and nothing changes.
    UiUtils::makeAsSilhoutte(node, engine::Color3B(255, 255, 255));
    EXPECT_EQ(node->getShaderProgram(), nullptr);

    CustomShaderHandler::sharedCustomShaderHandler();
    zozi_test::LogCapture log;
    UiUtils::makeAsSilhoutte(node, engine::Color3B(255, 255, 255));
    EXPECT_EQ(node->getShaderProgram(), program(CustomShaderHandler::kWhiteSilhouette));
    // Giving the node its program also makes that program the current one in GL.
    EXPECT_EQ(engine::GLProgram::currentProgram(), node->getShaderProgram()->getProgram());
    EXPECT_EQ(color(CustomShaderHandler::kWhiteSilhouette), Floats({1, 1, 1, 1}));
    EXPECT_TRUE(log.contains("+UiUtils::makeAsSilhoutte"));
    EXPECT_TRUE(log.contains("-UiUtils::makeAsSilhoutte"));

    // One step short of white in one channel is already enough for black. The colour passed in
    // only selects a program and is never mixed into the silhouette.
    UiUtils::makeAsSilhoutte(node, engine::Color3B(255, 255, 254));
    EXPECT_EQ(node->getShaderProgram(), program(CustomShaderHandler::kBlackSilhouette));
    EXPECT_EQ(color(CustomShaderHandler::kBlackSilhouette), Floats({0, 0, 0, 1}));
}

TEST_F(CustomShaderHandlerTest, ColoursSurviveALostContext) {
    CustomShaderHandler::sharedCustomShaderHandler();
    engine::Node* whiteNode = engine::Node::create();
    engine::Node* blackNode = engine::Node::create();
    UiUtils::makeAsSilhoutte(whiteNode, engine::Color3B(255, 255, 255));
    UiUtils::makeAsSilhoutte(blackNode, engine::Color3B(0, 0, 0));
    // Kept to show that the reload reuses the same object; nodes hold this pointer and would
    // otherwise be left with an old program.
    engine::GLProgram* white = whiteNode->getShaderProgram();

    loseAndRestoreContext();
    // Rebuilt in place: the nodes keep their programs, linked again, with their colours.
    EXPECT_EQ(program(CustomShaderHandler::kWhiteSilhouette), white);
    EXPECT_TRUE(white->isLinked());
    EXPECT_EQ(color(CustomShaderHandler::kWhiteSilhouette), Floats({1, 1, 1, 1}));
    EXPECT_EQ(color(CustomShaderHandler::kBlackSilhouette), Floats({0, 0, 0, 1}));

    // A program dropped from the cache comes back on the next reload.
    engine::ShaderCache::getInstance()->removeProgram(CustomShaderHandler::kBlackSilhouette);
    // The black program is now missing from the cache, so this reload has to create it and set its
    // colour, not just link it again.
    loseAndRestoreContext();
    ASSERT_NE(program(CustomShaderHandler::kBlackSilhouette), nullptr);
    EXPECT_EQ(color(CustomShaderHandler::kBlackSilhouette), Floats({0, 0, 0, 1}));
}

TEST_F(CustomShaderHandlerTest, WithoutTheShaderFileANodeKeepsItsOwnProgram) {
    // Removed before the handler exists, because the handler reads the file when it is created.
    std::remove((assets_ + "/" + CustomShaderHandler::kFragmentShader).c_str());
    zozi_test::LogCapture log;
    CustomShaderHandler::sharedCustomShaderHandler();
    ASSERT_NE(program(CustomShaderHandler::kWhiteSilhouette), nullptr);
    // The program is in the cache but not linked, so finding it there is not enough to know that
    // it can be used.
    EXPECT_FALSE(program(CustomShaderHandler::kWhiteSilhouette)->isLinked());
    EXPECT_TRUE(log.contains("cannot read"));
    engine::Node* node = engine::Node::create();
    engine::GLProgram* own = program(engine::ShaderCache::kPositionTextureColor);
    ASSERT_NE(own, nullptr);
    node->setShaderProgram(own);
    // One pass for each program, so both refusals are covered and the message is expected twice.
    for (const engine::Color3B& colour :
         {engine::Color3B(255, 255, 255), engine::Color3B(0, 0, 0)}) {
        UiUtils::makeAsSilhoutte(node, colour);
        EXPECT_EQ(node->getShaderProgram(), own);
    }
    EXPECT_EQ(log.count("the silhouette program is not built; the node keeps its own program"), 2u);
}

}  // namespace
