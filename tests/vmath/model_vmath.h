// Scalar models of the vector-math kernels, written from their documented
// operation sequences, and long-double references for the accuracy checks.
// Nothing here includes the library's sources.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <xmmintrin.h>

namespace mvm {

// Evaluates powers, roots and reciprocals one float at a time, with grouping and intermediate
// rounding as part of the result: regrouping an expression or fusing a multiply with an add can
// change the last bits. Most table methods split a float into exponent and fraction by bit casts,
// look up a constant by the leading fraction bits, correct it with a short polynomial and put the
// exponent back by integer arithmetic. Tables are built once, on first use. Special inputs are
// either handled inside a lane function or reported by a flag or predicate, which the caller must
// check before using the formula's value.
inline uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
inline float flt(uint32_t u) { return std::bit_cast<float>(u); }
inline uint64_t dbits_(double d) { return std::bit_cast<uint64_t>(d); }
inline double dflt_(uint64_t u) { return std::bit_cast<double>(u); }
inline int32_t sbits(float f) { return int32_t(bits(f)); }

// The processor's estimates, one lane at a time (the same tables as the packed forms).
inline float rcp_est(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }
inline float rsqrt_est(float x) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x))); }

// ---- Lower-accuracy power, general path ----

struct PowLog {
    // r approximates 1/(1 + j/64), and hi + lo is -ln(r). There are 65 entries, not 64, because
    // the index is rounded and can reach 64.
    float hi[65], lo[65], r[65];
    PowLog() {
        for (int j = 0; j <= 64; ++j) {
            // For j = 32 the quotient 256/1.5 = 170.67 rounds to 171, so r is 171/256. So few bits
            // let products with r be exact.
            const long double rr = std::nearbyintl(256.0L / (1.0L + j / 64.0L)) / 256.0L;
            const long double v = -std::log(rr);
            // Rounding down to a multiple of 2^-14 leaves hi with spare low bits, so adding it to
            // other short values loses nothing; lo carries the remainder.
            const long double h = std::floor(v * 16384.0L) / 16384.0L;
            hi[j] = float(h);
            lo[j] = float(v - h);
            r[j] = float(rr);
        }
    }
};
inline const PowLog& pow_log() {
    static const PowLog t;
    return t;
}

struct PowResult {
    float value;   // the general path's result
    bool special;  // the lane goes to the special-value handler instead
};

