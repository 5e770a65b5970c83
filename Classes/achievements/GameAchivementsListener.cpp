/*
 * Prints an unlocked task's id, title and info, flushing after each line so none waits in the
 * buffer.
 */
#include "achievements/GameAchivementsListener.h"

#include <cstdio>

void GameAchivementsListener::onAchivementUnlocked(Task task) {
    std::printf("Tag: %u\n", static_cast<unsigned>(task.id));
    std::fflush(stdout);
    std::printf("Title: %s\n", task.title.c_str());
    std::fflush(stdout);
    std::printf("Info: %s\n", task.info.c_str());
    std::fflush(stdout);
}
