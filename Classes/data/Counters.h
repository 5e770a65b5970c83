#pragma once
// The gameplay counters. Each value is a slot of the counter arrays and of "analytics.dat";
// 0, 27 and 57 have no enumerator and no use. The enumerator names are the task keys of the
// achievement, quest and daily-bonus lists.

enum Counters {
    // No counter: the value a task gets when its list names a counter it does not know. Nothing
    // adds to it and the counter arrays have no slot for it.
    NO_COUNTER = -1,
    GLOBBO_SHOT = 1,
    KILLED_BY_POWERUP = 2,
    GLOBBO_KILLED = 3,
    SUGAR_COLLECTED = 4,
    FLAWLESS_STAGE = 5,
    STAGES_COMPLETED = 6,
    STAGES_FAILED = 7,
    POWERUP_USED = 8,
    POWERUP_SLOT1_USED = 9,
    POWERUP_SLOT2_USED = 10,
    SIMULTANIUS_POWERUP = 11,
    CHAPPAL_USED = 12,
    CRACKER_USED = 13,
    KILLED_BY_CHAPPAL = 14,
    KILLED_BY_DOG = 15,
    KILLED_BY_CRACKER = 16,
    KILLED_BY_SCREAM = 17,
    FREEZE_BY_KULFI = 18,
    SUGAR_USED = 19,
    COINS_SPENT = 20,
    POWERUP_UNLOCKED = 21,
    POWERUP_UPGRADE = 22,
    WEAPON_UNLOCKED = 23,
    WEAPON_UPGRADE = 24,
    WALL_UPGRADE = 25,
    BOSS_GLOBBO_KILLED = 26,
    COINS_EARNED = 28,
    TABLETS_EARNED = 29,
    EASY_HIGHSCORE_WAVES_TRIGGER = 30,
    MEDIUM_HIGHSCORE_WAVES_TRIGGER = 31,
    HARD_HIGHSCORE_WAVES_TRIGGER = 32,
    EASY_HIGHSCORE_GLOBBOS_TRIGGER = 33,
    MEDIUM_HIGHSCORE_GLOBBOS_TRIGGER = 34,
    HARD_HIGHSCORE_GLOBBOS_TRIGGER = 35,
    GLOBBOS_KILLED_EASY = 36,
    GLOBBOS_KILLED_MEDIUM = 37,
    GLOBBOS_KILLED_HARD = 38,
    AREA_FINISHED = 39,
    KILLED_BY_KITCHENZOOKA = 40,
    KILLED_BY_GRAMAGUN = 41,
    KILLED_BY_CRICKETGUN = 42,
    KILLED_BY_GIZMOTHUNDER = 43,
    WAVES_CLEARED_EASY = 44,
    WAVES_CLEARED_MEDIUM = 45,
    WAVES_CLEARED_HARD = 46,
    NUMBER_OF_DAYS_IN_SUCCESTION = 47,
    DESTROY_GLOBBOS_KITCHENZOOKA_ENDLESS = 48,
    DESTROY_GLOBBOS_GRAMAGUN_ENDLESS = 49,
    DESTROY_GLOBBOS_CRICKETGUN_ENDLESS = 50,
    DESTROY_GLOBBOS_GIZMOTHUNDER_ENDLESS = 51,
    DESTROY_BOSS1 = 52,
    DESTROY_BOSS4 = 53,
    DESTROY_BOSS8 = 54,
    DESTROY_BOSS10 = 55,
    DESTROY_BOSS = 56,
    KILLED_MYSTERY_GLOBBO = 58,
};

// Number of counter slots (0 to 58).
constexpr int kCounterSlots = 59;

// The enumerator's name ("GLOBBO_KILLED"); "" for a value without one.
const char* counterName(Counters counter);
