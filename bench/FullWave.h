#pragma once
// The busiest wave the benchmarks field: the first areas' four creature types, drawn evenly,
// on the full 5 x 5 pattern.

#include "data/LevelRecords.h"

inline Wave fullWaveOfTheFirstAreas() {
    Wave wave;
    wave.pattern = 5;
    for (const char* type : {"Tobrel1", "Zub1", "Tobrel2", "Zub2"}) {
        Probabilities p;
        p.jtype = type;
        p.prob = 25;
        wave.probabilities.push_back(p);
    }
    return wave;
}
