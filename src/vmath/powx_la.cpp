// x^y for a float vector and a scalar float exponent, lower-accuracy variant:
// exact-pattern exponents served by loops or other kernels, every other exponent
// by e^(y ln x) in single precision with head-and-tail arithmetic.
#include "vmath/powx_common.h"

#include <array>

namespace {

using namespace kvr::vm;

// ln(1/r_j) in two parts for r_j = round(256 / (1 + j/64)) / 256, j = 0..64:
// hi rounded down to a multiple of 2^-14, lo the rest rounded to float.
struct alignas(16) LogEntry {
    float hi, lo, r, pad;
};
constexpr std::array<LogEntry, 65> make_log_table() {
    std::array<LogEntry, 65> t{};
    for (int j = 0; j <= 64; ++j) {
        const int d = 64 + j;
        const int n = (2 * 16384 + d) / (2 * d);  // round(16384 / d)
        const long double r = n / 256.0L;
        const long double v = -__builtin_logl(r);
        const long double hi = __builtin_floorl(v * 16384.0L) / 16384.0L;
        t[j] = {float(hi), float(v - hi), float(r), 0.0f};
    }
    return t;
}
constexpr auto kLog = make_log_table();
static_assert(kLog[0].hi == 0.0f && kLog[0].lo == 0.0f && kLog[0].r == 1.0f);
static_assert(kLog[1].r == 0.984375f && kLog[3].r == 0.95703125f && kLog[64].r == 0.5f);
static_assert(kLog[64].hi == 0.693115234375f);
static_assert(kLog[64].lo == 3.19461833e-05f);

// Constants of the general path, by their bits.
constexpr uint32_t kSplit = 0x45800800;      // 4097
constexpr uint32_t kMantTop9 = 0x7FFFC000;
constexpr uint32_t kLnQ4 = 0xBE800000;       // -0.25
constexpr uint32_t kLnQ3 = 0x3EAAAAAB;       // 0.333333343
constexpr uint32_t kLnQ2 = 0xBF000000;       // -0.5
constexpr uint32_t kLn2HiL = 0x3F317000;     // 0.693115234375
constexpr uint32_t kLn2LoL = 0x3805FDF4;     // 3.19461833e-05
constexpr uint32_t kNearOneBias = 0x407E0000;
constexpr uint32_t kNearOneLimit = 0x7FFC0000;
constexpr uint32_t kHeadLimit = 0x42819F00;  // 64.8105469
constexpr uint32_t kInvLn2 = 0x3FB8AA3B;     // 1.44269502
constexpr uint32_t kShifter = 0x4B400000;    // 1.5 * 2^23
constexpr uint32_t kLn2HiE = 0x3F317200;     // 0.693145752
constexpr uint32_t kLn2LoE = 0x35BFBE8E;     // 1.42860677e-06
constexpr uint32_t kE1 = 0x3F7FFFFE, kE2 = 0x3EFFFF34, kE3 = 0x3E2AACAC, kE4 = 0x3D2B8392,
                   kE5 = 0x3C07D9FE;
constexpr uint32_t kOne = 0x3F800000;
// Bit masks and integer biases of the general path.
constexpr uint32_t kIdxMask = 0x007F0000, kIdxRound = 0x00010000, kExpBias = 127, kMantMask = 0x007FFFFF;
constexpr uint32_t kBadBias = 0x7F800000, kBadLimit = 0xFEFFFFFE, kAbsMask = 0x7FFFFFFF;
constexpr uint32_t kRowMask = ~0xFu;  // 16 j from ((x & 0x7F0000) + 0x10000) >> 13
static_assert(sizeof(LogEntry) == 16);

// Every constant of the general path as four equal lanes in memory, so that the
// arithmetic takes them as memory operands instead of holding them in registers
// (or rebuilding them) across the lockstep vectors.
constexpr uint32_t kVecBits[] = {kSplit, kMantTop9, kLnQ4, kLnQ3, kLnQ2, kLn2HiL, kLn2LoL, kNearOneBias,
                                 kNearOneLimit, kHeadLimit, kInvLn2, kShifter, kLn2HiE, kLn2LoE, kE1, kE2, kE3,
                                 kE4, kE5, kOne, kIdxMask, kIdxRound, kExpBias, kMantMask, kBadBias, kBadLimit,
                                 kAbsMask, kRowMask};
constexpr int kVecCount = int(sizeof kVecBits / sizeof kVecBits[0]);
constexpr int vec_slot(uint32_t b) {
    for (int i = 0; i < kVecCount; ++i)
        if (kVecBits[i] == b) return i;
    return -1;
}
struct alignas(16) Splat {
    uint32_t u[4];
};
constexpr std::array<Splat, kVecCount> make_vec_table() {
    std::array<Splat, kVecCount> t{};
    for (int i = 0; i < kVecCount; ++i) t[i] = {{kVecBits[i], kVecBits[i], kVecBits[i], kVecBits[i]}};
    return t;
}
constexpr auto kVec = make_vec_table();

// The table as the compiler may not see through: its entries stay memory operands.
struct VecConsts {
    const Splat* t;
    [[gnu::always_inline]] VecConsts() : t(kVec.data()) { asm("" : "+r"(t)); }
    template <uint32_t B>
    [[gnu::always_inline]] __m128 f() const {
        constexpr int s = vec_slot(B);
        static_assert(s >= 0, "a constant missing from kVecBits");
        return _mm_load_ps(reinterpret_cast<const float*>(t[s].u));
    }
    template <uint32_t B>
    [[gnu::always_inline]] __m128i i() const {
        return _mm_castps_si128(f<B>());
    }
};


// N vectors of four float lanes, operated on in lockstep.
template <int N>
struct Lanes {
    __m128 v[N];
    using L = Lanes;
    template <class F>
    [[gnu::always_inline]] static L map(F f) {
        L r;
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) r.v[i] = f(i);
        return r;
    }
    static __m128i I(__m128 a) { return _mm_castps_si128(a); }
    static __m128 F(__m128i a) { return _mm_castsi128_ps(a); }
    [[gnu::always_inline]] static L splat(__m128 a) { return map([&](int) { return a; }); }
    [[gnu::always_inline]] static L splat(float a) { return splat(_mm_set1_ps(a)); }
    [[gnu::always_inline]] friend L operator+(const L& a, const L& b) { return map([&](int i) { return _mm_add_ps(a.v[i], b.v[i]); }); }
    [[gnu::always_inline]] friend L operator-(const L& a, const L& b) { return map([&](int i) { return _mm_sub_ps(a.v[i], b.v[i]); }); }
    [[gnu::always_inline]] friend L operator*(const L& a, const L& b) { return map([&](int i) { return _mm_mul_ps(a.v[i], b.v[i]); }); }
    [[gnu::always_inline]] static L and_b(const L& a, __m128 m) { return map([&](int i) { return _mm_and_ps(a.v[i], m); }); }
    [[gnu::always_inline]] static L or_b(const L& a, __m128 m) { return map([&](int i) { return _mm_or_ps(a.v[i], m); }); }
    [[gnu::always_inline]] static L or_v(const L& a, const L& b) { return map([&](int i) { return _mm_or_ps(a.v[i], b.v[i]); }); }
    [[gnu::always_inline]] static L srl(const L& a, int n) { return map([&](int i) { return F(_mm_srli_epi32(I(a.v[i]), n)); }); }
    [[gnu::always_inline]] static L sll(const L& a, int n) { return map([&](int i) { return F(_mm_slli_epi32(I(a.v[i]), n)); }); }
    [[gnu::always_inline]] static L add_i(const L& a, __m128i k) { return map([&](int i) { return F(_mm_add_epi32(I(a.v[i]), k)); }); }
    [[gnu::always_inline]] static L add_i(const L& a, const L& b) { return map([&](int i) { return F(_mm_add_epi32(I(a.v[i]), I(b.v[i]))); }); }
    [[gnu::always_inline]] static L sub_i(const L& a, __m128i k) { return map([&](int i) { return F(_mm_sub_epi32(I(a.v[i]), k)); }); }
    [[gnu::always_inline]] static L gt_i(const L& a, __m128i k) { return map([&](int i) { return F(_mm_cmpgt_epi32(I(a.v[i]), k)); }); }
    [[gnu::always_inline]] static L cvt(const L& a) { return map([&](int i) { return _mm_cvtepi32_ps(I(a.v[i])); }); }
    [[gnu::always_inline]] static L sel(const L& m, const L& a, const L& b) { return map([&](int i) { return _mm_blendv_ps(b.v[i], a.v[i], m.v[i]); }); }
    [[gnu::always_inline]] static int movemask(const L& a) {
        int r = 0;
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) r |= _mm_movemask_ps(a.v[i]) << (4 * i);
        return r;
    }
};

