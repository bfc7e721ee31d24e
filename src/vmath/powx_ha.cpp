// x^y for a float vector, higher-accuracy variant: the logarithm and the
// exponential in double precision from a 513-entry and a 2048-entry table, one
// rounding to float at the end.
#include "vmath/powx_common.h"

#include <array>
#include <cmath>

namespace {

using namespace kvr::vm;

uint32_t _ZFL_THISFUNC_NAME_sPowx_Q4HAynn = 0;

// T[r - 512] = -ln(r / 512) for r up to 724, -ln(r / 1024) above, each correctly
// rounded to double (the constant folding of the logarithm rounds once).
constexpr std::array<double, 513> make_log_table() {
    std::array<double, 513> t{};
    for (int r = 512; r <= 1024; ++r) t[size_t(r - 512)] = -__builtin_log(r / (r <= 724 ? 512.0 : 1024.0));
    return t;
}
constexpr auto kLog = make_log_table();
static_assert(kLog[0] == 0.0 && kLog[1] == -0.0019512201312617493 && kLog[212] == -0.34646676734620857);
static_assert(kLog[213] == 0.3453001507447783 && kLog[511] == 0.0009770396478266127 && kLog[512] == 0.0);

// E[j] = 2^(j/2048) times the entry for 0, rounded to double.
constexpr double kE0 = 0.9999999928394805;
constexpr std::array<double, 2048> make_exp_table() {
    std::array<double, 2048> t{};
    for (int j = 0; j < 2048; ++j) t[size_t(j)] = double(__builtin_exp2l(j / 2048.0L) * (long double)kE0);
    return t;
}
constexpr auto kExp = make_exp_table();
static_assert(kExp[0] == kE0 && kExp[1] == 1.000338500889739 && kExp[1024] == 1.4142135522465913 &&
              kExp[2047] == 1.9993231986762945);

constexpr double kLn2 = 0.6931471805599453, kC2 = -0.49999999999988803, kC3 = 0.33333333333308374;
constexpr double kToExp = 2954.639443740597;  // 2048 / ln 2
constexpr double kShift52 = 6755399441055744.0;  // 1.5 * 2^52
constexpr double kA = 0.00033850805268231294;    // 2^(1/2048) - 1
constexpr uint32_t kZLimitHi = 0x4059FE36;       // |z| >= 103.97210693359375

// One lane of the general path for a positive normal x; *special when |z| is too
// large for it.
inline double pow_lane(float x, double Y, bool* special) {
    const double X = x;
    const uint64_t Xb = dbits(X);
    const double m = bitsd((Xb & 0x000FFFFFFFFFFFFFull) | 0x3F50000000000000ull);  // in [2^-10, 2^-9)
    const float est = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(float(m))));
    const double r = _mm_cvtsd_f64(
        _mm_round_sd(_mm_setzero_pd(), _mm_set_sd(double(est)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
    const double u = m * r - 1.0;
    const int E = int(Xb >> 52);
    const double k = double(r > 724.0 ? E - 1023 : E - 1022);
    const double L = k * kLn2 + (kLog[size_t(int(r) - 512)] + (u + (u * u) * (kC2 + kC3 * u)));
    const double z = L * Y;
    *special = uint32_t(dbits(std::fabs(z)) >> 32) > kZLimitHi;

    const double t = z * kToExp;
    const double n = ((t - 0.5) + kShift52) - kShift52;
    const double f = t - n;
    const int64_t ni = int64_t(n);
    const double e = kExp[size_t(ni & 2047)];
    const double w = e + e * (kA * f);
    return bitsd(dbits(w) + (uint64_t(ni >> 11) << 52));  // w 2^q
}

struct PowHA {
    static constexpr int kBlock = 8;
    static constexpr bool kHead = true;
    float y;
    bool allSpecial;
    explicit PowHA(float yy) : y(yy), allSpecial((fbits(yy) & 0x7FFFFFFF) >= 0x7F800000) {}

    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const {
        alignas(16) float xs[4], rs[4];
        _mm_store_ps(xs, x);
        // x not a positive normal below the largest float
        special = biased_above(x, 0x80800000u, 0xFEFFFFFEu);
        if (allSpecial) special = 0xF;
        const double Y = y;
        for (int l = 0; l < 4; ++l) {
            if (special >> l & 1) {
                rs[l] = 0.0f;
                continue;
            }
            bool big;
            rs[l] = float(pow_lane(xs[l], Y, &big));
            if (big) special |= 1 << l;
        }
        return _mm_load_ps(rs);
    }
    int lane(float x, float* r) const { return vspowx_cout_rare(&x, &y, r); }
};

}  // namespace

KVR_IMPL Status own_kvrs_sPowx_Q4HAynn(const float* src, float* dst, int len, float y) {
    switch (fbits(y)) {
    case 0x00000000: case 0x80000000: return served_power(src, dst, len, 0);
    case 0x3F800000: return served_power(src, dst, len, 1);
    case 0x40000000: return served_power(src, dst, len, 2);
    case 0xBF800000: return own_kvrs_sInv_Q4_ttab[1](src, dst, len);
    case 0x3F000000: return own_kvrs_sSqrt_Q4_ttab[1](src, dst, len);
    case 0xBF000000: return own_kvrs_sInvSqrt_Q4_ttab[1](src, dst, len);
    case 0x3FC00000: return own_kvrs_sPow3o2_Q4_ttab[1](src, dst, len);
    default: break;
    }
    if (const Status st = check_args(src, dst, len); st != StatusOk) return st;
    FpEnv env;
    const PowHA k(y);
    return Walk<PowHA>(k, src, dst, len, &_ZFL_THISFUNC_NAME_sPowx_Q4HAynn).run();
}
