#pragma once
// The checked-in test files under tests/fixtures (pictures, sprite sheets, particle files) and
// the DejaVu font that the build machine carries.

#include <string>

namespace zozi_test {

// The full path of a checked-in fixture ("engine/sheet.plist").
std::string fixturePath(const std::string& name);
// Copies a fixture to directory/asName (asName "" keeps the file's own name); fails the test
// when it cannot. Returns the destination path.
std::string copyFixture(const std::string& name, const std::string& directory,
                        const std::string& asName = "");
// The DejaVu Sans font of the fonts-dejavu-core package.
std::string dejaVuSansPath();

}  // namespace zozi_test
