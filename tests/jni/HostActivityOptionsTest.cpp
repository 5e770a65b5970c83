// The desktop activity's command line: the --size value it accepts and the ones it refuses.
#include <gtest/gtest.h>

#include <utility>

#include "JvmFixture.h"
#include "bridge/HostCall.h"

namespace zozi_jni_test {
namespace {

// The activity's --size reading of `text`: {width, height}, or {0, 0} when it refuses the text
// ({-1, -1} when the call itself failed).
std::pair<int, int> parsedSize(const char* text) {
    JNIEnv* e = env();
    jclass activity = e->FindClass(HostCall::activityClass());
    EXPECT_NE(activity, nullptr);
    if (activity == nullptr) {
        return {-1, -1};
    }
    jmethodID parse = e->GetStaticMethodID(activity, "parseSize", "(Ljava/lang/String;)[I");
    EXPECT_NE(parse, nullptr);
    std::pair<int, int> size(-1, -1);
    if (parse != nullptr) {
        jstring value = e->NewStringUTF(text);
        auto answer = static_cast<jintArray>(e->CallStaticObjectMethod(activity, parse, value));
        if (e->ExceptionCheck()) {
            e->ExceptionDescribe();
            e->ExceptionClear();
            ADD_FAILURE() << "parseSize threw";
        } else if (answer == nullptr) {
            size = {0, 0};
        } else if (e->GetArrayLength(answer) == 2) {
            jint values[2] = {0, 0};
            e->GetIntArrayRegion(answer, 0, 2, values);
            size = {values[0], values[1]};
        }
        if (answer != nullptr) {
            e->DeleteLocalRef(answer);
        }
        e->DeleteLocalRef(value);
    }
    e->DeleteLocalRef(activity);
    return size;
}

TEST_F(JniTest, SizeOptionTakesWidthByHeightEachFrom1To8192) {
    EXPECT_EQ(parsedSize("480x800"), std::make_pair(480, 800));
    EXPECT_EQ(parsedSize("1x1"), std::make_pair(1, 1));
    EXPECT_EQ(parsedSize("8192x8192"), std::make_pair(8192, 8192));
    for (const char* refused :
         {"0x0", "0x480", "320x0", "abc", "", "x", "480x", "x800", "99999x1", "8193x1", "1x8193",
          "99999999999x1", "-320x480", "320x-480", "480x800x2", "480*800", "480.5x800"}) {
        EXPECT_EQ(parsedSize(refused), std::make_pair(0, 0)) << '"' << refused << '"';
    }
}

}  // namespace
}  // namespace zozi_jni_test
