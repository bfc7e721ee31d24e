// Vector math: element-wise float kernels behind internal entry points.
// Nothing here is exported; other families call these entries directly.
#pragma once

#include "frame/base.h"

// dst[i] = src[i]^y for i in [0, len), at the lower of the power kernel's
// accuracy variants. src and dst may be the same array.
// StatusSizeError if len < 1, StatusNullPointer if src or dst is null;
// status 19 when some element's result is an infinity or NaN produced from a
// zero base with a negative exponent or a negative base with a non-integer
// exponent. Runs with a private floating-point environment (see vmath.cpp).
KVR_IMPL Status q4_kvrsPowx_32f_A21(const float* src, float* dst, int len, float y);
