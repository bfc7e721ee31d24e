// 1/sqrt(x) for a float vector, from the processor's reciprocal-square-root
// estimate, and the handler of zeros, negatives, denormals, infinities and NaNs.
#include "vmath/vm_frame.h"

#include <array>

namespace {

using namespace kvr::vm;

// Seeds T[k] = round(8192 / sqrt(X_k)) / 8192, X_k = 1 + k/32 up to k = 32 and
// 2 (1 + (k - 32)/32) from there.
constexpr std::array<double, 65> make_seeds() {
    std::array<double, 65> t{};
    for (int k = 0; k <= 64; ++k) {
        // 8192^2 / X = 2^26 * 32 / (32 + k), or 2^26 * 16 / (32 + k - 32) for the upper half.
        const long long n = k <= 32 ? round_sqrt_ratio(1LL << 31, 32 + k) : round_sqrt_ratio(1LL << 30, k);
        t[size_t(k)] = double(n) / 8192.0;
    }
    return t;
}
constexpr auto kSeed = make_seeds();
static_assert(kSeed[0] == 1.0 && kSeed[1] == 0.9847412109375 && kSeed[2] == 0.9700927734375);
static_assert(kSeed[32] == 0.7071533203125 && kSeed[33] == 0.6962890625 && kSeed[63] == 0.50390625 &&
              kSeed[64] == 0.5);

constexpr double kC2 = 0.37500000000000006, kC3 = 0.3125000000002777, kC4 = 0.273437499993323,
                 kC5 = 0.24609374072343038, kC6 = 0.2255860271293048, kC7 = 0.20955021595391707,
                 kC8 = 0.19612130511003417;

// Sign set, +0, positive denormals, +infinity or positive NaN.
inline int invsqrt_special(__m128 x) { return biased_above(x, 0x80800000u, 0xFEFFFFFFu); }

[[gnu::always_inline]] inline __m128 invsqrt_la(__m128 x, int& special) {
    special = invsqrt_special(x);
    const __m128 y = _mm_rsqrt_ps(x);
    const __m128 a = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(x, y), y), _mm_set1_ps(3.0f));
    return _mm_mul_ps(a, _mm_mul_ps(y, _mm_set1_ps(-0.5f)));
}

// The estimate cut to 9 significant bits, then the cubic correction of (1 + e)^(-1/2).
[[gnu::always_inline]] inline __m128 invsqrt_ha(__m128 x, int& special) {
    special = invsqrt_special(x);
    const __m128 y0 = _mm_and_ps(_mm_rsqrt_ps(x), splat_bits(0xFFFF8000u));
    const __m128 e = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(y0, y0), x), _mm_set1_ps(1.0f));
    __m128 p = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(-0.3125f), e), _mm_set1_ps(0.375f));
    p = _mm_sub_ps(_mm_mul_ps(p, e), _mm_set1_ps(0.5f));
    return _mm_add_ps(y0, _mm_mul_ps(_mm_mul_ps(e, p), y0));
}

template <__m128 (*Eval)(__m128, int&)>
using InvSqrt = Policy<16, true, Eval, vsinvsqrt_cout_rare>;

}  // namespace

KVR_IMPL int vsinvsqrt_cout_rare(const float* px, float* r) {
    const float x = *px;
    const uint32_t b = fbits(x);
    if ((b & 0x7F800000) == 0x7F800000) {
        if ((b & 0x007FFFFF) != 0) {  // NaN
            *r = x / x;
            return 0;
        }
        if (b >> 31) {  // -infinity
            *r = x / x;
            return kWarningDomain;
        }
        *r = 0.0f;
        return 0;
    }
    const double d = x;
    if (d < 0.0) {
        *r = bitsf(0xFFC00000);  // 0/0 on this processor
        return kWarningDomain;
    }
    if (d == 0.0) {
        *r = float(1.0 / d);
        return kWarningPole;
    }
    const uint64_t db = dbits(d);
    const int e = int(db >> 52) - 1023;
    const int p = e & 1;
    const double M = bitsd((db & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const double X = p ? M + M : M;
    const double t = 134217728.0 * X;
    const double Xhi = t - (t - X);
    const double Xlo = X - Xhi;
    const int k = int(dbits(M + 140737488355329.0) & 63) + 32 * p;
    const double y = kSeed[size_t(k)];
    const double y2 = y * y;
    const double a = 1.0 - Xhi * y2;
    const double eps = a - Xlo * y2;
    const double Q = ((((((kC8 * eps + kC7) * eps + kC6) * eps + kC5) * eps + kC4) * eps + kC3) * eps + kC2) * eps * eps;
    const double ta = 134217728.0 * a;
    const double ahi = ta - (ta - a);
    const double alo = a - ahi;
    const double hy = 0.5 * y;
    const double S = y + hy * ahi;
    const double E = hy * ahi + (y - S);
    const double Q2 = Q - 0.5 * (Xlo * y2 - alo);
    const double R = (y * Q2 + E) + S;
    *r = float(R * bitsd(uint64_t(-(e - p) / 2 + 1023) << 52));
    return 0;
}

KVR_VM_KERNEL(own_kvrs_sInvSqrt_T1LAynn, InvSqrt<invsqrt_la>)
KVR_VM_KERNEL(own_kvrs_sInvSqrt_T1HAynn, InvSqrt<invsqrt_ha>)
// The same computation as the lower-accuracy kernel, under its own name.
KVR_VM_KERNEL(own_kvrs_sInvSqrt_T1EPnnn, InvSqrt<invsqrt_la>)