struct PowGeneral : PowerExponent {
    static constexpr int kBlock = 24;  // six vectors
    static constexpr bool kHead = true;

    float yhi, ylo;
    __m128 yhiv, ylov;

    explicit PowGeneral(float yy) : PowerExponent(yy) {
        const float s = bitsf(kSplit);
        const float t = s * y;
        yhi = t - (t - y);
        ylo = y - yhi;
        yhiv = _mm_set1_ps(yhi);
        ylov = _mm_set1_ps(ylo);
    }

    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const {
        __m128 r;
        eval_n<1>(&x, &r, special);
        return r;
    }

    // The vectors of a block in lockstep, every step below on all of them before
    // the next, so that their dependency chains overlap (six measured best: more
    // spill registers than they gain).
    template <int N>
    [[gnu::always_inline]] void eval_n(const __m128* xv, __m128* out, int& special) const {
        lockstep<N>(xv, out, special);
    }
    template <int N>
    [[gnu::always_inline]] void lockstep(const __m128* xv, __m128* out, int& special) const {
        using V = Lanes<N>;
        const VecConsts kc;
        V x, hi, lo, r;
#pragma GCC unroll 8
        for (int v = 0; v < N; ++v) {
            x.v[v] = xv[v];
            // Byte offsets 16 j of the table rows, j = ((x & 0x7F0000) + 0x10000) >> 17,
            // taken out two at a time.
            const __m128i j16 = _mm_and_si128(
                _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(_mm_castps_si128(xv[v]), kc.i<kIdxMask>()), kc.i<kIdxRound>()),
                               13),
                kc.i<kRowMask>());
            const uint64_t j01 = uint64_t(_mm_cvtsi128_si64(j16)), j23 = uint64_t(_mm_extract_epi64(j16, 1));
            const char* const rows = reinterpret_cast<const char*>(kLog.data());
            __m128 t0 = _mm_load_ps(reinterpret_cast<const float*>(rows + uint32_t(j01)));
            __m128 t1 = _mm_load_ps(reinterpret_cast<const float*>(rows + (j01 >> 32)));
            __m128 t2 = _mm_load_ps(reinterpret_cast<const float*>(rows + uint32_t(j23)));
            __m128 t3 = _mm_load_ps(reinterpret_cast<const float*>(rows + (j23 >> 32)));
            _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
            hi.v[v] = t0, lo.v[v] = t1, r.v[v] = t2;
        }
        const V X = x;  // the same lanes read as integers
        // x not a positive normal below the largest float:
        // (X - 0x00800000) > 0x7EFFFFFE unsigned, as a signed comparison of the
        // same difference with its sign bit flipped. Taken out to a lane mask
        // first, so that x need not stay live in a register.
        const int xbad = V::movemask(V::gt_i(V::add_i(X, kc.i<kBadBias>()), kc.i<kBadLimit>()));
        const V e = V::cvt(V::sub_i(V::srl(X, 23), kc.i<kExpBias>()));
        const V m = V::or_b(V::and_b(X, kc.f<kMantMask>()), kc.f<kOne>());
        const V near = V::gt_i(V::add_i(X, kc.i<kNearOneBias>()), kc.i<kNearOneLimit>());

        const V mhi = V::and_b(m, kc.f<kMantTop9>());
        const V mlo = m - mhi;
        const V uhi = (mhi * r) - V::splat(kc.f<kOne>());
        const V b = r * mlo;
        const V u = uhi + b;
        const V a = (hi + uhi) + (V::splat(kc.f<kLn2HiL>()) * e);
        const V c = lo + (e * V::splat(kc.f<kLn2LoL>()));

        V q = V::splat(kc.f<kLnQ4>()) * u;
        q = q + V::splat(kc.f<kLnQ3>());
        q = q * u;
        const V w = u * u;
        q = q + V::splat(kc.f<kLnQ2>());
        q = q * w;
        q = q + c;

        const V h = V::sel(near, b + a, a);
        const V l = V::sel(near, q, b + q);

        const V s = h + l;
        const V t = V::splat(kc.f<kSplit>()) * s;
        const V shi = (s + t) - t;
        const V slo = l + (h - shi);

        const V Yhi = V::splat(yhiv), Ylo = V::splat(ylov);
        const V phi = Yhi * shi;
        const V plo = ((Ylo * slo) + (shi * Ylo)) + (slo * Yhi);

        // Special lanes: x as above, or |y ln x| too large.
        const V pbad = V::gt_i(V::and_b(phi, kc.f<kAbsMask>()), kc.i<kHeadLimit>());
        special = xbad | V::movemask(pbad) | (allSpecial ? int(~0u >> (32 - 4 * N)) : 0);

        const V shifter = V::splat(kc.f<kShifter>());
        const V vv = (phi * V::splat(kc.f<kInvLn2>())) + shifter;
        const V K = V::sll(vv, 23);
        const V k = vv - shifter;
        V g = (phi - (V::splat(kc.f<kLn2HiE>()) * k)) - (k * V::splat(kc.f<kLn2LoE>()));
        g = plo + g;

        V z = V::splat(kc.f<kE5>()) * g;
        z = z + V::splat(kc.f<kE4>());
        z = z * g;
        z = z + V::splat(kc.f<kE3>());
        z = z * g;
        z = z + V::splat(kc.f<kE2>());
        z = z * g;
        z = z + V::splat(kc.f<kE1>());
        z = g * z;
        z = z + V::splat(kc.f<kOne>());
        const V res = V::add_i(z, K);
#pragma GCC unroll 8
        for (int v = 0; v < N; ++v) out[v] = res.v[v];
    }
};

}  // namespace

KVR_IMPL Status own_kvrs_sPowx_Q4LAynn(const float* src, float* dst, int len, float y) {
    static uint32_t _ZFL_THISFUNC_NAME = 0;
    return routed_power<0, PowGeneral>(src, dst, len, y, &_ZFL_THISFUNC_NAME);
}
