// The unit tests' entry point: a fixed time zone, and the asset and writable directories in a
// fresh temporary directory, so no test touches the user's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new zozi_test::ProcessEnvironment());
    return RUN_ALL_TESTS();
}
