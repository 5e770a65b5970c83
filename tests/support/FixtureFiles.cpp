/*
 * Builds paths to the test files and copies one of them into a directory the test names.
 */
#include "support/FixtureFiles.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace zozi_test {

std::string fixturePath(const std::string& name) {
    return std::string(ZOZI_TEST_FIXTURES) + "/" + name;
}

std::string copyFixture(const std::string& name, const std::string& directory,
                        const std::string& asName) {
    std::string source = fixturePath(name);
    std::string data = readFile(source);
    // An empty fixture counts as missing too; the failure is recorded but the copy goes on.
    EXPECT_FALSE(data.empty()) << "missing fixture " << source;
    std::string base = asName;
    if (base.empty()) {
        size_t slash = name.rfind('/');
        // Drops the folders, so "engine/sheet.plist" lands as "sheet.plist" directly in the
        // directory.
        base = slash == std::string::npos ? name : name.substr(slash + 1);
    }
    std::string target = directory + "/" + base;
    writeFile(target, data);
    return target;
}

std::string dejaVuSansPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace zozi_test
