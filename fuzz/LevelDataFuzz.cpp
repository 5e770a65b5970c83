// The level-data reader on arbitrary text, with and without a creature table.
#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "data/StagesSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    static rapidjson::Document globbos;
    if (!globbos.IsObject()) {
        globbos.Parse("{\"Tobrel1\":{},\"Zub1\":{},\"BossZub1\":{}}");
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    StagesSystem::LevelData out;
    std::string why;
    StagesSystem::readLevelDataFromText(text, &globbos, &out, &why);
    StagesSystem::readLevelDataFromText(text, nullptr, &out, &why);
    return 0;
}
