// Cube roots and reciprocal cube roots of a float vector: the significand reduced
// to the midpoint of its 32nd of [1, 2), a table value for the midpoint and the
// exponent's residue modulo 3, and a short series in the reduced argument.
#include "vmath/cbrt_tables.h"
#include "vmath/vm_frame.h"

#include <cmath>

namespace {

using namespace kvr::vm;
using kvr::vm::cbrt::kTab;

constexpr float kC1 = bitsf(0x3EAAAC91), kC2 = bitsf(0xBDE3A962);  // cube root, LA
constexpr float kThird = bitsf(0x3EAAAAAB);                         // cube root, EP and HA a1
constexpr float kA2 = bitsf(0xBDE38E39), kA3 = bitsf(0x3D7CD6EA), kA4 = bitsf(0xBD288F47);
constexpr float kE1 = bitsf(0xBEAAAAAB), kE2 = bitsf(0x3E638E39), kE3 = bitsf(0xBE30FCD7),
                kE4 = bitsf(0x3E137D5E);  // reciprocal cube root

// The reduction of four lanes, with the rows of their table index k = 32 r + j
// (row 0 for special lanes): t = (c_j - m) N_j, the table value and its remainder,
// and q for the scale.
struct Reduced {
    __m128 t, hi, lo;
    __m128i q;
    int special;
};
[[gnu::always_inline]] inline Reduced reduce(__m128 x, const cbrt::Row* rows) {
    Reduced R;
    const __m128i X = _mm_castps_si128(x);
    const __m128i E = _mm_and_si128(_mm_srli_epi32(X, 23), _mm_set1_epi32(0xFF));
    const __m128i sp = _mm_or_si128(_mm_cmpeq_epi32(E, _mm_setzero_si128()), _mm_cmpeq_epi32(E, _mm_set1_epi32(0xFF)));
    R.special = _mm_movemask_ps(_mm_castsi128_ps(sp));
    const __m128i q = _mm_srli_epi32(_mm_mullo_epi32(E, _mm_set1_epi32(1365)), 12);
    const __m128i r = _mm_sub_epi32(_mm_sub_epi32(E, _mm_set1_epi32(1)), _mm_mullo_epi32(q, _mm_set1_epi32(3)));
    const __m128i j = _mm_and_si128(_mm_srli_epi32(X, 18), _mm_set1_epi32(31));
    const __m128i k = _mm_andnot_si128(sp, _mm_add_epi32(_mm_slli_epi32(r, 5), j));
    alignas(16) int32_t kk[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(kk), k);
    __m128 n = _mm_load_ps(&rows[kk[0]].n), hi = _mm_load_ps(&rows[kk[1]].n);
    __m128 lo = _mm_load_ps(&rows[kk[2]].n), pad = _mm_load_ps(&rows[kk[3]].n);
    _MM_TRANSPOSE4_PS(n, hi, lo, pad);
    const __m128 nm = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(X, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(int32_t(0xBF800000u))));
    const __m128 nc = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(X, _mm_set1_epi32(0x007E0000)), _mm_set1_epi32(int32_t(0xBF820000u))));
    R.t = _mm_mul_ps(_mm_sub_ps(nm, nc), n);
    R.hi = hi;
    R.lo = lo;
    R.q = q;
    return R;
}
inline __m128 scale(__m128 x, __m128i field) {  // sign of x, exponent field `field`, fraction 0
    return _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(int32_t(0x80000000u))),
                                         _mm_slli_epi32(field, 23)));
}
inline __m128 mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
inline __m128 add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
inline __m128 s4(float f) { return _mm_set1_ps(f); }

enum class Acc { LA, HA, EP };

// Horner's rule from the highest coefficient: ((c[0] t + c[1]) t + ...) + c[n-1].
template <int n>
[[gnu::always_inline]] inline __m128 horner(const float (&c)[n], __m128 t) {
    __m128 p = s4(c[0]);
    for (int i = 1; i < n; ++i) p = add(mul(p, t), s4(c[i]));
    return p;
}

// What separates the cube root from its reciprocal: the scale's exponent field
// (base + q or base - q), the tables and the series coefficients per variant.
struct CbrtFn {
    static constexpr int kBase = 85, kSign = 1;
    static constexpr const cbrt::Row* rows = cbrt::kCbrtRows.data();
    static constexpr float la[2] = {kC2, kC1};
    static constexpr float ep = kThird;
    static constexpr float ha[4] = {kA4, kA3, kA2, kThird};
};
struct InvCbrtFn {
    static constexpr int kBase = 169, kSign = -1;
    static constexpr const cbrt::Row* rows = cbrt::kInvCbrtRows.data();
    static constexpr float la[3] = {kE3, kE2, kE1};
    static constexpr float ep = kE1;
    static constexpr float ha[4] = {kE4, kE3, kE2, kE1};
};

// LA: T + (P(t) (t T)); EP: T + ((t T) k); HA: Th + (Tl + P(t) (t Th)).
template <class F, Acc A>
[[gnu::always_inline]] inline __m128 root_eval(__m128 x, int& special) {
    const Reduced R = reduce(x, F::rows);
    special = R.special;
    const __m128i q = F::kSign > 0 ? R.q : _mm_sub_epi32(_mm_setzero_si128(), R.q);
    const __m128 S = scale(x, _mm_add_epi32(q, _mm_set1_epi32(F::kBase)));
    const __m128 t = R.t;
    const __m128 T = mul(S, R.hi);
    if constexpr (A == Acc::LA) {
        return add(T, mul(horner(F::la, t), mul(t, T)));
    } else if constexpr (A == Acc::EP) {
        return add(T, mul(mul(t, T), s4(F::ep)));
    } else {
        const __m128 Tl = mul(S, R.lo);
        return add(T, add(Tl, mul(horner(F::ha, t), mul(t, T))));
    }
}
template <Acc A>
[[gnu::always_inline]] inline __m128 cbrt_eval(__m128 x, int& special) {
    return root_eval<CbrtFn, A>(x, special);
}
template <Acc A>
[[gnu::always_inline]] inline __m128 invcbrt_eval(__m128 x, int& special) {
    return root_eval<InvCbrtFn, A>(x, special);
}

