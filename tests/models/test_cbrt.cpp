// The cube-root tables and roots: each pair of both single-precision tables
// against its node rule and the listed values, the reduced argument's range, the
// series' accuracy, and the double-precision root against long double.
#include "model_luv_fwd.h"

#include "models/cbrt53.h"
#include "models/cbrt_luv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using kvr::models::POW_LUV_128;
using kvr::models::POW_LUV_129;

long double node128(int j) { return 512.0L * (j + 1) / 65535.0L + 0.0001L; }
long double node129(int j) { return j < 124 ? node128(j) : (j + 1) / 128.0L + 0.0001L; }

// Each stored value within 2e-6 (relative) of the exactly computed one.
TEST(Cbrt, TablePairsFollowTheirNodeRule) {
    for (int form : {128, 129}) {
        for (int j = 0; j < 128; ++j) {
            const long double x = form == 128 ? node128(j) : node129(j);
            const auto p = form == 128 ? POW_LUV_128.p[j] : POW_LUV_129.p[j];
            EXPECT_LE(std::fabs(p.c / cbrtl(x) - 1.0L), 2e-6L) << form << " pair " << j;
            EXPECT_LE(std::fabs(p.r * x - 1.0L), 2e-6L) << form << " pair " << j;
            // c to six decimal places
            EXPECT_LE(std::fabs(p.c * 1e6L - std::nearbyint(p.c * 1e6L)), 0.1L) << form << " pair " << j;
        }
    }
    EXPECT_EQ(POW_LUV_129.p[128].c, 1.f);
    EXPECT_EQ(POW_LUV_129.p[128].r, 1.f);
}

