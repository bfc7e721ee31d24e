// The LUV channel codes of the integer data types (L in 0..100, u in -134..220,
// v in -140..122 over the code range), before their conversion to integers:
//   8-bit:  L x 2.55,   (u + 134) x 0.720339 (255/354),   (v + 140) x 0.97328246 (255/262)
//   16-bit: L x 655.35, (u + 134) x 185.127121 (65535/354), (v + 140) x 250.133591 (65535/262) + 0.5
// The 16-bit V code carries + 0.5 in every conversion, also in those that round
// to nearest; 16s data holds the 16u code minus 32768.
#pragma once

#include "models/lanes_wide.h"

namespace kvr::models {

template <class V>
inline V3<V> luv8_codes(const V3<V>& luv) {
    return {luv.a * V(2.55f), (luv.b + V(134.f)) * V(0.720339f), (luv.c + V(140.f)) * V(0.97328246f)};
}
template <class V>
inline V3<V> luv16_codes(const V3<V>& luv) {
    return {luv.a * V(655.35f), (luv.b + V(134.f)) * V(185.127121f),
            (luv.c + V(140.f)) * V(250.133591f) + V(0.5f)};
}

}  // namespace kvr::models
