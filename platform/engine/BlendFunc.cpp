/*
 * Defines the shared blend presets and checks factor values.
 */
#include "engine/BlendFunc.h"

namespace engine {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED(BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA);
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED(BlendFunc::SRC_ALPHA,
                                                   BlendFunc::ONE_MINUS_SRC_ALPHA);
const BlendFunc BlendFunc::ADDITIVE(BlendFunc::ONE, BlendFunc::ONE);

bool BlendFunc::isFactor(uint32_t factor) {
    // 0 and 1 stand apart; the rest run without gaps from 0x0300 to 0x0307, so 0x0308 is refused.
    return factor == ZERO || factor == ONE ||
           (factor >= SRC_COLOR && factor <= ONE_MINUS_DST_COLOR);
}

}  // namespace engine
