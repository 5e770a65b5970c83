#pragma once
// Told of every achievement unlock. The service keeps listeners as plain pointers and never
// deletes them; a listener must stay alive while it is registered.

#include "data/Task.h"

class GameAchivementsListener {
  public:
    // The default writes "Tag: <id>", "Title: <title>" and "Info: <info>" to standard output.
    virtual void onAchivementUnlocked(Task task);

  protected:
    ~GameAchivementsListener() = default;
};
