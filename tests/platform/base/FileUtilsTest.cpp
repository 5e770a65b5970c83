#include "base/FileUtils.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

using engine::FileUtils;

class FileUtilsTest : public zozi_test::GameTest {};

TEST_F(FileUtilsTest, ReadsAndWritesWholeFilesInBinary) {
    std::string path = writable_ + "/inventory.dat";
    std::string data("a\0b\r\nc", 6);
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, data));
    std::string back;
    ASSERT_TRUE(FileUtils::readFile(path, &back));
    EXPECT_EQ(back, data);
    EXPECT_FALSE(FileUtils::isFileExist(path + ".tmp"));
    EXPECT_FALSE(FileUtils::readFile(writable_ + "/missing", &back));
    EXPECT_TRUE(back.empty());
}

TEST_F(FileUtilsTest, AssetPathsAreRelativeToTheAssetDirectory) {
    EXPECT_EQ(FileUtils::fullPathForFilename("HomeScreen/a.png"), assets_ + "/HomeScreen/a.png");
    EXPECT_EQ(FileUtils::fullPathForFilename("/abs/x"), "/abs/x");
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFile) {
    using Fault = FileUtils::WriteFault;
    std::string path = writable_ + "/analytics.dat";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "old contents"));
    for (Fault fault : {Fault::Open, Fault::ShortWrite, Fault::Fsync, Fault::Rename}) {
        zozi_test::LogCapture logs;
        FileUtils::setWriteFaultForTesting(fault);
        EXPECT_FALSE(FileUtils::writeFileAtomically(path, "new contents that are longer"));
        FileUtils::setWriteFaultForTesting(Fault::None);
        EXPECT_EQ(zozi_test::readFile(path), "old contents") << static_cast<int>(fault);
        EXPECT_FALSE(FileUtils::isFileExist(path + ".tmp"));
        EXPECT_FALSE(logs.lines().empty());
    }
}

TEST_F(FileUtilsTest, WriteIntoAMissingDirectoryFails) {
    zozi_test::LogCapture logs;
    EXPECT_FALSE(FileUtils::writeFileAtomically(writable_ + "/no/such/dir/x", "data"));
    EXPECT_TRUE(logs.contains("Could not open file: "));
}