// One lane of the general path, every step one float operation in the documented order.
inline PowResult pow_general(float x, float y) {
    const PowLog& T = pow_log();
    const float four097 = 4097.0f;
    // Multiplying by 4097 = 2^12 + 1 and subtracting back splits y into a short upper half and a
    // remainder, so that yhi * shi below needs no rounding.
    const float ty = four097 * y;
    const float yhi = ty - (ty - y);
    const float ylo = y - yhi;
    const uint32_t X = bits(x);
    const float e = float(int32_t(X >> 23) - 127);
    const float m = flt((X & 0x007FFFFF) | 0x3F800000);
    // Rounds the top seven fraction bits to six. For x = 1.5 they give 0x400000 + 0x10000, which
    // shifted by 17 is 32; all seven bits set give 64.
    const uint32_t j = ((X & 0x007F0000) + 0x00010000) >> 17;
    const float hi = T.hi[j], lo = T.lo[j], r = T.r[j];
    // Clearing 14 bits makes mhi * r fit a float exactly, so uhi has no rounding error; the
    // cleared bits come back through b.
    const float mhi = flt(bits(m) & 0x7FFFC000);
    const float mlo = m - mhi;
    const float uhi = (mhi * r) - 1.0f;
    const float b = r * mlo;
    const float u = uhi + b;
    // The factor 0.693115234375 is 11356/16384, the same as hi[64]. Just below 1, where e = -1 and
    // j = 64, the two cancel exactly and leave uhi.
    const float a = (hi + uhi) + (0.693115234375f * e);
    const float c = lo + (e * 3.19461833e-05f);
    // Builds the terms of ln(1 + u) after the first, u^2 * (-1/2 + u/3 - u^2/4), then adds the
    // small parts of the logarithm held in c.
    float q = -0.25f * u;
    q = q + 0.333333343f;
    q = q * u;
    const float w = u * u;
    q = q - 0.5f;
    q = q * w;
    q = q + c;
    float h, l;
    // True for x strictly between 0.9921875 and 1.015625. There the main part can be tiny, so b
    // joins the high half; elsewhere it is small enough for the low half.
    if (int32_t(X + 0x407E0000u) > 0x7FFC0000) {
        h = b + a;
        l = q;
    } else {
        h = a;
        l = b + q;
    }
    const float s = h + l;
    const float t = four097 * s;
    // Splits the logarithm as y was split above. The part of h that shi drops goes into slo, so
    // the product with y can be formed in two pieces.
    const float shi = (s + t) - t;
    const float slo = l + (h - shi);
    const float phi = yhi * shi;
    const float plo = ((ylo * slo) + (shi * ylo)) + (slo * yhi);
    // The unsigned comparisons catch zero, subnormals, the largest finite float, infinity, NaN and
    // every negative x. The last test bounds the product to about 64.8, which keeps the exponent
    // added at the end in range.
    const bool special = X < 0x00800000u || X > 0x7F7FFFFEu || (bits(y) & 0x7FFFFFFF) >= 0x7F800000u ||
                         (bits(phi) & 0x7FFFFFFF) > 0x42819F00u;
    // Adding 1.5 * 2^23 rounds to an integer held in the lowest bits of v. For 2^3 that integer is
    // 3, so K is 0x01800000, and adding it to the bits of 1.0 gives 0x41000000, which is 8.
    const float v = (phi * 1.44269502f) + 12582912.0f;
    const uint32_t K = bits(v) << 23;
    const float k = v - 12582912.0f;
    // ln 2 is subtracted in two parts to keep the reduced argument accurate; plo joins only after
    // the large terms have cancelled.
    float g = (phi - (0.693145752f * k)) - (k * 1.42860677e-06f);
    g = plo + g;
    float z = 0.00829171948f * g;
    z = z + 0.0418735221f;
    z = z * g;
    z = z + 0.166674316f;
    z = z * g;
    z = z + 0.49999392f;
    z = z * g;
    z = z + 0.999999881f;
    z = g * z;
    z = z + 1.0f;
    return {flt(bits(z) + K), special};
}

// ---- x^(3/2): the table method of the special lanes ----

struct Pow3o2Tab {
    float C[5] = {flt(0x3FC00000), flt(0x3EC00000), flt(0xBD800000), flt(0x3CC00366), flt(0xBFC00465)};
    float R[32], A[64], B[64];
    Pow3o2Tab() {
        for (int i = 0; i < 32; ++i) {
            const double c = 1.0 + i / 32.0 + 1.0 / 64.0;
            R[i] = float(-1.0 / c);  // -1/c rounded once: c is exact, the double quotient is not a tie
            for (int p = 0; p < 2; ++p) {
                const long double cc = (long double)c * (p ? 2 : 1);
                const long double v = cc * std::sqrt(cc);
                // Index 32 * p + i holds (2^p * c)^(3/2) for the interval midpoint c; p supplies
                // the factor 2 when the exponent is not even. B keeps what rounding A lost.
                A[32 * p + i] = float(v);
                B[32 * p + i] = float(v - (long double)A[32 * p + i]);
            }
        }
    }
};
inline const Pow3o2Tab& pow3o2_tab() {
    static const Pow3o2Tab t;
    return t;
}

inline float pow3o2_table_method(uint32_t X) {
    const Pow3o2Tab& T = pow3o2_tab();
    // Halving an exponent needs an even one, so E - 1 is split into 2q + p. For x = 4, E = 129
    // gives q = 64 and p = 0.
    const uint32_t E = X >> 23, p = (E - 1) & 1, q = (E - 1) >> 1, i = (X & 0x007C0000) >> 18;
    const float nm = flt((X & 0x007FFFFF) | 0xBF800000), nc = flt((X & 0x007C0000) | 0xBF820000);
    // Both operands are negative and so is R, so u is (m - c) / c with its usual sign.
    const float u = (nm - nc) * T.R[i];
    float P = T.C[4] * u;
    P = P + T.C[3];
    P = P * u;
    P = P + T.C[2];
    P = P * u;
    P = P + T.C[1];
    P = P * u;
    P = P + T.C[0];
    const int k = int(32 * p + i);
    float w = (u * P) * T.A[k];
    w = w + T.B[k];
    const float v = T.A[k] + w;
    // Builds 2^(3q - 189) directly from bits; q = 64 gives 2^3. The exponent field 3q - 62 must
    // stay within 1 to 254, which the range checks and scaling in pow3o2_la ensure.
    return v * flt(3 * q * 0x00800000u - 0x1F000000u);
}

