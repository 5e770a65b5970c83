#pragma once
// What the Java side's "level files ready" callback does, as a plain function: the exported
// JNI shim and the desktop host call it once the writable "Stages.json" and "GameConfig.json"
// are in place.

// Loads the level data (StagesSystem::getStagesVector) and logs its summary line
// ("Level data: 75 stages in 10 areas").
void FilesReadyCallback();
