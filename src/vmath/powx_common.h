// What the power kernels share besides the frame: the integer powers they serve
// themselves, the exponents they hand to other kernels, and what their general
// paths keep of the exponent.
#pragma once

#include "vmath/vm_frame.h"

#include <cstring>

namespace kvr::vm {

// x^n by n - 1 products from the left, n = 1..9; n == 0 fills 1.0 without
// reading the source; n == 1 copies bit for bit.
inline void small_power(const float* src, float* dst, int len, int n) {
    int i = 0;
    if (n == 0) {
        for (; i < len; ++i) dst[i] = 1.0f;
        return;
    }
    if (n == 1) {
        std::memmove(dst, src, size_t(len) * sizeof(float));
        return;
    }
    for (; len - i >= 4; i += 4) {
        const __m128 x = _mm_loadu_ps(src + i);
        __m128 r = x;
        for (int k = 1; k < n; ++k) r = _mm_mul_ps(r, x);
        _mm_storeu_ps(dst + i, r);
    }
    for (; i < len; ++i) {
        const float x = src[i];
        float r = x;
        for (int k = 1; k < n; ++k) r = r * x;
        dst[i] = r;
    }
}

// An integer power inside the frame: checks, environment, products.
inline Status served_power(const float* src, float* dst, int len, int n) {
    if (const Status st = check_args(src, dst, len); st != StatusOk) return st;
    FpEnv env;
    small_power(src, dst, len, n);
    return StatusOk;
}

// The exponent front end of the lower-accuracy (slot 0) and enhanced-performance
// (slot 2) power kernels, by the exact bits of y: 0, 1 and 2 to 9 served here;
// -1, 0.5, -0.5 and 1.5 (and for slot 2 also 1/3, -1/3 and 2/3) handed whole to
// the same slot of another table; -2 to -4 as products handed to the reciprocal.
// Returns false for every other exponent, which takes the general path.
template <int slot>
inline bool route_power(const float* src, float* dst, int len, float y, Status* st) {
    const uint32_t yb = fbits(y);
    switch (yb) {
    case 0x00000000: case 0x80000000: *st = served_power(src, dst, len, 0); return true;
    case 0x3F800000: *st = served_power(src, dst, len, 1); return true;
    case 0x40000000: *st = served_power(src, dst, len, 2); return true;
    case 0x40400000: *st = served_power(src, dst, len, 3); return true;
    case 0x40800000: *st = served_power(src, dst, len, 4); return true;
    case 0x40A00000: *st = served_power(src, dst, len, 5); return true;
    case 0x40C00000: *st = served_power(src, dst, len, 6); return true;
    case 0x40E00000: *st = served_power(src, dst, len, 7); return true;
    case 0x41000000: *st = served_power(src, dst, len, 8); return true;
    case 0x41100000: *st = served_power(src, dst, len, 9); return true;
    case 0xBF800000: *st = own_kvrs_sInv_Q4_ttab[slot](src, dst, len); return true;
    case 0xC0000000: case 0xC0400000: case 0xC0800000:
        *st = served_power(src, dst, len, yb == 0xC0000000 ? 2 : yb == 0xC0400000 ? 3 : 4);
        if (*st == StatusOk) *st = own_kvrs_sInv_Q4_ttab[slot](dst, dst, len);
        return true;
    case 0x3F000000: *st = own_kvrs_sSqrt_Q4_ttab[slot](src, dst, len); return true;
    case 0xBF000000: *st = own_kvrs_sInvSqrt_Q4_ttab[slot](src, dst, len); return true;
    case 0x3FC00000: *st = own_kvrs_sPow3o2_Q4_ttab[slot](src, dst, len); return true;
    default: break;
    }
    if constexpr (slot == 2) {
        switch (yb) {
        case 0x3EAAAAAB: *st = own_kvrs_sCbrt_Q4_ttab[slot](src, dst, len); return true;
        case 0xBEAAAAAB: *st = own_kvrs_sInvCbrt_Q4_ttab[slot](src, dst, len); return true;
        case 0x3F2AAAAB: *st = own_kvrs_sPow2o3_Q4_ttab[slot](src, dst, len); return true;
        default: break;
        }
    }
    return false;
}

// A power kernel with the routing of `slot` in front of its general path K.
template <int slot, class K>
inline Status routed_power(const float* src, float* dst, int len, float y, uint32_t* name) {
    Status st;
    if (route_power<slot>(src, dst, len, y, &st)) return st;
    return run_kernel<K>(src, dst, len, name, y);
}

// What a general path keeps of the exponent: y itself, which its special lanes
// hand to the handler, and whether y is infinite or NaN (every lane special).
struct PowerExponent {
    float y;
    bool allSpecial;
    explicit PowerExponent(float yy) : y(yy), allSpecial((fbits(yy) & 0x7FFFFFFF) >= 0x7F800000) {}
    int lane(float x, float* r) const { return vspowx_cout_rare(&x, &y, r); }
};

}  // namespace kvr::vm