TEST(Cbrt, TablesHoldTheListedValues) {
    for (int j = 0; j < 128; ++j) {
        EXPECT_EQ(POW_LUV_129.p[j].c, mluv::kListedC[j]) << j;
        EXPECT_EQ(POW_LUV_129.p[j].r, mluv::kListedR[j]) << j;
        if (j < 124) {
            EXPECT_EQ(POW_LUV_128.p[j].c, mluv::kListedC[j]) << j;
            EXPECT_EQ(POW_LUV_128.p[j].r, mluv::kListedR[j]) << j;
        }
    }
    const struct {
        int j;
        float c, r;
    } telling[] = {{0, 0.199269f, 126.3804f}, {1, 0.250533f, 63.59204f}, {63, 0.793757f, 1.99957f}, {127, 1.000038f, 0.999885f}};
    for (const auto& t : telling) {
        EXPECT_EQ(POW_LUV_128.p[t.j].c, t.c) << t.j;
        EXPECT_EQ(POW_LUV_128.p[t.j].r, t.r) << t.j;
    }
    const float top129[4][2] = {{0.99216f, 1.023895f}, {0.994798f, 1.01577f}, {0.997423f, 1.007772f}, {1.000033f, 0.9999f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(POW_LUV_129.p[124 + k].c, top129[k][0]);
        EXPECT_EQ(POW_LUV_129.p[124 + k].r, top129[k][1]);
    }
}

// Every value of a bucket reduces to t in -1..0 on its pair, and the series to
// t^8 gives the cube root to single precision above the lightness threshold.
TEST(Cbrt, ReducedArgumentAndSeries) {
    using namespace kvr::models;
    for (int j = 1; j < 128; ++j) {
        for (long double y : {512.0L * j / 65535.0L, 512.0L * (j + 1) / 65535.0L}) {
            const auto p = POW_LUV_128.p[j];
            const long double t = p.r * (y - (long double)p.c * p.c * p.c);
            EXPECT_LE(t, 0.0L) << j;
            EXPECT_GE(t, -1.0L) << j;
        }
    }
    double worst8 = 0, worst6 = 0, worst4 = 0;
    for (float y = 0.0089f; y <= 1.f; y += 1e-5f) {
        const double ref = std::cbrt(double(y));
        const float s8 = cbrt_table<kSeries8>(POW_LUV_129, y, 127.998046875f);
        const float s6 = cbrt_table<kSeries6>(POW_LUV_129, y, 127.998046875f);
        const float s4 = cbrt_table<kSeries4>(POW_LUV_128, y, 127.998046875f);
        worst8 = std::max(worst8, std::fabs(s8 / ref - 1));
        worst6 = std::max(worst6, std::fabs(s6 / ref - 1));
        worst4 = std::max(worst4, std::fabs(s4 / ref - 1));
        // the four-lane form gives the same bits
        const F4 v = cbrt_table<kSeries8>(POW_LUV_129, F4(y), 127.998046875f);
        ASSERT_EQ(_mm_cvtss_f32(v.v), s8) << y;
    }
    // the reduced argument is largest just above the threshold (t near -0.44)
    EXPECT_LT(worst8, 2e-5);
    EXPECT_LT(worst6, 1.5e-4);
    EXPECT_LT(worst4, 1.5e-3);
}

// ---- the double-precision root
TEST(Cbrt53, Tables) {
    using namespace kvr::models::cbrt_data;
    for (int i = 0; i < 32; ++i) {
        const double c = 1 + (i + 0.5) / 32;
        EXPECT_EQ(s_dwRcp[i], -1 / c) << i;
        for (int k = 0; k < 3; ++k) {
            const long double ref = cbrtl((long double)c * (1 << k));
            const double hi = s_dwCbrtHi[k][i], lo = s_dwCbrtLo[k][i];
            EXPECT_LE((long double)hi, ref) << k << " " << i;
            EXPECT_GT((long double)std::nextafter(hi, 2.0), ref) << k << " " << i;
            EXPECT_GE(lo, 0.0);
            EXPECT_LE(std::fabs((long double)hi + lo - ref), ref * 0x1p-62L) << k << " " << i;
        }
    }
    EXPECT_EQ(s_dwRcp[0], -0.9846153846153847);
    EXPECT_EQ(s_dwRcp[31], -0.5039370078740157);
    EXPECT_EQ(s_dwCbrtHi[0][0], 1.0051814396472645);
    EXPECT_EQ(s_dwCbrtHi[2][31], 1.9947780441214504);
}

// Within one unit in the last place of the long-double root, for positive and
// negative normal arguments over the whole exponent range; both lanes of the
// vector form give the scalar form's bits.
TEST(Cbrt53, MatchesLongDouble) {
    std::mt19937_64 rng(11);
    int beyondHalf = 0;
    const int n = 400000;
    for (int it = 0; it < n; ++it) {
        uint64_t b = rng();
        const uint64_t e = 1 + rng() % 2046;  // normal exponents
        b = (b & 0x800FFFFFFFFFFFFFull) | (e << 52);
        double x, y;
        std::memcpy(&x, &b, 8);
        std::memcpy(&y, &(b = b ^ 0x0000000F00000001ull), 8);
        const double r = kvr::models::cbrt53(x);
        const long double ref = cbrtl((long double)x);
        const long double ulp = std::fabs((long double)std::nextafter(double(ref), 0.0) - (long double)double(ref));
        const long double err = std::fabs((long double)r - ref);
        ASSERT_LE(err, ulp) << std::hexfloat << x;
        beyondHalf += err > ulp / 2;
        double v[2];
        _mm_storeu_pd(v, q4__my_cbrt53_pd(_mm_setr_pd(x, y)));
        ASSERT_EQ(std::memcmp(&v[0], &r, 8), 0) << std::hexfloat << x;
        const double ry = kvr::models::cbrt53(y);
        ASSERT_EQ(std::memcmp(&v[1], &ry, 8), 0) << std::hexfloat << y;
    }
    // rounded to nearest for all but a small share
    EXPECT_LT(beyondHalf, n / 200);
    EXPECT_EQ(kvr::models::cbrt53(8.0), 2.0);
    EXPECT_EQ(kvr::models::cbrt53(-27.0), -3.0);
    EXPECT_EQ(kvr::models::cbrt53(0.008856000378727913), double(cbrtl(0.008856000378727913L)));
}

}  // namespace
