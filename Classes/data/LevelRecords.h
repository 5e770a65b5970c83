#pragma once
// The records of the level data ("Stages.json"): stages with their waves, the map areas with
// their dialogs and rewards, and the endless-mode parameters. Plain values, copied deeply.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"

struct Probabilities {
    std::string jtype;  // a creature type: a key of the configuration's "globbos"
    float prob = 0.0f;  // its weight
};

struct Wave {
    int16_t pattern = 0;  // index into the 34 spawn patterns
    float delay = 0.0f;   // seconds
    std::vector<Probabilities> probabilities;

    // The creature type for a draw r from 0 to 99: the first entry whose running weight, summed
    // and truncated to a whole number entry by entry, reaches r; "Tobrel1" when none does. (So
    // the first entry covers one draw more than its weight.)
    std::string getTypeForProbability(int r) const;
};

struct Stage {
    int16_t number = 0;  // from 1: position in "Stages" plus 1
    std::vector<Wave> waves;
    std::map<std::string, int> rewards;  // item name to count, from the stage's last wave
};

struct dialogs {
    std::string icon;
    std::vector<std::string> text;
    engine::Point pos;
    int16_t stage = 0;  // stage index (from 0) the dialog belongs to
};

struct Areas {
    int16_t index = 0;
    int16_t start = 0;  // first stage index
    int16_t end = 0;    // last stage index, inclusive
    std::string monsterPng;
    std::string icon = "Orange";
    engine::Color3B iconBg = engine::Color3B(255, 0, 255);
    std::vector<::dialogs> dialogs;
    std::string bg;
    std::map<std::string, int> rewards;
};

struct EndlessParams {
    int16_t easyEndWaveCount = 0;
    int16_t mediumEndWaveCount = 0;
    float globboDamageFactor = 0.0f;
    float globboHealthFactor = 0.0f;
    float globboReloadFactor = 0.0f;
    float globboSpeed = 0.0f;
    float globboSpeedCap = 0.0f;
    int16_t recyleFactorWaveNumber = 0;
};
