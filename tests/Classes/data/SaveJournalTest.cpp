/*
 * Checks the journal that lets several save files change as one step. SaveJournal::commit() takes
 * the new image of each file; when a replace fails, the journal file stays behind and the next
 * Inventory::load() finishes the step. An entry carries a digest of the file it was made from, so
 * recovery can tell a file that was saved again since and leave it alone. The last test covers the
 * encoded form by itself.
 */
#include "data/SaveJournal.h"

#include <gtest/gtest.h>

#include "Classes/data/GameDataTest.h"

using zozi_test::GameDataTest;
using zozi_test::LogCapture;
using zozi_test::readFile;
using zozi_test::writeFile;

namespace {

// Helpers for building images and entries and for reading the coins back from disk.
class SaveJournalTest : public GameDataTest {
  protected:
    // Changes the inventory in memory as well as returning its bytes; nothing is written to disk.
    std::string inventoryWithCoins(uint32_t coins) {
        Inventory::setItemCount(Inventory::COINS, coins);
        return Inventory::toBytes();
    }
    // A restart: the inventory is read again, after the journal's recovery.
    uint32_t coinsAfterRestart() {
        // Clears memory first, so the coins returned can come from the file alone.
        Inventory::reset();
        EXPECT_TRUE(Inventory::load());
        return Inventory::getItemCount(Inventory::COINS);
    }
    // Describes the file as it is on disk at the time of the call, so it must be called after that
    // file has its final content; a later change makes the digest differ.
    SaveJournal::Entry entryOverCurrent(const std::string& name, const std::string& image) {
        SaveJournal::Entry e;
        e.name = name;
        e.existed = engine::FileUtils::isFileExist(inWritable(name));
        e.before = SaveJournal::digest(readFile(inWritable(name)));
        e.data = image;
        return e;
    }
};

}  // namespace

// Each case starts with 200 coins and the old quest state, commits 300 coins with the next quest
// while one replace fails, then saves 8300 coins. Recovery must not bring back the 300, whether or
// not the later save went through the journal.
TEST_F(SaveJournalTest, AJournalNeverWritesItsImageOverAFileSavedAfterIt) {
    struct Case {
        const char* failingFile;  // the replace that fails (a full disk)
        bool laterSaveTellsTheJournal;
    };
    const Case cases[] = {
        {"/inventory.dat", true},
        {"/inventory.dat", false},
        {"/quest.dat", true},
        {"/quest.dat", false},
    };
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    const std::string questBefore = std::string("\0\0", 2);
    const std::string questAfter = std::string("\1\0", 2);
    for (const Case& c : cases) {
        Inventory::reset();
        writeFile(inWritable("quest.dat"), questBefore);
        inventoryWithCoins(200);
        ASSERT_TRUE(Inventory::saveToFile(Inventory::filePath().c_str()));
        // A collected reward: 300 coins and the next quest, as one step; one replace fails.
        engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::Rename,
                                                   c.failingFile);
        // Returns true although one replace fails: the step counts as done once the journal holds
        // it, and recovery completes the rest.
        ASSERT_TRUE(SaveJournal::commit(
            {{"inventory.dat", inventoryWithCoins(300)}, {"quest.dat", questAfter}}));
        engine::FileUtils::setWriteFaultForTesting(engine::FileUtils::WriteFault::None);
        ASSERT_TRUE(engine::FileUtils::isFileExist(SaveJournal::journalPath()));
        // Then a purchase: 8,000 coins more, saved at once.
        inventoryWithCoins(8300);
        if (c.laterSaveTellsTheJournal) {
            ASSERT_TRUE(Inventory::save());
        } else {
            ASSERT_TRUE(Inventory::saveToFile(Inventory::filePath().c_str()));
        }
        EXPECT_EQ(coinsAfterRestart(), 8300u) << c.failingFile << c.laterSaveTellsTheJournal;
        // The quest's part of the step is finished all the same.
        EXPECT_EQ(readFile(inWritable("quest.dat")), questAfter) << c.failingFile;
        // Recovery removes the journal, so the next case starts without one.
        EXPECT_FALSE(engine::FileUtils::isFileExist(SaveJournal::journalPath()));
    }
}

// The journals here are properly encoded and their digests match the files, so it is the image or
// the name that gets an entry refused.
TEST_F(SaveJournalTest, OnlyWholeImagesOfRegisteredFilesAreWritten) {
    inventoryWithCoins(200);
    ASSERT_TRUE(Inventory::saveToFile(Inventory::filePath().c_str()));
    struct Case {
        const char* what;
        SaveJournal::Entry entry;
    };
    // Built after the save above, so the inventory entry carries the digest of the file with 200
    // coins.
    const Case cases[] = {
        {"a garbage inventory", entryOverCurrent("inventory.dat", "garbage")},
        {"a file nobody registered", entryOverCurrent("notes.txt", "x")},
        {"a quest state of no task count", entryOverCurrent("quest.dat", "abc")},
    };
    for (const Case& c : cases) {
        writeFile(SaveJournal::journalPath(), SaveJournal::encode({c.entry}));
        LogCapture log;
        EXPECT_EQ(coinsAfterRestart(), 200u) << c.what;
        EXPECT_TRUE(log.contains("is not a whole file; not written")) << c.what;
        EXPECT_FALSE(engine::FileUtils::isFileExist(inWritable("notes.txt")));
        // A journal whose entry was refused is removed as well, not kept for another try.
        EXPECT_FALSE(engine::FileUtils::isFileExist(SaveJournal::journalPath()));
    }
    // A whole image over the file it was made from is written.
    writeFile(SaveJournal::journalPath(),
              SaveJournal::encode({entryOverCurrent("inventory.dat", inventoryWithCoins(500))}));
    // The 500 coins were set in memory and in the journal, never saved, so after the reset they
    // can come from recovery alone.
    EXPECT_EQ(coinsAfterRestart(), 500u);
}

// A journal is accepted whole or not at all: every shorter prefix, an extra byte at the end and
// one flipped bit in any byte must be refused.
TEST_F(SaveJournalTest, RefusesJournalsThatAreNotWhole) {
    SaveJournal::Entry a{"a.dat", true, 77, "123"};
    // The image starts with a zero byte, so the comparison below also shows that data is kept by
    // length and not up to the first zero.
    SaveJournal::Entry b{"b.dat", false, 0, std::string("\0\1", 2)};
    std::string bytes = SaveJournal::encode({a, b});
    std::vector<SaveJournal::Entry> out;
    ASSERT_TRUE(SaveJournal::decode(bytes, &out));
    EXPECT_EQ(out, (std::vector<SaveJournal::Entry>{a, b}));
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(SaveJournal::decode(bytes.substr(0, cut), &out)) << cut;
    }
    EXPECT_FALSE(SaveJournal::decode(bytes + "x", &out));
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        EXPECT_FALSE(SaveJournal::decode(flipped, &out)) << at;
    }
    // encode() writes such names without complaint; it is decode() that refuses a name leading out
    // of the directory, and an empty one.
    EXPECT_FALSE(SaveJournal::decode(SaveJournal::encode({{"../x", true, 0, "1"}}), &out));
    EXPECT_FALSE(SaveJournal::decode(SaveJournal::encode({{"", true, 0, "1"}}), &out));
}
