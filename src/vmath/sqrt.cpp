// sqrt(x) for a float vector, from the processor's reciprocal-square-root estimate,
// and the double-precision handler of the lanes the vector formula cannot serve.
#include "vmath/vm_frame.h"

#include <array>

namespace {

using namespace kvr::vm;

// Seeds for 1/sqrt: T[k] = round(2048 / sqrt(m_k)) / 2048, m_k = 1 + k/256 for
// k < 256 and 2 (1 + (k - 256)/256) above.
constexpr std::array<double, 512> make_seeds() {
    std::array<double, 512> t{};
    for (int k = 0; k < 512; ++k) {
        // 2048^2 / m = 2^22 * 256 / (256 + k mod 256), halved for the upper half.
        const long long a = 256 + (k & 255);
        const long long n = k < 256 ? round_sqrt_ratio(1LL << 30, a) : round_sqrt_ratio(1LL << 29, a);
        t[size_t(k)] = double(n) / 2048.0;
    }
    return t;
}
constexpr auto kSeed = make_seeds();
static_assert(kSeed[0] == 1.0 && kSeed[1] == 0.998046875 && kSeed[255] == 0.7080078125);
static_assert(kSeed[256] == 0.70703125 && kSeed[511] == 0.50048828125);

// Sign set, +0, positive denormals, or above 0x7F7FF000.
inline int sqrt_special(__m128 x) { return biased_above(x, 0x80800000u, 0xFEFFF000u); }

[[gnu::always_inline]] inline __m128 sqrt_la(__m128 x, int& special) {
    special = sqrt_special(x);
    const __m128 y = _mm_rsqrt_ps(x);
    const __m128 s = _mm_mul_ps(x, y);
    const __m128 d = _mm_sub_ps(x, _mm_mul_ps(s, s));
    return _mm_add_ps(s, _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), y), d));
}

// Square root and half its reciprocal refined together, then the same correction.
[[gnu::always_inline]] inline __m128 sqrt_ha(__m128 x, int& special) {
    special = sqrt_special(x);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 y = _mm_rsqrt_ps(x);
    __m128 g = _mm_mul_ps(x, y), h = _mm_mul_ps(half, y);
    const __m128 r = _mm_sub_ps(half, _mm_mul_ps(g, h));
    g = _mm_add_ps(g, _mm_mul_ps(g, r));
    h = _mm_add_ps(h, _mm_mul_ps(h, r));
    return _mm_add_ps(g, _mm_mul_ps(h, _mm_sub_ps(x, _mm_mul_ps(g, g))));
}

// x times the estimate.
[[gnu::always_inline]] inline __m128 sqrt_ep(__m128 x, int& special) {
    special = sqrt_special(x);
    return _mm_mul_ps(x, _mm_rsqrt_ps(x));
}

template <int Block, __m128 (*Eval)(__m128, int&)>
using Sqrt = Policy<Block, true, Eval, vssqrt_cout_rare>;

}  // namespace

KVR_IMPL int vssqrt_cout_rare(const float* px, float* r) {
    const float x = *px;
    const uint32_t b = fbits(x);
    if ((b & 0x7F800000) == 0x7F800000) {
        if (b == 0xFF800000) {  // -infinity
            *r = bitsf(0xFFC00000);
            return kWarningDomain;
        }
        *r = x + x;
        return 0;
    }
    if (x == 0.0f) {
        *r = x;
        return 0;
    }
    if (b >> 31) {
        *r = bitsf(0xFFC00000);  // 0/0 on this processor
        return kWarningDomain;
    }
    double d = x;
    int c = 0;
    if (b < 0x00800000) {
        d *= 0x1p200;
        c = 100;
    }
    const uint64_t db = dbits(d);
    const int e = int(db >> 52) - 1023;
    const int p = e & 1;
    const double M = bitsd((db & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const double X = p ? 2.0 * M : M;
    const int k = 256 * p + int((db >> 44) & 255);
    const double y = kSeed[size_t(k)];
    double h = 0.5 * y, g = y * X;
    for (int it = 0; it < 3; ++it) {
        const double rr = 0.5 - g * h;
        g = g + g * rr;
        h = h + h * rr;
    }
    const double t = 134217729.0 * g;
    const double hi = t - (t - g);
    const double lo = g - hi;
    const double D = ((-hi - 2.0 * lo) * hi) + (X - lo * lo);
    g = g + D * h;
    *r = float(g * bitsd(uint64_t((e - p) / 2 - c + 1023) << 52));
    return 0;
}

KVR_VM_KERNEL(own_kvrs_sSqrt_T1LAynn, Sqrt<8, sqrt_la>)
KVR_VM_KERNEL(own_kvrs_sSqrt_T1HAynn, Sqrt<8, sqrt_ha>)
KVR_VM_KERNEL(own_kvrs_sSqrt_T1EPnnn, Sqrt<16, sqrt_ep>)
