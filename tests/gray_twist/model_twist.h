// Reference model of the colour twist, one pixel at a time in the documented
// order of operations.
//
// 3x4 matrix t, input channels s0, s1, s2, output channel k:
//   a = t[k][3] + t[k][0]*s0;  b = t[k][2]*s2 + t[k][1]*s1;  d = a + b
// every product and sum a single-precision operation of its own, in the rounding
// mode in force. Integer data: v = min(d, MAX) (NaN gives MAX), v = max(v, MIN),
// then round to nearest, ties to even.
//
// 4x4 matrix on four channels: d[k] = ((t[k][0]*s0 + t[k][1]*s1) + t[k][2]*s2) + t[k][3]*s3.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mtwist {

// Keeps the compiler from merging or reordering the operations of one expression.
inline float op(float x) {
    volatile float v = x;
    return v;
}

inline void twist3(const float t[3][4], float s0, float s1, float s2, float d[3]) {
    for (int k = 0; k < 3; ++k) {
        const float p0 = op(t[k][0] * s0), p1 = op(t[k][1] * s1), p2 = op(t[k][2] * s2);
        const float a = op(t[k][3] + p0);
        const float b = op(p2 + p1);
        d[k] = op(a + b);
    }
}

inline void twist4(const float t[4][4], const float s[4], float d[4]) {
    for (int k = 0; k < 4; ++k) {
        const float p0 = op(t[k][0] * s[0]), p1 = op(t[k][1] * s[1]), p2 = op(t[k][2] * s[2]), p3 = op(t[k][3] * s[3]);
        d[k] = op(op(op(p0 + p1) + p2) + p3);
    }
}

template <class T>
struct Limits {
    static constexpr float lo = float(std::numeric_limits<T>::min());
    static constexpr float hi = float(std::numeric_limits<T>::max());
};

// Ties-to-even rounding that does not depend on the rounding mode.
inline int64_t round_even(double v) {
    const double f = std::floor(v);
    const double r = v - f;
    int64_t i = int64_t(f);
    if (r > 0.5 || (r == 0.5 && (i & 1))) ++i;
    return i;
}

template <class T>
T to_int(float d) {
    float v = std::isnan(d) ? Limits<T>::hi : (d < Limits<T>::hi ? d : Limits<T>::hi);
    if (v < Limits<T>::lo) v = Limits<T>::lo;
    return T(round_even(v));
}

// One pixel of data type T (float stores d as computed).
template <class T>
void pixel3(const float t[3][4], const T s[3], T d[3]) {
    float r[3];
    twist3(t, float(s[0]), float(s[1]), float(s[2]), r);
    for (int k = 0; k < 3; ++k) {
        if constexpr (std::is_same_v<T, float>) d[k] = r[k];
        else d[k] = to_int<T>(r[k]);
    }
}

}  // namespace mtwist
