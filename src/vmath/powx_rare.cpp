// One lane of x^y in double precision: the special values of the power function
// and, for finite operands, |x|^y with head-and-tail arithmetic, rounded once to
// float.
#include "vmath/vm_frame.h"

#include <array>
#include <cmath>

namespace {

using kvr::vm::bitsd;
using kvr::vm::bitsf;
using kvr::vm::dbits;
using kvr::vm::fbits;

struct DD {
    double hi, lo;
};
constexpr DD dd_of(long double v) {
    const double hi = double(v);
    return {hi, double(v - hi)};
}

// Exact sum and product of two doubles as head and tail.
inline DD two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
inline DD fast_two_sum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}
constexpr double kSplit27 = 134217729.0;  // 2^27 + 1
inline DD split(double a) {
    const double t = kSplit27 * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}
inline DD two_prod(double a, double b) {
    const double p = a * b;
    const DD as = split(a), bs = split(b);
    return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

// First reduction: r1_i = round(2^15 / (1 + i/32)) / 2^15 for i = 0..32, indexed
// by the top five mantissa bits rounded by the sixth, and -log2(r1_i) as head and
// tail. From i = 16 (mantissas of 1.484375 and above) the exponent is counted one
// higher and the logarithm stored less one, so the reduced logarithm stays small.
struct Red {
    double r;
    DD nlog2;
};
constexpr std::array<Red, 33> make_reduction() {
    std::array<Red, 33> t{};
    for (int i = 0; i <= 32; ++i) {
        const long long d = 32 + i;
        const long long n = ((1LL << 21) + d) / (2 * d);  // round(2^20 / d)
        const long double r = n / 32768.0L;
        long double v = -__builtin_log2l(r);
        if (i >= 16) v -= 1.0L;
        t[i] = {double(r), dd_of(v)};
    }
    return t;
}
constexpr auto kRed = make_reduction();
static_assert(kRed[0].r == 1.0 && kRed[32].r == 0.5 && kRed[32].nlog2.hi == 0.0);

// 2^(j/128), j = 0..127, as head and tail.
constexpr std::array<DD, 128> make_exp2_table() {
    std::array<DD, 128> t{};
    for (int j = 0; j < 128; ++j) t[j] = dd_of(__builtin_exp2l(j / 128.0L));
    return t;
}
constexpr auto kExp2 = make_exp2_table();

constexpr DD kInvLn2 = dd_of(1.0L / 0.693147180559945309417232121458176568L);
constexpr double kShifter45 = 52776558133248.0;  // 1.5 * 2^45: its last bit is 1/128

// ln(1 + u) for |u| < 0.0157, as head and tail: u - u^2/2 exactly split, the
// rest u^3 (1/3 - u/4 + ...) in double, which is far below the head's last bit.
constexpr std::array<double, 11> make_recips() {
    std::array<double, 11> t{};
    for (int k = 3; k <= 13; ++k) t[size_t(k - 3)] = 1.0 / k;
    return t;
}
constexpr auto kRecip = make_recips();  // 1/3 .. 1/13

inline DD log1p_dd(double u) {
    const DD u2 = two_prod(u, u);
    double p = kRecip[10];
    for (int k = 9; k >= 0; --k) p = p * (-u) + kRecip[size_t(k)];  // sum (-u)^k / (k + 3)
    const double rest = (p * u) * u2.hi;                      // u^3 / 3 - u^4 / 4 + ...
    const DD s = fast_two_sum(u, -0.5 * u2.hi);
    return fast_two_sum(s.hi, s.lo + (-0.5 * u2.lo + rest));
}

// log2|x| for a finite non-zero float x, as head and tail.
DD log2_abs(float x) {
    const uint64_t b = dbits(std::fabs(double(x)));
    int e = int(b >> 52) - 1023;
    const uint64_t f = b & 0x000FFFFFFFFFFFFFull;
    const int i = int(((f >> 46) + 1) >> 1);
    if (i >= 16) ++e;
    const double m = bitsd(f | 0x3FF0000000000000ull);
    const double u = m * kRed[i].r - 1.0;  // exact: 24 x 16 bits, then Sterbenz
    const DD l = log1p_dd(u);
    // (l.hi, l.lo) / ln 2
    const DD p = two_prod(l.hi, kInvLn2.hi);
    const DD lg = fast_two_sum(p.hi, p.lo + (l.hi * kInvLn2.lo + l.lo * kInvLn2.hi));
    // e + table + lg
    const DD a = two_sum(double(e), kRed[i].nlog2.hi);
    const DD c = two_sum(a.hi, lg.hi);
    return fast_two_sum(c.hi, c.lo + (a.lo + (kRed[i].nlog2.lo + lg.lo)));
}

int biased_exponent(double d) { return int((dbits(d) >> 52) & 0x7FF); }

// s * |x|^y for finite x and y, x neither 0 nor +1 or -1.
double finite_power(float x, float y, double s) {
    const DD l = log2_abs(x);
    const double yd = y;
    const int es = biased_exponent(yd) + biased_exponent(l.hi);
    if (es >= 2057) {  // |y log2|x|| >= 2^11
        const bool pos = (yd > 0) == (l.hi > 0);
        const double big = 0x1p1023, tiny = 0x1p-1022;
        return pos ? s * (big * big) : s * (tiny * tiny);
    }
    if (es < 1985) return s * (1.0 + 0x1p-1022);  // |z| below 2^-60
    const DD p = two_prod(yd, l.hi);
    const DD z = fast_two_sum(p.hi, p.lo + yd * l.lo);
    const double n = (z.hi + kShifter45) - kShifter45;  // z rounded to a multiple of 1/128
    const long long ni = (long long)(n * 128.0);
    const double g = (z.hi - n) + z.lo;
    const double q = ((((0.0013333558146428443 * g + 0.009618129107628477) * g + 0.05550410866482158) * g +
                       0.24022650695910072) * g + 0.6931471805599453) * g;
    const DD& t = kExp2[size_t(ni & 127)];
    const double v = t.hi + (t.hi * q + t.lo);
    const long long k = ni >> 7;  // floor(n / 128)
    if (k > 1023) {
        const double big = 0x1p1023;
        return s * (big * big);
    }
    if (k < -1022) {  // far below the float range
        const double tiny = 0x1p-200;
        return s * ((v * 0x1p-1000) * tiny * tiny);
    }
    return s * (v * bitsd(uint64_t(k + 1023) << 52));
}

}  // namespace