// One lane of the LA x^(3/2) kernel: the value and its lane code.
inline float pow3o2_la(float x, int* code) {
    *code = 0;
    const int32_t b = sbits(x);
    // The signed comparison also keeps negative inputs out. Inside the range, one correction step
    // refines the estimated square root, which is then multiplied by x.
    if (b >= 0x16000000 && b <= 0x69800000) {
        const float rs = rsqrt_est(x);
        const float s0 = x * rs;
        const float t = (rs * 0.5f) * s0;
        const float d = (0.5f - t) * s0;
        const float s = s0 + d;
        return s * x;
    }
    const uint32_t a = bits(x) & 0x7FFFFFFF;
    // NaN of either sign and +infinity come back unchanged. Negative infinity passes on to the
    // negative case, and -0 must be caught before it, giving +0 with code 0.
    if (a > 0x7F800000 || bits(x) == 0x7F800000) return x;
    if (a == 0) return 0.0f;
    if (b < 0) {
        *code = 19;
        return flt(0xFFC00000);
    }
    // Only positive finite values get here. The square overflows to infinity at the top and
    // underflows to zero at the bottom, as the true power also does.
    if (a > 0x6A214517 || a < 0x0D000000) return x * x;
    // Scaling by 2^60 scales the result by 2^90, which the last factor undoes.
    if (a < 0x16000000) return pow3o2_table_method(bits(x * 0x1p60f)) * 0x1p-90f;
    return pow3o2_table_method(a);
}

// ---- LA reciprocal, square root, reciprocal square root: vector formulas ----

inline float inv_la_vector(float x) {
    const float r = rcp_est(x);
    return (r + r) - ((r * x) * r);
}
inline bool inv_la_special(float x) {
    // One masked subtraction tests both ends of the range, ignoring the sign: zero and subnormals
    // wrap to large values, and magnitudes whose bits exceed 0x7E7FE800 lie above the limit too.
    return int32_t((bits(x) - 0x00800000u) & 0x7FFFFFFFu) > 0x7DFFE800;
}
inline float sqrt_la_vector(float x) {
    const float y = rsqrt_est(x);
    const float s = x * y;
    return s + (0.5f * y) * (x - s * s);
}
// The subtraction maps the smallest normal float to the lowest signed integer, so only positive
// normals with bits up to 0x7F7FF000 are not special. Zeros, negatives, infinity and NaN land
// above the limit.
inline bool sqrt_la_special(float x) { return int32_t(bits(x) - 0x80800000u) > int32_t(0xFEFFF000u); }
inline float invsqrt_la_vector(float x) {
    const float y = rsqrt_est(x);
    return ((x * y) * y - 3.0f) * (y * -0.5f);
}
// As for the square root, but with the limit at the largest finite float, 0x7F7FFFFF.
inline bool invsqrt_la_special(float x) { return int32_t(bits(x) - 0x80800000u) > int32_t(0xFEFFFFFFu); }

// ---- References ----

// Distance in units in the last place between two finite floats of one sign.
inline int64_t ulps(float a, float b) {
    // Turns sign-magnitude bits into a number line: -0 and +0 both become 0 and the smallest
    // negative float becomes -1, so adjacent floats differ by 1.
    auto key = [](float f) {
        const int32_t i = sbits(f);
        return i < 0 ? int64_t(int32_t(0x80000000u) - i) : int64_t(i);
    };
    return std::llabs(key(a) - key(b));
}

