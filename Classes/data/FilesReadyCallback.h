#pragma once
// What the Java side's "level files ready" callback does, as a plain function: the exported
// JNI shim and the desktop host call it once the writable "Stages.json" and "GameConfig.json"
// are in place.

// Loads the level data (StagesSystem::getStagesVector) and logs its summary line
// ("Level data: 75 stages in 10 areas"). The first call that loads it also loads the quests
// ("QuestList.plist", "quest.dat") and the daily bonus ("DailyBonusList.plist",
// "something.dat"), which the Java side places beside the level files; later calls load
// nothing again, so no state in memory is replaced by an older saved one.
void FilesReadyCallback();