KVR_IMPL int vspowx_cout_rare(const float* px, const float* py, float* r) {
    const float x = *px, y = *py;
    const uint32_t xb = fbits(x), yb = fbits(y);
    const bool xnan = (xb & 0x7FFFFFFF) > 0x7F800000, ynan = (yb & 0x7FFFFFFF) > 0x7F800000;
    if ((yb & 0x7FFFFFFF) == 0 || xb == 0x3F800000) {
        *r = 1.0f;
        return 0;
    }
    if (xnan || ynan) {  // the NaN made quiet, x's first
        *r = bitsf((xnan ? xb : yb) | 0x00400000);
        return 0;
    }
    const double xd = x, yd = y;
    const bool yinf = std::isinf(yd), xinf = std::isinf(xd);
    const bool yint = !yinf && std::trunc(yd) == yd;
    const bool yodd = yint && std::fabs(yd) < 0x1p53 && std::fmod(yd, 2.0) != 0.0;
    const bool xneg = (xb >> 31) != 0;
    if (xd == 0.0) {
        const bool neg = xneg && yodd;
        if (yd > 0) {
            *r = neg ? -0.0f : 0.0f;
            return 0;
        }
        *r = neg ? -HUGE_VALF : HUGE_VALF;
        return kvr::vm::kWarningDomain;
    }
    if (xd == -1.0 && (yint || yinf)) {
        *r = yodd ? -1.0f : 1.0f;
        return 0;
    }
    if (!xinf && !yinf) {
        if (xneg && !yint) {
            *r = bitsf(0xFFC00000);  // the processor's default NaN
            return kvr::vm::kWarningDomain;
        }
        *r = float(finite_power(x, y, xneg && yodd ? -1.0 : 1.0));
        return 0;
    }
    const bool neg = xneg && yodd;
    if (std::fabs(xd) >= 1.0) {
        if (yd > 0) *r = neg ? -HUGE_VALF : HUGE_VALF;
        else *r = neg ? -0.0f : 0.0f;
    } else {
        *r = yd > 0 ? 0.0f : HUGE_VALF;
    }
    return 0;
}
