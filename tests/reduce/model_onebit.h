// Reference model of the reduction to one bit per pixel, from the documented
// rules: the bit of every pixel (fixed threshold or integer Stucki diffusion
// over a full error plane) and its place in the packed row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mreduce {

using std::size_t;

// bits[y][x] of a w x h gray image given row by row.
inline std::vector<std::vector<int>> onebit_bits(const std::vector<std::vector<uint8_t>>& img, int ditherType,
                                                 int threshold) {
    const int h = int(img.size()), w = int(img[0].size());
    std::vector<std::vector<int>> bits(size_t(h), std::vector<int>(size_t(w), 0));
    if (ditherType == 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bits[size_t(y)][size_t(x)] = img[size_t(y)][size_t(x)] > threshold;
        return bits;
    }
    std::vector<std::vector<int32_t>> e(size_t(h), std::vector<int32_t>(size_t(w), 0));
    auto E = [&](int x, int y) -> int32_t { return (x < 0 || x >= w || y < 0) ? 0 : e[size_t(y)][size_t(x)]; };
    const int32_t T = threshold * 8192;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Stucki: 8 4 in the row; 2 4 8 4 2 above; 1 2 4 2 1 two above
            const int32_t W = 1 * E(x - 2, y - 2) + 2 * E(x - 1, y - 2) + 4 * E(x, y - 2) + 2 * E(x + 1, y - 2) +
                              1 * E(x + 2, y - 2) + 2 * E(x - 2, y - 1) + 4 * E(x - 1, y - 1) + 8 * E(x, y - 1) +
                              4 * E(x + 1, y - 1) + 2 * E(x + 2, y - 1) + 4 * E(x - 2, y) + 8 * E(x - 1, y);
            const int32_t V = int32_t(img[size_t(y)][size_t(x)]) * 8192 + 23 * W;
            const int bit = V > T;
            e[size_t(y)][size_t(x)] = (V >> 10) - (bit ? 2047 : 0);
            bits[size_t(y)][size_t(x)] = bit;
        }
    return bits;
}

// Sets the bit of pixel x in a packed row whose first pixel is at bit position o
// (from the most significant bit of byte 0).
inline void put_bit(uint8_t* row, int o, int x, int bit) {
    const int pos = o + x;
    const uint8_t m = uint8_t(0x80 >> (pos % 8));
    row[pos / 8] = bit ? uint8_t(row[pos / 8] | m) : uint8_t(row[pos / 8] & ~m);
}

}  // namespace mreduce
