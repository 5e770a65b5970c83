#pragma once
// Reading task dictionaries of the property lists ("Achievements.plist", "QuestList.plist",
// "DailyBonusList.plist") into Task records.
//
// The lists carry every scalar as text (integers and reals as written, booleans as "1"/"0"),
// and a missing key reads as empty text. The numeric readings follow the C library's atoi
// (leading blanks, a sign, digits up to the first other character, 0 when there are none), but
// saturate at the int32 limits instead of overflowing.

#include <string>
#include <vector>

#include "base/Value.h"
#include "data/Task.h"

class TaskReader {
  public:
    // The text of a member: strings as they are, integers and reals in decimal, booleans "1" or
    // "0"; "" when the member is missing or is an array, a dictionary, data or a date.
    static std::string text(const engine::Value& dictionary, const char* key);
    // atoi of the text, saturated at the int32 limits.
    static int toInt(const std::string& text);
    // The int reading taken as an unsigned 32-bit number ("-1" gives 4294967295).
    static uint32_t toUnsigned(const std::string& text);
    // false for "", "0" and "false"; true for any other text.
    static bool toBool(const std::string& text);

    // The fifteen reward names the quest and daily lists accept (COINS, PREMIUM_COINS, the seven
    // buffs, the six weapons); NO_ITEM for any other text.
    static Inventory::Items rewardFromName(const std::string& name);

    // Fills a task from a task dictionary of any of the three lists. The "task" text selects a
    // counter among `accepted`; only then are "id", "img", "title", "info", "timeLimit",
    // "isCumulative" and "quantity" read. An accepted "rewardtype" reads "reward" too. What is
    // not read keeps the defaults of a fresh Task, so an entry the reader does not accept
    // watches no counter and pays nothing. Returns whether the "task" text was accepted.
    static bool readListTask(const engine::Value& dictionary, const std::vector<Counters>& accepted,
                             Task* out);
};
