// The JNI suite's entry point: a fixed time zone, scratch directories, and one JVM for the
// whole run. The run fails when the JVM printed any JNI warning, inside a test or not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "JvmFixture.h"
#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
    setenv("TZ", "UTC", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new zozi_test::ProcessEnvironment());
    int status = RUN_ALL_TESTS();
    std::vector<std::string> warnings = zozi_jni_test::warningsIn(zozi_jni_test::takeJvmOutput());
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "JNI warning outside a test: %s\n", warning.c_str());
    }
    return status != 0 || !warnings.empty() ? 1 : status;
}