// v rounded to float, and whether v lies so close to the midpoint of two floats
// that a long-double reference cannot tell the side.
inline float round_ref(long double v, bool* nearTie) {
    const float f = float(v);
    // The neighbour is taken on the side where v lies, so mid is the only rounding boundary that
    // could change f.
    const float other = v > (long double)f ? std::nextafter(f, INFINITY) : std::nextafter(f, -INFINITY);
    const long double mid = ((long double)f + (long double)other) / 2;
    *nearTie = std::fabs(v - mid) <= std::fabs(v) * 0x1p-52L;
    return f;
}

}  // namespace mvm

namespace mvm {

// ---- Higher-accuracy and enhanced-performance vector formulas ----

inline float inv_ep_vector(float x) { return rcp_est(x); }
inline float sqrt_ha_vector(float x) {
    const float y = rsqrt_est(x);
    // g tends to sqrt(x) and h to 1/(2 * sqrt(x)). Both are corrected with the same residual r,
    // since the final step uses h to scale the error x - g * g.
    float g = x * y, h = 0.5f * y;
    const float r = 0.5f - g * h;
    g = g + g * r;
    h = h + h * r;
    return g + h * (x - g * g);
}
inline float sqrt_ep_vector(float x) { return x * rsqrt_est(x); }
inline float invsqrt_ha_vector(float x) {
    // Keeping nine significant bits makes y0 * y0 exact, so e measures the error of y0 itself; the
    // polynomial then expands (1 + e)^(-1/2) - 1.
    const float y0 = flt(bits(rsqrt_est(x)) & 0xFFFF8000u);
    const float e = (y0 * y0) * x - 1.0f;
    const float p = (-0.3125f * e + 0.375f) * e - 0.5f;
    return y0 + (e * p) * y0;
}
inline float pow3o2_ha_vector(float x) {
    const float rs = rsqrt_est(x);
    const float s0 = x * rs, h = rs * 0.5f, t = s0 * h, e = 0.5f - t;
    const float s = s0 + e * s0, h2 = h + e * h;
    // Twelve-bit halves make shi * shi and shi * xhi exact, so r recovers x - s^2, which rounding
    // s * s would lose.
    const float shi = flt(bits(s) & 0xFFFFF000u), slo = s - shi;
    const float r = ((x - shi * shi) - shi * slo) - s * slo;
    const float g = h2 * x;
    const float xhi = flt(bits(x) & 0xFFFFF000u), xlo = x - xhi;
    // Sums from the smallest term to the largest; reordering would change the rounding.
    return (((r * g) + s * xlo) + slo * xhi) + shi * xhi;
}
inline float pow3o2_ep_vector(float x) { return (rsqrt_est(x) * x) * x; }

// ---- Cube roots, reciprocal cube roots ----

// Tables from their rules: the largest float whose cube is at most a rational,
// found by exact integer comparison; remainders from long double.
struct CbrtTabs {
    float N[32], C[96], L[96], D[96], Dl[96];
    // f^3 <= num / den exactly, f a positive normal float
    static bool cube_le(float f, __int128 num, __int128 den) {
        const uint32_t b = bits(f);
        // Restores the implicit leading bit, so f^3 <= num / den becomes a comparison of integers.
        // It needs f below 2^24, or s would be negative; table values lie between 0.5 and 2.
        const __int128 M = (b & 0x7FFFFF) | 0x800000;
        const int s = 150 - int(b >> 23);  // f = M / 2^s
        return M * M * M * den <= (num << (3 * s));
    }
    static float down(long double v, __int128 num, __int128 den) {
        // The long-double value is only a starting point; the exact test decides. Equality counts:
        // for j = 30 and r = 0 the rational is 125/64 = 1.25^3, so C[30] is 1.25.
        float f = float(v);
        while (!cube_le(f, num, den)) f = std::nextafter(f, 0.0f);
        while (cube_le(std::nextafter(f, INFINITY), num, den)) f = std::nextafter(f, INFINITY);
        return f;
    }
    CbrtTabs() {
        for (int j = 0; j < 32; ++j) {
            const int n = 65 + 2 * j;
            N[j] = -64.0f / float(n);
            for (int r = 0; r < 3; ++r) {
                const int k = 32 * r + j;
                const long double v = std::cbrt((long double)n * (1 << r) / 64.0L);
                C[k] = down(v, __int128(n) << r, 64);
                L[k] = float(v - C[k]);
                D[k] = down(1.0L / v, 64, __int128(n) << r);
                Dl[k] = float(1.0L / v - D[k]);
            }
        }
    }
};
inline const CbrtTabs& cbrt_tabs() {
    static const CbrtTabs t;
    return t;
}

enum class Acc { LA, HA, EP };

// The vector evaluation of a normal x (cube root, or its reciprocal with inv).
inline float cbrt_vector(float x, Acc acc, bool inv) {
    const CbrtTabs& T = cbrt_tabs();
    const uint32_t X = bits(x), E = (X >> 23) & 0xFF;
    // q is (E - 1) / 3 rounded down and r the remainder, 0 to 2. E must be at least 1, or r wraps
    // and k leaves the table.
    const uint32_t q = (E * 1365) >> 12, r = E - 1 - 3 * q, j = (X >> 18) & 31, k = 32 * r + j;
    const float d = flt((X & 0x007FFFFF) | 0xBF800000) - flt((X & 0x007E0000) | 0xBF820000);
    const float t = d * T.N[j];
    // The sign of x passes straight to the scale. For x = 8, E = 130 gives q = 43 and r = 0, so S
    // is 2 for the root and 1/2 for its reciprocal.
    const float S = flt((X & 0x80000000) | ((inv ? 169 - q : 85 + q) << 23));
    if (!inv) {
        if (acc == Acc::LA) {
            const float Tv = S * T.C[k];
            return Tv + ((flt(0xBDE3A962) * t + flt(0x3EAAAC91)) * (t * Tv));
        }
        if (acc == Acc::EP) {
            const float Tv = S * T.C[k];
            return Tv + ((t * Tv) * flt(0x3EAAAAAB));
        }
        const float Th = S * T.C[k], Tl = S * T.L[k];
        const float P = ((flt(0xBD288F47) * t + flt(0x3D7CD6EA)) * t + flt(0xBDE38E39)) * t + flt(0x3EAAAAAB);
        return Th + (Tl + P * (t * Th));
    }
    // Coefficients of (1 + t)^(-1/3) after the leading 1. EP uses one, LA three and HA all four.
    const float e1 = flt(0xBEAAAAAB), e2 = flt(0x3E638E39), e3 = flt(0xBE30FCD7), e4 = flt(0x3E137D5E);
    if (acc == Acc::LA) {
        const float Tv = S * T.D[k];
        return Tv + (((e3 * t + e2) * t + e1) * (t * Tv));
    }
    if (acc == Acc::EP) {
        const float Tv = S * T.D[k];
        return Tv + ((t * Tv) * e1);
    }
    const float Th = S * T.D[k], Tl = S * T.Dl[k];
    const float P = ((e4 * t + e3) * t + e2) * t + e1;
    return Th + (Tl + P * (t * Th));
}

// One lane of a cube-root kernel, special values included (code always 0).
inline float cbrt_lane(float x, Acc acc) {
    const uint32_t E = (bits(x) >> 23) & 0xFF;
    // Infinities keep their sign and a signalling NaN becomes quiet.
    if (E == 0xFF) return x + x;
    if (x == 0.0f) return x;
    // 126 is divisible by 3, so the scaling comes off as an exact 2^-42. Subnormals take the HA
    // formula whatever `acc` says; zero must already have returned.
    if (E == 0) return cbrt_vector(x * 0x1p126f, Acc::HA, false) * 0x1p-42f;
    return cbrt_vector(x, acc, false);
}
// One lane of a reciprocal-cube-root kernel; subnormals as 1/cbrt rounded once.
inline float invcbrt_lane(float x, Acc acc, int* code) {
    *code = 0;
    const uint32_t b = bits(x), E = (b >> 23) & 0xFF;
    if (E == 0xFF) return (b & 0x7FFFFF) ? flt(b | 0x400000) : (b >> 31 ? -0.0f : 0.0f);
    if (x == 0.0f) {
        *code = 18;
        return std::signbit(x) ? -INFINITY : INFINITY;
    }
    if (E == 0) {
        bool tie;
        return round_ref(1.0L / std::cbrt((long double)x), &tie);
    }
    return cbrt_vector(x, acc, true);
}

// ---- |x|^(2/3) ----

struct Pow2o3Tabs {
    float R[32], negR[32], H[96], L[96];
    Pow2o3Tabs() {
        for (int j = 0; j < 32; ++j) {
            const int n = 65 + 2 * j;
            const long double exact = 64.0L / n;
            float rn = float(exact);  // long double 1/c is not a float tie
            negR[j] = -rn;
            // R is rounded toward zero while negR is rounded to nearest, so they can differ in the
            // last bit. The subnormal branch uses R and the HA branch negR.
            R[j] = (long double)rn > exact ? std::nextafter(rn, 0.0f) : rn;
            for (int r = 0; r < 3; ++r) {
                const long double v = std::cbrt((long double)n * n * (1 << (2 * r)) / 4096.0L);
                H[32 * r + j] = float(v);
                L[32 * r + j] = float(v - (long double)H[32 * r + j]);
            }
        }
    }
};
inline const Pow2o3Tabs& pow2o3_tabs() {
    static const Pow2o3Tabs t;
    return t;
}

inline float pow2o3_lane(float x, Acc acc) {
    const Pow2o3Tabs& T = pow2o3_tabs();
    const uint32_t a = bits(x) & 0x7FFFFFFF;
    if (a == 0 || a >= 0x7F800000) return x * x;
    if (a < 0x00800000) {
        // Multiplying by 2^99 raises E1 by 99, so taking 33 off the quotient undoes it without
        // changing r. For 2^-149, q is -8 and r is 1; unsigned wrap-around handles the negative q
        // and gives sc = 2^-100.
        const uint32_t as = bits(x * 0x1p99f) & 0x7FFFFFFF;
        const int E1 = int(as >> 23) - 1, q0 = E1 / 3, q = q0 - 33, r = E1 - 3 * q0;
        const float sc = flt(uint32_t(q) * (1u << 24) + 0x15800000u);
        const int j = int((as >> 18) & 31);
        const float m = flt((as & 0x7FFFFF) | 0x3F800000), c = flt((as & 0x7C0000) + 0x3F820000);
        const float u = (m - c) * T.R[j];
        const float A = T.H[32 * r + j] * sc, B = T.L[32 * r + j] * sc;
        const float p = ((-0.028806584f * u + 0.0493827164f) * u - 0.111111112f) * u + 0.666666687f;
        return A + (B + (u * p) * A);
    }
    // Divides by 3 with a multiply and shift, exact over the range of E1. For |x| = 8, E1 = 129
    // gives q = 43 and r = 0, so sc is 4.
    const uint32_t E1 = (a >> 23) - 1, q = (E1 * 5462) >> 14, r = E1 - 3 * q;
    const float sc = flt((q << 24) + 0x15800000u);
    const float m = flt((a & 0x7FFFFF) | 0x3F800000);
    const float t3[3] = {1.0f, flt(0x3FCB2FF5), flt(0x40214518)};
    if (acc == Acc::LA) {
        const float t = m - 1.0f;
        // Bit patterns from the highest power down, ending in 1.0. LA and EP use one polynomial
        // over the whole of [1, 2) and take the remaining power of two from t3.
        const uint32_t c[8] = {0x3A83F4C2, 0xBBAF8E6D, 0x3C663641, 0xBCDC0785, 0x3D488A6D, 0xBDE37609, 0x3F2AAA8A, 0x3F800000};
        float p = flt(c[0]);
        for (int i = 1; i < 8; ++i) p = p * t + flt(c[i]);
        return (t3[r] * sc) * p;
    }
    if (acc == Acc::EP) {
        const float p = ((flt(0x3CABC866) * m + flt(0xBE24E4CE)) * m + flt(0x3F6C7964)) * m + flt(0x3E5D93B4);
        return (t3[r] * sc) * p;
    }
    const uint32_t j = (a >> 18) & 31;
    const float u = (flt((a & 0x7FFFFF) | 0xBF800000) - flt((a & 0x7C0000) | 0xBF820000)) * T.negR[j];
    const float A = T.H[32 * r + j] * sc, B = T.L[32 * r + j] * sc;
    const float p = (flt(0x3D4A4F63) * u + flt(0xBDE39149)) * u + flt(0x3F2AAAAB);
    return A + (B + p * (u * A));
}

}  // namespace mvm

