/*
 * Exercises whole-file reads, atomic writes and the clean-up of temporary files against a real
 * scratch directory. Most tests that write compare the directory's full list of names afterwards,
 * which shows a leftover temporary file as well as a lost one. Failures are provoked through an
 * injected fault, a missing directory or a size limit, and the captured log must then name the
 * cause.
 */
#include "base/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnvironment.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public zozi_test::GameTest {
  protected:
    // The names in the writable directory.
    std::set<std::string> names() const {
        std::set<std::string> out;
        DIR* listing = opendir(writable_.c_str());
        // When the directory cannot be opened the condition is null at once, so the result is the
        // same empty set as for an empty directory.
        while (dirent* entry = listing != nullptr ? readdir(listing) : nullptr) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                out.insert(name);
            }
        }
        if (listing != nullptr) {
            closedir(listing);
        }
        return out;
    }
};

}  // namespace

TEST_F(FileUtilsTest, ReadsAndWritesWholeFilesInBinary) {
    std::string path = writable_ + "/inventory.dat";
    // The explicit length keeps all 6 bytes; without it the string would end at the zero byte
    // after "a". The "\r\n" would show up any newline translation.
    std::string data("a\0b\r\nc", 6);
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, data));
    std::string back;
    ASSERT_TRUE(FileUtils::readFile(path, &back));
    EXPECT_EQ(back, data);
    EXPECT_EQ(names(), std::set<std::string>{"inventory.dat"});
    // back still holds the data of the read above, so finding it empty shows that a failed read
    // clears it.
    EXPECT_FALSE(FileUtils::readFile(writable_ + "/missing", &back));
    EXPECT_TRUE(back.empty());
}

TEST_F(FileUtilsTest, AssetPathsAreRelativeToTheAssetDirectory) {
    EXPECT_EQ(FileUtils::fullPathForFilename("HomeScreen/a.png"), assets_ + "/HomeScreen/a.png");
    EXPECT_EQ(FileUtils::fullPathForFilename("/abs/x"), "/abs/x");
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileAndLogsTheReason) {
    using Fault = FileUtils::WriteFault;
    struct Case {
        Fault fault;
        const char* reason;
    };
    // The reasons are the C library's own error texts, so their wording can differ on another
    // library.
    const Case cases[] = {
        {Fault::Open, "Permission denied"},
        {Fault::ShortWrite, "No space left on device"},
        {Fault::Fsync, "Input/output error"},
        {Fault::Rename, "Read-only file system"},
    };
    std::string path = writable_ + "/analytics.dat";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "old contents"));
    for (const Case& c : cases) {
        // A new capture for each case, so that a reason logged by an earlier case cannot satisfy
        // this one.
        zozi_test::LogCapture logs;
        FileUtils::setWriteFaultForTesting(c.fault);
        EXPECT_FALSE(FileUtils::writeFileAtomically(path, "new contents that are longer"));
        // The fault is a static setting that outlasts the call, so it is switched off before an
        // expectation is checked or another file written.
        FileUtils::setWriteFaultForTesting(Fault::None);
        EXPECT_EQ(zozi_test::readFile(path), "old contents") << c.reason;
        EXPECT_EQ(names(), std::set<std::string>{"analytics.dat"}) << c.reason;
        EXPECT_TRUE(logs.contains(c.reason)) << c.reason;
    }
    // A fault for one file leaves the others alone.
    FileUtils::setWriteFaultForTesting(Fault::Rename, "/quest.dat");
    EXPECT_TRUE(FileUtils::writeFileAtomically(path, "new"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(writable_ + "/quest.dat", "q"));
    FileUtils::setWriteFaultForTesting(Fault::None);
}

TEST_F(FileUtilsTest, WriteIntoAMissingDirectoryFails) {
    zozi_test::LogCapture logs;
    EXPECT_FALSE(FileUtils::writeFileAtomically(writable_ + "/no/such/dir/x", "data"));
    EXPECT_TRUE(logs.contains("Could not open file: "));
    EXPECT_TRUE(logs.contains("No such file or directory"));
}

TEST_F(FileUtilsTest, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    std::string path = writable_ + "/Stages.json";
    zozi_test::writeFile(path, std::string(1000, 'x'));
    std::string back;
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and fail with 999.
    EXPECT_TRUE(FileUtils::readFile(path, &back, 1000));
    zozi_test::LogCapture logs;
    EXPECT_FALSE(FileUtils::readFile(path, &back, 999));
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(logs.contains("has 1000 bytes"));
    // A 3 GiB file (sparse: it takes no space) is refused at once, not read.
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    // 3 GiB is 3221225472 bytes, more than a signed 32-bit number holds, hence the LL. The read
    // below passes no limit of its own, so the default one has to refuse it.
    ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
    ::close(fd);
    EXPECT_FALSE(FileUtils::readFile(path, &back));
    EXPECT_TRUE(back.empty());
}

TEST_F(FileUtilsTest, SavesOfOneFileFromSeveralThreadsNeverShareATemporaryFile) {
    const std::string path = writable_ + "/inventory.dat";
    constexpr int kThreads = 8;
    constexpr int kWrites = 40;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread fills its data with its own letter, 'a' for 0 up to 'h' for 7, so the
            // bytes tell who wrote them. It also counts failures in its own slot, which needs no
            // lock.
            const std::string data(2159, static_cast<char>('a' + t));
            for (int i = 0; i < kWrites; ++i) {
                failures[t] += FileUtils::writeFileAtomically(path, data) ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        // The counts and the file are read only after every thread has ended.
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << t;
    }
    // Whole: one thread's contents, never a mix or a cut.
    const std::string last = zozi_test::readFile(path);
    ASSERT_EQ(last.size(), 2159u);
    EXPECT_EQ(last, std::string(2159, last[0]));
    EXPECT_EQ(names(), std::set<std::string>{"inventory.dat"});
}

TEST_F(FileUtilsTest, TemporaryFilesOfAKilledSaveAreRemoved) {
    for (const char* name : {"inventory.dat.tmp-4242-7", "savejournal.dat.tmp-1-1",
                             "Stages.json.tmp", "inventory.dat", "notes.tmp-x-1"}) {
        zozi_test::writeFile(writable_ + "/" + name, "x");
    }
    zozi_test::LogCapture logs;
    // Only the two names that end in ".dat.tmp-" and two numbers go. "Stages.json.tmp" has no
    // numbers and "notes.tmp-x-1" has a letter in place of the first.
    EXPECT_EQ(FileUtils::removeStaleTemporaryFiles(writable_), 2);
    // The Java side's own temporary files and everything else stay.
    EXPECT_EQ(names(),
              (std::set<std::string>{"Stages.json.tmp", "inventory.dat", "notes.tmp-x-1"}));
    EXPECT_TRUE(logs.contains("inventory.dat.tmp-4242-7"));
}

TEST_F(FileUtilsTest, AWritableDirectoryThatCannotBeMadeIsReported) {
    // A plain file where a parent directory is needed makes the creation fail whatever rights the
    // test runs with.
    zozi_test::writeFile(writable_ + "/plain-file", "x");
    zozi_test::LogCapture logs;
    EXPECT_FALSE(FileUtils::setWritablePath(writable_ + "/plain-file/saves"));
    EXPECT_TRUE(logs.contains("cannot be created (Not a directory)"));
    EXPECT_TRUE(FileUtils::setWritablePath(writable_));
}
