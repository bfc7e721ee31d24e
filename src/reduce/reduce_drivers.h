// Bit-depth reduction: what the method drivers share.
#pragma once

#include "reduce/reduce_arith.h"

namespace kvr::reduce {

// The noise tables in a caller's scratch buffer, drawn with seed 0.
struct NoiseTables {
    const float* value;
    const int16_t* index;
    // Noise value of pixel x in row y of the region.
    float at(int x, int y) const {
        const uint32_t i = uint32_t(int32_t(index[x & 1023])) + 2u * uint32_t(y) + uint32_t(x);
        return value[i & 1023];
    }
};
NoiseTables draw_noise(uint8_t* buffer, float low, float high);

}  // namespace kvr::reduce