template <Acc A, int Block>
using Cbrt = Policy<Block, true, cbrt_eval<A>, vscbrt_cout_rare>;
template <Acc A>
using InvCbrt = Policy<16, true, invcbrt_eval<A>, vsinvcbrt_cout_rare>;

// The special-value routine of the reciprocal cube root: R_k = n_k / 256 with n_k
// the integer nearest 256 v_k^(-1/3), v_k = 2^r (1 + j/32), k = 32 r + j, v_96 = 8.
constexpr std::array<double, 97> make_recip_seeds() {
    std::array<double, 97> t{};
    for (int k = 0; k <= 96; ++k) {
        const int r = k / 32, j = k % 32;
        // 256^3 / v = 2^(29 - r) / (32 + j), or 2^21 for v = 8.
        const __int128 num = k == 96 ? (__int128(1) << 21) : (__int128(1) << (29 - r));
        const __int128 den = k == 96 ? 1 : 32 + j;
        __int128 n = 1;
        while ((n + 1) * (n + 1) * (n + 1) * den <= num) ++n;  // floor of the cube root
        // round: n + 1 when (n + 1/2)^3 < num / den
        const __int128 h = 2 * n + 1;
        if (h * h * h * den < 8 * num) ++n;
        t[size_t(k)] = double(n) / 256.0;
    }
    return t;
}
constexpr auto kR = make_recip_seeds();
static_assert(kR[0] * 256 == 256 && kR[1] * 256 == 253 && kR[2] * 256 == 251 && kR[32] * 256 == 203);
static_assert(kR[54] * 256 == 171 && kR[95] * 256 == 129 && kR[96] * 256 == 128);

constexpr double kA1h = 0.33333587646484375, kA1l = -2.5431315104610494e-06, kP2 = 0.22222222222222693,
                 kP3 = 0.17283950617560911, kP4 = 0.14403292171950535, kP5 = 0.1248285050618767,
                 kP6 = 0.11095911313417617, kP7 = 0.10047703844314275, kP8 = 0.091523835744839049;

}  // namespace

KVR_IMPL int vscbrt_cout_rare(const float* px, float* r) {
    const float x = *px;
    const uint32_t E = (fbits(x) >> 23) & 0xFF;
    if (E == 0xFF) {
        *r = x + x;
    } else if (x == 0.0f) {
        *r = x;
    } else {  // subnormal: scaled into the normal range, the higher-accuracy evaluation, scaled back
        int special;
        const float xs = x * bitsf(0x7E800000);
        *r = _mm_cvtss_f32(cbrt_eval<Acc::HA>(_mm_set1_ps(xs), special)) * bitsf(0x2A800000);
    }
    return 0;
}

KVR_IMPL int vsinvcbrt_cout_rare(const float* px, float* r) {
    const float x = *px;
    const uint32_t b = fbits(x);
    if ((b & 0x7F800000) == 0x7F800000) {
        *r = (b & 0x007FFFFF) ? x / x : float(0.0 / double(x));
        return 0;
    }
    if (x == 0.0f) {
        *r = float(1.0 / double(x));
        return kWarningPole;
    }
    const double a = std::fabs(double(x));
    const uint64_t ab = dbits(a);
    const int e = int(ab >> 52) - 1023;
    const int q = e >= 0 ? e / 3 : -((-e + 2) / 3);  // floor(e / 3)
    const int rr = e - 3 * q;
    const double m = bitsd((ab & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const double v = m * double(1 << rr);
    const int j = int(dbits(140737488355329.0 + m) & 63);
    const double R = kR[size_t(32 * rr + j)];
    const double R3 = R * R * R;
    const double s37 = 137438953472.0;
    const double vh = v * s37 - (v * s37 - v);
    const double vl = v - vh;
    const double u1 = 1.0 - vh * R3;
    const double w = vl * R3;
    const double u = u1 - w;
    const double u1h = u1 * s37 - (u1 * s37 - u1);
    const double u1l = u1 - u1h;
    const double P = ((((((kP8 * u + kP7) * u + kP6) * u + kP5) * u + kP4) * u + kP3) * u + kP2) * u * u;
    const double h = (kA1h * u1h) * R;
    const double s = R + h;
    const double err = h + (R - s);
    const double tail = ((u1l - w) * kA1h + (kA1l * u + P)) * R;
    const double sc = bitsd(uint64_t(1023 - q) << 52) * ((b >> 31) ? -1.0 : 1.0);
    *r = float(((s + err) + tail) * sc);
    return 0;
}

KVR_VM_KERNEL(own_kvrs_sCbrt_T1LAynn, Cbrt<Acc::LA, 16>)
KVR_VM_KERNEL(own_kvrs_sCbrt_T1HAynn, Cbrt<Acc::HA, 8>)
KVR_VM_KERNEL(own_kvrs_sCbrt_T1EPnnn, Cbrt<Acc::EP, 16>)
KVR_VM_KERNEL(own_kvrs_sInvCbrt_T1LAynn, InvCbrt<Acc::LA>)
KVR_VM_KERNEL(own_kvrs_sInvCbrt_T1HAynn, InvCbrt<Acc::HA>)
KVR_VM_KERNEL(own_kvrs_sInvCbrt_T1EPnnn, InvCbrt<Acc::EP>)
