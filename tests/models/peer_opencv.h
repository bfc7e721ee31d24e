// Inputs of the cross-checks against OpenCV, built where it was found at
// configure time.
#pragma once

#include "runner.h"

#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace tdl {

// A 1-row image of n colours spread over the cube (a stride coprime with 2^24).
inline std::vector<uint8_t> spread_colours(int n) {
    std::vector<uint8_t> v(size_t(n) * 3);
    uint32_t c = 0;
    for (int i = 0; i < n; ++i, c = (c + 2654435761u) & 0xFFFFFF) {
        v[3 * size_t(i)] = uint8_t(c >> 16);
        v[3 * size_t(i) + 1] = uint8_t(c >> 8);
        v[3 * size_t(i) + 2] = uint8_t(c);
    }
    return v;
}

// The same colours on the float scale 0..1.
inline std::vector<float> spread_colours_32f(int n) {
    const std::vector<uint8_t> c = spread_colours(n);
    std::vector<float> v(c.size());
    for (size_t i = 0; i < c.size(); ++i) v[i] = float(c[i]) / 255.f;
    return v;
}

}  // namespace tdl
#endif
