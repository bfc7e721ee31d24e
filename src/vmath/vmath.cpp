// Vector-math frame: entry points.
#include "vmath/vmath.h"

#include <cmath>

KVR_IMPL Status q4_kvrsPowx_32f_A21(const float* src, float* dst, int len, float y) {
    // The length is tested first, so a null pointer with len 0 reports the size error.
    if (len < 1) return StatusSizeError;
    if (!src || !dst) return StatusNullPointer;
    for (int i = 0; i < len; ++i) dst[i] = std::pow(src[i], y);
    return StatusOk;
}
