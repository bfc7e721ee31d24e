// The lower-accuracy power kernel: its general path against the scalar model,
// its accuracy, the special-value handler and the exponent routing.
#include "vmath/model_vmath.h"
#include "vmath/vectors.h"
#include "vmath/vmath.h"

#include <cmath>
#include <map>

using namespace mvm;

namespace {

// The two exponents are close to each other's reciprocal, since 0.45 * 2.2222223 is about 1. Bit
// patterns fix the exact float, so the expected results below do not depend on how a decimal is
// read.
constexpr uint32_t kFwd = 0x3EE66666;  // 0.45
constexpr uint32_t kInv = 0x400E38E4;  // 2.2222223

// What one element must become: the general path unless the lane is special,
// then x^y rounded once (powl; lanes within a hair of a tie are not judged).
struct Expect {
    // Compared as bits, so signed zeros and NaN payloads count.
    float value;
    // False when the reference lies so near the midpoint of two floats that its rounding could go
    // either way; the caller then skips the element.
    bool judged;
};
// An ordinary lane is held to the model's own bits, rounding errors included, so it is judged
// without exception. Only a special lane is measured against the mathematical power.
Expect expected_pow(float x, float y) {
    const PowResult g = pow_general(x, y);
    if (!g.special) return {g.value, true};
    bool tie = false;
    // Both floats widen to long double exactly, and the result goes to float in one step. A stop
    // at double on the way would round twice and could shift the last bit.
    const float v = round_ref(powl((long double)x, (long double)y), &tie);
    return {v, !tie};
}

// Runs the whole vector in one call, into a separate output of the same length. The status goes
// out through st, which must not be null.
std::vector<float> run_pow(const std::vector<float>& x, float y, Status* st) {
    std::vector<float> out(x.size());
    *st = q4_kvrsPowx_32f_A21(x.data(), out.data(), int(x.size()), y);
    return out;
}

// Each row is checked against the model and against the kernel, so a failure shows which of the
// two moved. For example 2^2.2222223 is about 4.666, bits 0x409550D3, and 1^0.45 must be exactly
// 1.
TEST(PowxLA, GammaFixtures) {
    const struct {
        uint32_t y, x, r;
    } cases[] = {
        {kFwd, 0x3C9374BC, 0x3E27F279}, {kFwd, 0x3E800000, 0x3F092FDF}, {kFwd, 0x3F000000, 0x3F3B672A},
        {kFwd, 0x3F400000, 0x3F60EA1F}, {kFwd, 0x3F800000, 0x3F800000}, {kFwd, 0x40000000, 0x3FAEDA69},
        {kFwd, 0x42C80000, 0x40FE2F5E}, {kInv, 0x3C9374BC, 0x390B21D4}, {kInv, 0x3DA64C30, 0x3B7753A4},
        {kInv, 0x3E800000, 0x3D3C2042}, {kInv, 0x3F000000, 0x3E5B7456}, {kInv, 0x3F400000, 0x3F07150F},
        {kInv, 0x40000000, 0x409550D3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "y 0x" << c.y << " x 0x" << c.x);
        EXPECT_EQ(bits(pow_general(flt(c.x), flt(c.y)).value), c.r) << "model";
        // Starts at 0, a result no row expects, so a call that stored nothing would fail.
        float out = 0;
        const float in = flt(c.x);
        EXPECT_EQ(q4_kvrsPowx_32f_A21(&in, &out, 1, flt(c.y)), StatusOk);
        EXPECT_EQ(bits(out), c.r);
    }
}

// Every 251st positive normal float, in vectors of 4099 elements.
TEST(PowxLA, GeneralPathMatchesModelOverPositiveNormals) {
    for (uint32_t yb : {kFwd, kInv}) {
        const float y = flt(yb);
        std::vector<float> x;
        size_t mismatches = 0, judged = 0;
        // Stepping the bit pattern visits every binade equally: 8,488,871 inputs from the smallest
        // normal to near the largest float.
        for (uint64_t b = 0x00800000; b <= 0x7F7FFFFF; b += 251) {
            x.push_back(flt(uint32_t(b)));
            // The second condition flushes the final short batch. After 2070 full vectors 3941
            // inputs remain, and without it they would be generated but not tested.
            if (x.size() == 4099 || b + 251 > 0x7F7FFFFF) {
                Status st;
                const std::vector<float> got = run_pow(x, y, &st);
                EXPECT_EQ(st, StatusOk);
                for (size_t i = 0; i < x.size(); ++i) {
                    const Expect e = expected_pow(x[i], y);
                    if (!e.judged) continue;
                    ++judged;
                    // The counter rises only when the bits differ, because && stops early
                    // otherwise. All mismatches are counted, but just the first five for each
                    // exponent are printed.
                    if (bits(got[i]) != bits(e.value) && mismatches++ < 5)
                        ADD_FAILURE() << std::hex << "y 0x" << yb << " x 0x" << bits(x[i]) << ": got 0x"
                                      << bits(got[i]) << " want 0x" << bits(e.value);
                }
                x.clear();
            }
        }
        EXPECT_EQ(mismatches, 0u);
        // Keeps the test from passing on skipped elements: of about 8.49 million inputs, fewer
        // than half a million may go unjudged.
        EXPECT_GT(judged, 8000000u);
    }
}

// Against x^y rounded once, on [0.018, 1]: within 3 units, about half exact.
TEST(PowxLA, AccuracyOnGammaRange) {
    for (uint32_t yb : {kFwd, kInv}) {
        const float y = flt(yb);
        std::vector<float> x;
        // Steps of 23 bit patterns from 0.018 give 2,132,895 inputs. The last one lies 18 patterns
        // below 1.0, so 1.0 itself is not among them; the fixtures cover it.
        for (uint32_t b = 0x3C9374BC; b <= 0x3F800000; b += 23) x.push_back(flt(b));
        Status st;
        const std::vector<float> got = run_pow(x, y, &st);
        EXPECT_EQ(st, StatusOk);
        std::map<int64_t, size_t> hist;
        // Counts elements by their distance in units from the reference. The map is ordered, so
        // its last key is the largest distance seen.
        for (size_t i = 0; i < x.size(); ++i) ++hist[ulps(got[i], float(powl(x[i], (long double)y)))];
        const double n = double(x.size());
        std::string h;
        for (auto& [d, c] : hist) h += " " + std::to_string(d) + ":" + std::to_string(c);
        SCOPED_TRACE("ulps:count" + h);
        EXPECT_LE(hist.rbegin()->first, 3);
        // Reading an absent key inserts a zero count, so a distance that did not occur passes as
        // 0. The share of exact results is bounded on both sides: a kernel that became more exact
        // than 56% would fail too, as its results would have changed.
        EXPECT_GT(hist[0] / n, 0.40);
        EXPECT_LT(hist[0] / n, 0.56);
        EXPECT_LT(hist[3] / n, 0.001);
        // Prints the histogram on passing runs as well; the trace above appears only with a
        // failure.
        std::printf("y=%g:%s (of %zu)\n", double(y), h.c_str(), x.size());
    }
}

// The handler's table of special values, row by row, on the handler itself.
TEST(PowxLA, HandlerSpecialTable) {
    // The NaNs carry different payloads so that a row can tell whose NaN came through. Making one
    // quiet sets bit 0x00400000 and keeps the rest: 0x7F800042 becomes 0x7FC00042.
    const float inf = INFINITY, nan = flt(0x7FC00123), snan = flt(0x7F800042);
    const float dnan = flt(0xFFC00000);
    const struct {
        const char* row;
        float x, y;
        // Expected result as bits, because == would take -0 for +0 and could not match a NaN.
        uint32_t r;
        // In these rows 19 comes back for a zero base with a negative exponent and for a negative
        // finite base with a non-integer exponent. Overflow, underflow and NaN operands return 0.
        int code;
    } cases[] = {
        {"y +0", 5.0f, 0.0f, 0x3F800000, 0},
        {"y -0, x NaN", nan, -0.0f, 0x3F800000, 0},
        {"x +1, y NaN", 1.0f, nan, 0x3F800000, 0},
        {"x +1, y -inf", 1.0f, -inf, 0x3F800000, 0},
        {"x NaN", nan, 2.5f, 0x7FC00123, 0},
        {"x sNaN made quiet", snan, 2.5f, 0x7FC00042, 0},
        {"y NaN", 2.0f, snan, 0x7FC00042, 0},
        {"both NaN: x's", flt(0xFFC00007), nan, 0xFFC00007, 0},
        {"+0, y > 0", 0.0f, 0.45f, 0x00000000, 0},
        {"-0, y odd", -0.0f, 3.0f, 0x80000000, 0},
        {"-0, y even", -0.0f, 4.0f, 0x00000000, 0},
        {"-0, y non-integer", -0.0f, 0.45f, 0x00000000, 0},
        {"+0, y +inf", 0.0f, inf, 0x00000000, 0},
        {"+0, y < 0", 0.0f, -0.45f, 0x7F800000, 19},
        {"-0, y < 0", -0.0f, -0.45f, 0x7F800000, 19},
        {"-0, y odd < 0", -0.0f, -3.0f, 0xFF800000, 19},
        {"-0, y -inf", -0.0f, -inf, 0x7F800000, 19},
        {"-1, y odd", -1.0f, 301.0f, 0xBF800000, 0},
        {"-1, y even", -1.0f, 300.0f, 0x3F800000, 0},
        {"-1, y +inf", -1.0f, inf, 0x3F800000, 0},
        {"-1, y -inf", -1.0f, -inf, 0x3F800000, 0},
        {"-1, y huge even", -1.0f, 0x1p60f, 0x3F800000, 0},
        {"negative, y non-integer", -1.0f, 0.45f, bits(dnan), 19},
        {"negative, y non-integer 2", -2.5f, 2.2222223f, bits(dnan), 19},
        {"negative, y odd", -2.0f, 301.0f, 0xFF800000, 0},
        {"negative, y odd small", -0.5f, 301.0f, 0x80000000, 0},
        {"negative, y even", -2.0f, 300.0f, 0x7F800000, 0},
        {"negative, y = 3", -2.0f, 3.0f, 0xC1000000, 0},
        {"x +inf, y > 0", inf, 0.45f, 0x7F800000, 0},
        {"x +inf, y < 0", inf, -0.45f, 0x00000000, 0},
        {"x -inf, y > 0", -inf, 0.45f, 0x7F800000, 0},
        {"x -inf, y odd", -inf, 3.0f, 0xFF800000, 0},
        {"x -inf, y odd < 0", -inf, -3.0f, 0x80000000, 0},
        {"x -inf, y even < 0", -inf, -2.0f, 0x00000000, 0},
        {"|x| > 1, y +inf", 1.5f, inf, 0x7F800000, 0},
        {"|x| > 1, y -inf", -1.5f, -inf, 0x00000000, 0},
        {"|x| < 1, y +inf", 0.75f, inf, 0x00000000, 0},
        {"|x| < 1, y -inf", 0.75f, -inf, 0x7F800000, 0},
        {"|x| < 1 negative, y -inf", -0.75f, -inf, 0x7F800000, 0},
        {"largest float, 0.45", flt(0x7F7FFFFF), flt(kFwd), 0x5C4202F2, 0},
        {"smallest denormal, 0.45", flt(0x00000001), flt(kFwd), 0x1DF747AE, 0},
        {"overflow", 1e30f, 2.5f, 0x7F800000, 0},
        {"underflow", 1e-30f, 6.5f, 0x00000000, 0},
        {"|z| below 2^-60", 1.0000001f, 1e-13f, 0x3F800000, 0},
        {"0.75, y 300.5", 0.75f, 300.5f, bits(float(powl(0.75L, 300.5L))), 0},
    };
    for (const auto& c : cases) {
        float r = 0;
        // Calls the handler directly, so rows the kernel would route elsewhere, such as y = 0 or y
        // = 3, are still tested here.
        const int code = vspowx_cout_rare(&c.x, &c.y, &r);
        EXPECT_EQ(bits(r), c.r) << c.row << std::hex << ": got 0x" << bits(r);
        EXPECT_EQ(code, c.code) << c.row;
    }
}

// The handler's finite path is x^y rounded once: random finite operands whose
// result lies in the float range, and denormal bases.
TEST(PowxLA, HandlerFinitePathIsRoundedOnce) {
    // A fixed seed draws the same operands on every run, so a failure can be repeated.
    kvt::Seeded s(0x5eed1);
    // Drawn as bits, the bases spread evenly over the binades, and about 0.4% of them, some 1,500,
    // are denormal. Zero, infinity and NaN lie outside the range.
    std::uniform_int_distribution<uint32_t> xb(0x00000001, 0x7F7FFFFF);
    std::uniform_real_distribution<float> yd(-300.0f, 300.0f);
    size_t judged = 0;
    for (int i = 0; i < 400000; ++i) {
        float x = flt(xb(s.rng));
        // Every third exponent is scaled down by up to 2^-39, which takes 300 to about 5.5e-10.
        // Unscaled exponents mostly drive the result out of the float range, so this adds results
        // near 1.
        float y = i % 3 == 0 ? std::ldexp(yd(s.rng), -int(i % 40)) : yd(s.rng);
        // A negative base has a real power only for an integer exponent, so y is rounded along
        // with the change of sign. Odd values of y then give negative results.
        if (i % 7 == 0) x = -x, y = std::nearbyint(y);
        const long double ref = powl((long double)x, (long double)y);
        bool tie = false;
        const float want = round_ref(ref, &tie);
        if (tie || std::isnan(want)) continue;
        float r = 0;
        const int code = vspowx_cout_rare(&x, &y, &r);
        ++judged;
        // ASSERT ends the test at the first difference, where EXPECT could report hundreds of
        // thousands.
        ASSERT_EQ(bits(r), bits(want)) << std::hex << "x 0x" << bits(x) << " y 0x" << bits(y);
        // No draw can report: the base is never zero, and a negative base comes with an integer
        // exponent.
        ASSERT_EQ(code, 0);
    }
    EXPECT_GT(judged, 300000u);
}

// Mixed vectors at every length up to 50 and every placement, separate and in
// place: each element as the general path or the handler gives it, nothing
// written outside, status 19 exactly when a lane reported it.
TEST(PowxLA, LengthsPlacementsAndInPlace) {
    kvt::Seeded s(0x7077);
    const float pool[] = {0.0f, -0.0f, -1.0f, -2.5f, INFINITY, -INFINITY, flt(0x7FC00000), flt(0x00000010),
                          flt(0x7F7FFFFF), 1.0f, 0.75f};
    std::uniform_real_distribution<float> u(0.0f, 4.0f);
    std::uniform_int_distribution<int> pick(0, 9);
    // The last two are +infinity and a NaN. With -300 a zero base reports 19, while 301 is odd, so
    // a negative base is valid and keeps its sign.
    for (uint32_t yb : {kFwd, kInv, 0xC3960000u /* -300 */, 0x43968000u /* 301 */, 0x7F800000u, 0x7FC00000u}) {
        const float y = flt(yb);
        for (int len = 1; len <= 50; ++len) {
            std::vector<float> x(static_cast<size_t>(len));
            // About one element in ten comes from the pool, so special lanes fall at changing
            // positions among ordinary ones.
            for (auto& v : x) v = pick(s.rng) == 0 ? pool[size_t(pick(s.rng)) % 11] : u(s.rng);
            std::vector<float> want(x.size());
            Status wantSt = StatusOk;
            for (size_t i = 0; i < x.size(); ++i) {
                const PowResult g = pow_general(x[i], y);
                want[i] = g.value;
                // The handler runs only for a special lane and replaces the model's value. Once
                // set, 19 stays, however many later lanes report nothing.
                if (g.special && vspowx_cout_rare(&x[i], &y, &want[i]) != 0) wantSt = 19;
            }
            SCOPED_TRACE(::testing::Message() << std::hex << "y 0x" << yb);
            // The lambda binds y, giving the sweep a kernel that takes just source, destination
            // and length.
            tvm::sweep_placements(x, want, wantSt, 8, [y](const float* in, float* out, int n) {
                return own_kvrs_sPowx_Q4LAynn(in, out, n, y);
            });
        }
    }
}

// Here the kernel itself must choose the path. The two largest floats are neighbours but take
// different ones, and their results differ by two units although the true powers are almost equal:
// the general path is not correctly rounded.
TEST(PowxLA, SpecEdgeValuesThroughTheKernel) {
    const float y45 = flt(kFwd);
    const struct {
        float x, y;
        uint32_t r;
        Status st;
    } cases[] = {
        {flt(0x7F7FFFFF), y45, 0x5C4202F2, StatusOk},  // handler
        {flt(0x7F7FFFFE), y45, 0x5C4202F4, StatusOk},  // general path
        {flt(0x00000001), y45, 0x1DF747AE, StatusOk},
        {-1.0f, y45, 0xFFC00000, 19},
        {-0.0f, y45, 0x00000000, StatusOk},
        {INFINITY, y45, 0x7F800000, StatusOk},
        {-INFINITY, y45, 0x7F800000, StatusOk},
        {0.0f, -y45, 0x7F800000, 19},
        {-0.0f, -y45, 0x7F800000, 19},
        {INFINITY, -y45, 0x00000000, StatusOk},
        {-2.0f, 301.0f, 0xFF800000, StatusOk},
        {-0.5f, 301.0f, 0x80000000, StatusOk},
        {-1.0f, 301.0f, 0xBF800000, StatusOk},
        {-2.0f, 300.0f, 0x7F800000, StatusOk},
        {-1.0f, 300.0f, 0x3F800000, StatusOk},
        {-1.0f, INFINITY, 0x3F800000, StatusOk},
        {0.5f, INFINITY, 0x00000000, StatusOk},
        {3.0f, INFINITY, 0x7F800000, StatusOk},
        {0.0f, -INFINITY, 0x7F800000, 19},
        {-0.0f, -INFINITY, 0x7F800000, 19},
        {0.75f, -INFINITY, 0x7F800000, StatusOk},
        {5.0f, flt(0x7FC00321), 0x7FC00321, StatusOk},
        {1.0f, flt(0x7FC00321), 0x3F800000, StatusOk},
        {flt(0x7F800005), flt(0x7FC00321), 0x7FC00005, StatusOk},
    };
    for (const auto& c : cases) {
        float out = 0;
        EXPECT_EQ(q4_kvrsPowx_32f_A21(&c.x, &out, 1, c.y), c.st) << c.x << "^" << c.y;
        EXPECT_EQ(bits(out), c.r) << std::hex << bits(c.x) << "^" << bits(c.y) << " got 0x" << bits(out);
    }
}

// The 17 exponents served by loops or handed to other kernels.
TEST(PowxLA, ExponentRouting) {
    kvt::Seeded s(0x1717);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    const int len = 37;
    std::vector<float> x(static_cast<size_t>(len));
    for (auto& v : x) v = u(s.rng);
    // Planted for the routed loops: 1e-30 squared underflows to zero, which turns into a pole
    // under a negative exponent, and 1e30 squared overflows to infinity, whose reciprocal is zero.
    x[3] = 0.0f, x[4] = -0.0f, x[5] = flt(0x7F800001), x[6] = INFINITY, x[7] = 1e-30f, x[8] = 1e30f;
    x[9] = flt(0x00000003), x[10] = 3.0f;
    for (uint32_t yb : {0x00000000u, 0x80000000u, 0x3F800000u, 0x40000000u, 0x40400000u, 0x40800000u, 0x40A00000u,
                        0x40C00000u, 0x40E00000u, 0x41000000u, 0x41100000u, 0xBF800000u, 0xC0000000u, 0xC0400000u,
                        0xC0800000u, 0x3F000000u, 0xBF000000u, 0x3FC00000u}) {
        SCOPED_TRACE(::testing::Message() << std::hex << "y 0x" << yb);
        const float y = flt(yb);
        std::vector<float> want(x.size());
        Status wantSt = StatusOk;
        // Both zeros give 1 for every element, the NaN included.
        if (yb == 0 || yb == 0x80000000u) {
            for (auto& w : want) w = 1.0f;
        } else if (yb == 0x3F800000u) {
            // A plain copy, so the signalling NaN must keep its bits.
            want = x;
        } else if (y >= 2.0f) {
            for (size_t i = 0; i < x.size(); ++i) want[i] = tvm::product(x[i], int(y));
        } else if (yb == 0xBF800000u) {
            // The status is taken from the kernel that serves the exponent, so the power call must
            // pass on both its values and its code.
            want = tvm::through(own_kvrs_sInv_T1LAynn, x, &wantSt);
        } else if (y <= -2.0f) {
            std::vector<float> p(x.size());
            // Expects two roundings, the product first and its reciprocal after. A product that
            // underflowed to zero therefore reports the reciprocal's 18, not the power handler's
            // 19: 1e-30 with y = -2 gives +infinity and 18.
            for (size_t i = 0; i < x.size(); ++i) p[i] = tvm::product(x[i], int(-y));
            want = tvm::through(own_kvrs_sInv_T1LAynn, p, &wantSt);
        } else if (yb == 0x3F000000u) {
            want = tvm::through(own_kvrs_sSqrt_T1LAynn, x, &wantSt);
        } else if (yb == 0xBF000000u) {
            want = tvm::through(own_kvrs_sInvSqrt_T1LAynn, x, &wantSt);
        } else {
            // Only 1.5 is left at this point.
            want = tvm::through(own_kvrs_sPow3o2_T1LAynn, x, &wantSt);
        }
        Status st;
        const std::vector<float> got = run_pow(x, y, &st);
        EXPECT_EQ(st, wantSt);
        EXPECT_TRUE(tvm::same_bits(got, want));
    }
    // The cases worth naming.
    float r = 0;
    const float snan = flt(0x7F800001), tiny = 1e-30f, three = 3.0f;
    EXPECT_EQ(own_kvrs_sPowx_Q4LAynn(&snan, &r, 1, 0.0f), StatusOk);
    EXPECT_EQ(r, 1.0f);
    own_kvrs_sPowx_Q4LAynn(&snan, &r, 1, 1.0f);
    EXPECT_EQ(bits(r), 0x7F800001u) << "y = 1 copies a signalling NaN";
    own_kvrs_sPowx_Q4LAynn(&snan, &r, 1, 2.0f);
    EXPECT_EQ(bits(r), 0x7FC00001u) << "y = 2 makes it quiet";
    EXPECT_EQ(own_kvrs_sPowx_Q4LAynn(&tiny, &r, 1, -2.0f), 18);
    EXPECT_EQ(bits(r), 0x7F800000u);
    own_kvrs_sPowx_Q4LAynn(&three, &r, 1, 3.0f);
    EXPECT_EQ(r, 27.0f);
    // The argument checks hold for routed exponents as well, even for y = 0, whose result does not
    // depend on the source.
    EXPECT_EQ(own_kvrs_sPowx_Q4LAynn(&three, &r, 0, -1.0f), StatusSizeError);
    EXPECT_EQ(own_kvrs_sPowx_Q4LAynn(nullptr, &r, 1, -1.0f), StatusNullPointer);
    EXPECT_EQ(own_kvrs_sPowx_Q4LAynn(&three, nullptr, 1, 0.0f), StatusNullPointer);
    EXPECT_EQ(own_kvrs_sPowx_Q4LAynn(&three, nullptr, 1, -3.0f), StatusNullPointer);
}

// A huge exponent makes even the filler of a partial group special: still
// nothing outside the vector is touched and absent lanes report nothing.
TEST(PowxLA, HugeExponentPartialGroups) {
    for (int len = 1; len <= 21; ++len)
        for (const auto& p : tvm::placements()) {
            tvm::Vec src(len, p.offset, p.pageEnd), dst(len, p.offset, p.pageEnd);
            std::vector<float> x(size_t(len), 1.5f);
            src.set(x);
            // 1.5^-1000 is about 2^-585, far below the smallest denormal 2^-149, so each element
            // becomes +0. Underflow reports nothing, and any other status would mean that a lane
            // had reported.
            EXPECT_EQ(q4_kvrsPowx_32f_A21(src.data(), dst.data(), len, -1000.0f), StatusOk);
            EXPECT_TRUE(tvm::same_bits(dst.get(), std::vector<float>(size_t(len), 0.0f)));
            EXPECT_TRUE(dst.plane.guards_intact());
        }
}

}  // namespace
