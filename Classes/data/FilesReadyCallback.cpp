#include "data/FilesReadyCallback.h"

#include "base/Log.h"
#include "data/StagesSystem.h"

void FilesReadyCallback() {
    StagesSystem::getStagesVector();
    engine::log("%s", StagesSystem::summary().c_str());
}
