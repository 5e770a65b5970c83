/*
 * Checks that a RenderTexture accepts begin, drawTree and end and counts the nodes it walks, yet
 * makes no picture: saving returns false, leaves no file behind and logs why.
 */
#include "engine/RenderTexture.h"

#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using engine::RenderTexture;

namespace {
class RenderTextureTest : public zozi_test::EngineTest {};
}  // namespace

TEST_F(RenderTextureTest, SavingReportsThatNoPictureWasMade) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Node::create());
    runScene(scene);
    RenderTexture* target = RenderTexture::create(320, 480);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getContentSize(), engine::Size(320, 480));

    target->begin();
    // The count covers the scene itself and its one child.
    EXPECT_EQ(target->drawTree(scene), 2u);
    target->end();
    std::string path = writable_ + "/score.png";
    zozi_test::LogCapture log;
    EXPECT_FALSE(target->saveToFile(path));
    EXPECT_FALSE(target->hasPicture());
    EXPECT_FALSE(engine::FileUtils::isFileExist(path));
    EXPECT_TRUE(log.contains("RenderTexture: no picture was made"));

    EXPECT_EQ(target->drawTree(scene), 0u);  // outside begin/end
    target->end();
    EXPECT_TRUE(log.contains("end without begin"));
    // A zero side, or one of 100000, gives null instead of an object with that size.
    EXPECT_EQ(RenderTexture::create(0, 480), nullptr);
    EXPECT_EQ(RenderTexture::create(320, 100000), nullptr);
}
