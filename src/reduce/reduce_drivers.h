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
// Draws both tables from the buffer's first 64-byte boundary A; `rest` is the
// first byte after the tables and the two generator states.
struct Noise {
    NoiseTables tables;
    uint8_t* rest;
};
Noise draw_noise(uint8_t* buffer, float low, float high);

// Applies f(element, x) to every reduced element of a row of `width` pixels,
// pixel by pixel.
template <Lay Y, class S, class D, class F>
inline void row_apply(const S* s, D* d, int width, F&& f) {
    constexpr int pix = kPix<Y>, red = kRed<Y>;
    for (int x = 0; x < width; ++x) {
        const ptrdiff_t i = ptrdiff_t(x) * pix;
        for (int c = 0; c < red; ++c) st(d, i + c, f(ld(s, i + c), x));
    }
}

// The buffer's working start: its first 64-byte boundary.
inline uint8_t* align64(uint8_t* buffer) { return buffer + ((0 - reinterpret_cast<uintptr_t>(buffer)) & 63); }

}  // namespace kvr::reduce
