// Double-precision cube root for positive normal arguments: x = m 2^(e - 1023)
// with m in [1, 2) is reduced on the midpoint c of the 32nd of [1, 2) that holds
// m, v = (m - c) / c through the table of -1/c, and
//     cbrt(x) = cbrt(c 2^k) 2^(q - 341) (1 + v)^(1/3),   e = 3q + k,
// with cbrt(c 2^k) carried as a rounded-down double plus its remainder and the
// binomial series through v^8 evaluated by Horner's rule. Zero, subnormal,
// infinite and NaN arguments are not handled (callers keep x above a threshold).
#pragma once

#include "models/cbrt_tables.h"
#include "models/float_lanes.h"
#include "models/model_frame.h"

#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace kvr::models {

namespace cbrt53_detail {
// Series coefficients from v^8 down to v^2, then 1/3.
inline constexpr double kP[7] = {-0.01583430710088232, 0.019001168521058782, -0.023472031702484377, 0.03017832647462277,
                                 -0.0411522633744856,  0.06172839506172839,  -0.1111111111111111};
inline constexpr double kThird = 0.3333333333333333;

template <class V>
inline V finish(V v, V hi, V lo) {
    V p = V(kP[0]) * v + V(kP[1]);
    for (int n = 2; n < 7; ++n) p = p * v + V(kP[n]);
    const V s = v * p + V(kThird);
    return hi + (lo + (v * hi) * s);
}
}  // namespace cbrt53_detail

inline double cbrt53(double x) {
    using namespace cbrt53_detail;
    uint64_t b;
    std::memcpy(&b, &x, 8);
    const uint64_t e = (b >> 52) & 0x7FF, i = (b >> 47) & 31;
    const uint64_t mb = (b & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
    const uint64_t cb = (mb & ~((uint64_t(1) << 47) - 1)) | (uint64_t(1) << 46);
    const uint64_t q = (e * 5462) >> 14, k = e - 3 * q;
    const uint64_t sb = (b & 0x8000000000000000ull) | ((q + 682) << 52);
    double m, c, scale;
    std::memcpy(&m, &mb, 8);
    std::memcpy(&c, &cb, 8);
    std::memcpy(&scale, &sb, 8);
    const double v = (c - m) * cbrt_data::s_dwRcp[i];
    return finish(v, cbrt_data::s_dwCbrtHi[k][i] * scale, cbrt_data::s_dwCbrtLo[k][i] * scale);
}

}  // namespace kvr::models

// Both lanes of x: the same steps as cbrt53.
KVR_IMPL __m128d q4__my_cbrt53_pd(__m128d x);
