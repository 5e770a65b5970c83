// The native library of a phone's build (no desktop host): it loads with every symbol resolved,
// answers the JVM's JNI_OnLoad, and brings in no SDL library.
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> loadedObjects() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

TEST(PhoneLibraryTest, LoadsWithEverySymbolResolvedAndNoSdl) {
    void* library = dlopen(ZOZI_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "JNI_OnLoad"), nullptr);
    for (const std::string& name : loadedObjects()) {
        EXPECT_EQ(name.find("SDL"), std::string::npos) << name;
    }
    dlclose(library);
}

}  // namespace
