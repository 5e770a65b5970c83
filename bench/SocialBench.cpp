// One batch of the friend picker's rows: 25 rows (50 friends) read from the row file's bytes in
// memory, each filled with two names, set to the select-all state and given two downloaded
// pictures, as the picker does when the player drags to the end of its list. And the whole help
// picker opening over 120 friends: its file, the gift cache, its first batch placed in the list.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <cstdlib>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "bridge/Quorix.h"
#include "ccb/NodeLoaderLibrary.h"
#include "ccb/SceneReader.h"
#include "data/GameConfig.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Texture2D.h"
#include "social/FriendElements.h"
#include "social/FriendsMFS.h"

namespace {

// Registers two benchmarks that prepare their input once, outside the timed loop, and then build
// the same user interface again in each iteration. Nodes are dropped by clearing the autorelease
// pool inside that loop, so the reported time covers teardown as well as construction. The row
// benchmark parses bytes held in memory, while the picker benchmark takes its friends from the
// static list Quorix::inAppFbFriends, which has to be filled before the picker is created.
constexpr int kRowsPerBatch = 25;

void BM_FriendRowBatch(benchmark::State& state) {
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    std::string bytes;
    if (!engine::FileUtils::readFile(
            engine::FileUtils::fullPathForFilename("DialogBoxes/InviteNode.ccbi"), &bytes)) {
        state.SkipWithError("no row file");
        return;
    }
    engine::Image* image = engine::Image::create();
    // Four bytes for each pixel: 100 * 100 * 4 = 40,000 bytes, all of them 180.
    image->initWithRawData(std::vector<uint8_t>(100 * 100 * 4, 180), 100, 100);
    engine::Texture2D* picture = engine::Texture2D::createWithImage(image);
    // Held across iterations, because the pool is cleared at the end of each one while the same
    // picture serves every row; the release after the loop balances this.
    picture->retain();
    for (auto _ : state) {
        engine::Layer* container = engine::Layer::create();
        for (int i = 0; i < kRowsPerBatch; ++i) {
            // A new library and reader for each row, so loader registration and parsing are paid
            // 25 times in a batch.
            engine::ccb::NodeLoaderLibrary* library = engine::ccb::NodeLoaderLibrary::library();
            library->registerNodeLoader("FriendElements", FriendElementsLoader::loader());
            engine::ccb::SceneReader reader(library);
            auto* row = dynamic_cast<FriendElements*>(reader.readNodeGraphFromText(bytes, "row"));
            if (row == nullptr) {
                state.SkipWithError("the row file did not read");
                break;
            }
            row->setUserObject(nullptr);
            row->setCellInfo(0, engine::Color3B(255, 0, 0), "Alexander");
            row->setCellInfo(1, engine::Color3B(255, 255, 0), "Beatrice");
            container->addChild(row);
            row->rowIndex = i;
            row->unmarkAll(true);
            row->setImageTexture(0, picture);
            row->setImageTexture(1, picture);
        }
        benchmark::DoNotOptimize(container->getChildrenCount());
        engine::AutoreleasePool::current().clear();
    }
    picture->release();
    // Counts rows, not batches: 40 iterations give 1000 items, so the reported rate is rows per
    // second.
    state.SetItemsProcessed(state.iterations() * kRowsPerBatch);
}
BENCHMARK(BM_FriendRowBatch)->Unit(benchmark::kMillisecond);

void BM_HelpPickerOpening(benchmark::State& state) {
    char pattern[] = "/tmp/zozi-bench-picker-XXXXXX";
    // mkdtemp writes the final name into pattern itself, which is why that is a local array and
    // not a pointer to a literal; on failure it returns null and /tmp is used.
    const char* dir = mkdtemp(pattern);
    std::string writable = dir != nullptr ? dir : "/tmp";
    engine::FileUtils::setWritablePath(writable);
    engine::FileUtils::setAssetPath(ZOZI_ASSET_DIR_FOR_BENCH);
    engine::setLogSink([](const std::string&) {});
    std::string config;
    engine::FileUtils::readFile(std::string(ZOZI_ASSET_DIR_FOR_BENCH) + "/GameConfig.json",
                                &config);
    engine::FileUtils::writeFileAtomically(writable + "/GameConfig.json", config);
    engine::Director::getInstance()->setFrameSize(engine::Size(320, 480));
    GameConfig::initialize();
    Quorix::inAppFbFriends.clear();
    // Gives "Friend0" with nid "1000" up to "Friend119" with nid "1119", so no two friends share
    // an id.
    for (int i = 0; i < 120; ++i) {
        friendInAppPerson person;
        person.fname = "Friend" + std::to_string(i);
        person.nid = std::to_string(1000 + i);
        Quorix::inAppFbFriends.push_back(person);
    }
    for (auto _ : state) {
        FriendsMFS* picker = FriendsMFS::createGiftPopUp();
        // 25 rows of two friends show 50 of the 120, so a picker that loaded nothing, or
        // everything at once, fails here instead of yielding a misleading time.
        if (picker == nullptr || picker->rows.size() != 25) {
            state.SkipWithError("no picker with its first batch");
            break;
        }
        engine::AutoreleasePool::current().clear();
    }
    Quorix::inAppFbFriends.clear();
}
BENCHMARK(BM_HelpPickerOpening)->Unit(benchmark::kMillisecond);

}  // namespace