namespace mvm {

// ---- Higher-accuracy power, general path (double precision) ----

struct PowHATabs {
    double T[513], E[2048];
    PowHATabs() {
        // Switching the divisor at 724, about 512 * sqrt(2), keeps each logarithm within about
        // half of ln 2.
        for (int r = 512; r <= 1024; ++r) T[r - 512] = double(-std::log((long double)r / (r <= 724 ? 512 : 1024)));
        for (int j = 0; j < 2048; ++j) E[j] = double(std::exp2((long double)j / 2048) * 0.9999999928394805L);
    }
};
inline const PowHATabs& pow_ha_tabs() {
    static const PowHATabs t;
    return t;
}
inline PowResult pow_ha_general(float x, float y) {
    const PowHATabs& T = pow_ha_tabs();
    const double X = x, Y = y;
    const double m = dflt_((dbits_(X) & 0x000FFFFFFFFFFFFFull) | dbits_(0x1p-10));
    const double r = std::nearbyint(double(rcp_est(float(m))));
    const double u = m * r - 1.0;
    const int E = int(dbits_(X) >> 52);
    // Must match the divisor chosen for T. Just below x = 1, r is 512 and k is 0, so no large
    // terms cancel.
    const double k = r > 724.0 ? E - 1023 : E - 1022;
    const double L = k * 0.6931471805599453 +
                     (T.T[int(r) - 512] + (u + (u * u) * (-0.49999999999988803 + 0.33333333333308374 * u)));
    const double z = L * Y;
    const double t = z * 2954.639443740597;
    // Acts as a floor, leaving f between 0 and 1. For t = -0.3, n is -1 and f is 0.7; the mask
    // then picks entry 2047 and the exponent is -1.
    const double n = std::nearbyint(t - 0.5);
    const double f = t - n;
    const long long ni = (long long)n;
    const double e = T.E[ni & 2047];
    const double w = e + e * (0.00033850805268231294 * f);
    const double res = std::ldexp(w, int(std::floor(n / 2048)));
    const bool special = bits(x) < 0x00800000u || bits(x) > 0x7F7FFFFEu || (bits(y) & 0x7FFFFFFF) >= 0x7F800000u ||
                         std::fabs(z) >= 103.97210693359375;
    return {float(res), special};
}

// ---- Enhanced-performance power, general path (single precision) ----

inline PowResult pow_ep_general(float x, float y) {
    // Subtracting the bits of 2/3 puts m in [2/3, 4/3), so inputs near 1 get e = 0. For x = 1.5, e
    // is 1 and m is 0.75.
    const int32_t t = int32_t(bits(x) - 0x3F2AAAABu);
    const float e = float(t >> 23);
    const float m = flt(uint32_t((t & 0x007FFFFF) + 0x3F2AAAAB));
    const float f = m - 1.0f;
    float h = flt(0x3E2B350C) * f + flt(0xBE424B46);
    h = h * f + flt(0x3E4B62C0);
    h = h * f + flt(0xBE7F0F0F);
    h = h * f + flt(0x3EAAAD03);
    h = h * f - 0.5f;
    h = (h * f) * f;
    const float p = f + h;
    const float L = e * 0.693145752f + (p + e * 1.42860677e-06f);
    const float z = L * y;
    const float s = z * 1.44269502f + 12582912.0f;
    const float r = z - (s - 12582912.0f) * 0.693147182f;
    const float q = r * (flt(0x3F8003DE) + r * (flt(0x3F00F2D6) + r * flt(0x3E2963AC))) + 1.0f;
    // The bound on z, about 87.3, keeps the scaled result a normal float, so adding to the
    // exponent field below cannot overflow it.
    const bool special = bits(x) < 0x00800000u || bits(x) > 0x7F7FFFFEu || (bits(y) & 0x7FFFFFFF) >= 0x7F800000u ||
                         (bits(z) & 0x7FFFFFFF) > 0x42AE9A00u;
    return {flt(bits(q) + (bits(s) << 23)), special};
}

}  // namespace mvm
