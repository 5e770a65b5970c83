#pragma once
// A blend function: how a drawn colour mixes with what is already there, as the pair of GL blend
// factors (the GL enum values, so that the engine needs no GL header).
//
// Textures are drawn with premultiplied alpha, as a phone's engine loads PNGs: a node whose
// source factor is ONE gets its colour premultiplied by its opacity; with SRC_ALPHA it is given
// straight.

#include <cstdint>

namespace engine {

struct BlendFunc {
    static constexpr uint32_t ZERO = 0;
    static constexpr uint32_t ONE = 1;
    static constexpr uint32_t SRC_COLOR = 0x0300;
    static constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
    static constexpr uint32_t SRC_ALPHA = 0x0302;
    static constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr uint32_t DST_ALPHA = 0x0304;
    static constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
    static constexpr uint32_t DST_COLOR = 0x0306;
    static constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;

    uint32_t src = ONE;
    uint32_t dst = ONE_MINUS_SRC_ALPHA;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(uint32_t s, uint32_t d) : src(s), dst(d) {}
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // Whether the factor is one that GL ES 2 knows.
    static bool isFactor(uint32_t factor);

    // Premultiplied pictures over what is there (sprites, labels, particles).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // Straight colours over what is there (colour layers).
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // Adding light (additive particles).
    static const BlendFunc ADDITIVE;
};

}  // namespace engine
