// The semi-planar 4:2:0 YCbCr-to-RGB exports as the tests call them: luma plane,
// interleaved chroma plane (Cb first or Cr first), 3- or 4-byte pixels (the
// 4-byte ones take alpha).
#pragma once

#include <kvrcc/types.h>
#include <kvrcc_impl.h>  // q4_<name> with the type of the public <name>

#include <cstdint>

namespace tsemi {

using Semi3 = Status (*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, ImageSize);
using Semi4 = Status (*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, ImageSize, uint8_t);

struct Semi {
    const char* name;
    Semi3 fn3;  // null for the 4-byte forms
    Semi4 fn4;  // null for the 3-byte forms
    bool crFirst, bgr;
};

inline const Semi kSemi[] = {
    {"YCbCr420ToBGR_8u_P2C3R", q4_kvriYCbCr420ToBGR_8u_P2C3R, nullptr, false, true},
    {"YCbCr420ToBGR_8u_P2C4R", nullptr, q4_kvriYCbCr420ToBGR_8u_P2C4R, false, true},
    {"YCbCr420ToRGB_8u_P2C3R", q4_kvriYCbCr420ToRGB_8u_P2C3R, nullptr, false, false},
    {"YCbCr420ToRGB_8u_P2C4R", nullptr, q4_kvriYCbCr420ToRGB_8u_P2C4R, false, false},
    {"YCrCb420ToBGR_8u_P2C3R", q4_kvriYCrCb420ToBGR_8u_P2C3R, nullptr, true, true},
    {"YCrCb420ToBGR_8u_P2C4R", nullptr, q4_kvriYCrCb420ToBGR_8u_P2C4R, true, true},
    {"YCrCb420ToRGB_8u_P2C3R", q4_kvriYCrCb420ToRGB_8u_P2C3R, nullptr, true, false},
    {"YCrCb420ToRGB_8u_P2C4R", nullptr, q4_kvriYCrCb420ToRGB_8u_P2C4R, true, false},
};

}  // namespace tsemi
