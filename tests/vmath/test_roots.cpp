// The root and reciprocal kernels of every variant: bit for bit against models
// of their documented arithmetic (those built on the processor's estimates take
// the estimate as their input), within their error bounds against long-double
// references, and their special lanes, handlers and table methods.
#include "vmath/model_vmath.h"
#include "vmath/vectors.h"
#include "vmath/vmath.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

using namespace mvm;

namespace {

// The references are evaluated in long double and left unrounded, so that ErrorBounds can measure
// fractions of a unit. Callers that need a float round the value themselves.
long double ref_inv(float x) { return 1.0L / x; }
long double ref_sqrt(float x) { return std::sqrt((long double)x); }
long double ref_invsqrt(float x) { return 1.0L / std::sqrt((long double)x); }
long double ref_pow3o2(float x) { return (long double)x * std::sqrt((long double)x); }

// Correctly rounded results of the handlers' accurate paths.
float rounded(long double v) {
    // round_ref needs somewhere to store the tie flag, but the lane models have no use for it.
    // HandlersRoundCorrectly calls round_ref directly because it does.
    bool tie = false;
    return round_ref(v, &tie);
}

// The expected lane of each kernel: value and lane code, with the kernel's vector
// formula for the lanes that are not special.
template <float (*V)(float)>
float inv_lane(float x, int* code) {
    *code = 0;
    // Outside the special range the variant's own formula V decides. Special lanes take a true
    // division, which gives infinity with the sign of a zero input, a signed zero for an infinity,
    // and a quiet NaN for a NaN.
    if (!inv_la_special(x)) return V(x);
    if (x == 0.0f) *code = 18;
    return 1.0f / x;
}
float inv_ha_lane(float x, int* code) {  // the division everywhere
    *code = x == 0.0f ? 18 : 0;
    return 1.0f / x;
}
// Expected square root lane. The tests run from NaN to the ordinary numbers, and the order
// matters: a NaN fails each later comparison and would otherwise fall through to the accurate
// path.
template <float (*V)(float)>
float sqrt_lane(float x, int* code) {
    *code = 0;
    if (!sqrt_la_special(x)) return V(x);
    // Setting the quiet bit keeps sign and payload, so 0xFF800001 becomes 0xFFC00001.
    if (std::isnan(x)) return flt(bits(x) | 0x00400000);
    // Returning x itself keeps the sign of -0. Negative infinity does not match here and is caught
    // as a negative number on the next test.
    if (x == 0.0f || x == INFINITY) return x;
    if (x < 0.0f) {
        *code = 19;
        return flt(0xFFC00000);
    }
    // Only positive finite inputs get here, those for which sqrt_la_special turns the vector
    // formula down, such as denormals.
    return rounded(ref_sqrt(x));
}
// Expected reciprocal square root lane, in the same order of tests as sqrt_lane. The difference is
// that zero is a pole here, reported as 18, while a negative input remains a domain error with 19.
template <float (*V)(float)>
float invsqrt_lane(float x, int* code) {
    *code = 0;
    if (!invsqrt_la_special(x)) return V(x);
    if (std::isnan(x)) return flt(bits(x) | 0x00400000);
    if (x == INFINITY) return 0.0f;
    if (x == 0.0f) {
        *code = 18;
        // -0 compares equal to 0, so only signbit can tell the two poles apart.
        return std::signbit(x) ? -INFINITY : INFINITY;
    }
    if (x < 0.0f) {
        *code = 19;
        return flt(0xFFC00000);
    }
    return rounded(ref_invsqrt(x));
}
// Expected x^(3/2) lane of the HA and EP variants, which use their own formula V only in the
// middle range and agree with the LA model elsewhere.
template <float (*V)(float)>
float pow3o2_lane(float x, int* code) {
    // Called for every input, even where the value is then dropped, because it also sets the lane
    // code.
    const float v = pow3o2_la(x, code);  // special lanes as the LA kernel's
    const int32_t b = sbits(x);
    // The range runs from 2^-83 to 2^84, both ends included, so results lie between 2^-124.5 and
    // 2^126 and stay normal. Read as signed integers, negative floats fall below the lower end and
    // take the LA value.
    return b >= 0x16000000 && b <= 0x69800000 ? V(x) : v;
}
// Gives the shared cube root model the signature that KernelCase expects, with the accuracy fixed
// at compile time. The code is 0 throughout because a cube root has neither a pole nor an excluded
// sign.
template <Acc A>
float cbrt_l(float x, int* code) {
    *code = 0;
    return cbrt_lane(x, A);
}
// Unlike the other two cube root adapters, this one lets the model set the code, since zero is a
// pole of the reciprocal.
template <Acc A>
float invcbrt_l(float x, int* code) {
    return invcbrt_lane(x, A, code);
}
template <Acc A>
float pow2o3_l(float x, int* code) {
    *code = 0;
    return pow2o3_lane(x, A);
}
long double ref_cbrt(float x) { return std::cbrt((long double)x); }
long double ref_invcbrt(float x) { return 1.0L / std::cbrt((long double)x); }
// Both factors are widened before the multiplication; the square of the largest float is near
// 2^256 and would overflow in float.
long double ref_pow2o3(float x) { return std::cbrt((long double)x * (long double)x); }

// One kernel with its expected lane, its reference and its error bound. A maxRel above zero
// selects the relative bound and maxUlps is then ignored, as in the rows that give 0 units beside
// a relative limit. For Inv HA both are 0, which demands a correctly rounded result.
struct KernelCase {
    const char* name;
    VmKernel kernel;
    float (*lane)(float, int*);
    long double (*ref)(float);
    double maxUlps;  // on positive normal inputs whose result is normal
    double maxRel;   // or a relative bound where the variant gives one
};
// InvSqrt EP shares the LA formula and therefore has a bound in units, not a relative one. Pow3o2
// LA needs no wrapper because its model already has the lane signature. A row added here is picked
// up by the three tests that loop over the table.
const KernelCase kKernels[] = {
    {"Inv LA", own_kvrs_sInv_T1LAynn, inv_lane<inv_la_vector>, ref_inv, 3, 0},
    {"Inv HA", own_kvrs_sInv_Q4HAynn, inv_ha_lane, ref_inv, 0, 0},
    {"Inv EP", own_kvrs_sInv_T1EPnnn, inv_lane<inv_ep_vector>, ref_inv, 0, 1.5 * 0x1p-12},
    {"Sqrt LA", own_kvrs_sSqrt_T1LAynn, sqrt_lane<sqrt_la_vector>, ref_sqrt, 3, 0},
    {"Sqrt HA", own_kvrs_sSqrt_T1HAynn, sqrt_lane<sqrt_ha_vector>, ref_sqrt, 1, 0},
    {"Sqrt EP", own_kvrs_sSqrt_T1EPnnn, sqrt_lane<sqrt_ep_vector>, ref_sqrt, 0, 1.6 * 0x1p-12},
    {"InvSqrt LA", own_kvrs_sInvSqrt_T1LAynn, invsqrt_lane<invsqrt_la_vector>, ref_invsqrt, 3, 0},
    {"InvSqrt HA", own_kvrs_sInvSqrt_T1HAynn, invsqrt_lane<invsqrt_ha_vector>, ref_invsqrt, 1, 0},
    {"InvSqrt EP", own_kvrs_sInvSqrt_T1EPnnn, invsqrt_lane<invsqrt_la_vector>, ref_invsqrt, 3, 0},
    {"Pow3o2 LA", own_kvrs_sPow3o2_T1LAynn, pow3o2_la, ref_pow3o2, 5, 0},
    {"Pow3o2 HA", own_kvrs_sPow3o2_B6HAynn, pow3o2_lane<pow3o2_ha_vector>, ref_pow3o2, 1, 0},
    {"Pow3o2 EP", own_kvrs_sPow3o2_B6EPnnn, pow3o2_lane<pow3o2_ep_vector>, ref_pow3o2, 0, 1.6 * 0x1p-12},
    {"Cbrt LA", own_kvrs_sCbrt_T1LAynn, cbrt_l<Acc::LA>, ref_cbrt, 3, 0},
    {"Cbrt HA", own_kvrs_sCbrt_T1HAynn, cbrt_l<Acc::HA>, ref_cbrt, 1, 0},
    {"Cbrt EP", own_kvrs_sCbrt_T1EPnnn, cbrt_l<Acc::EP>, ref_cbrt, 0, 2.7e-5},
    {"InvCbrt LA", own_kvrs_sInvCbrt_T1LAynn, invcbrt_l<Acc::LA>, ref_invcbrt, 3, 0},
    {"InvCbrt HA", own_kvrs_sInvCbrt_T1HAynn, invcbrt_l<Acc::HA>, ref_invcbrt, 1, 0},
    {"InvCbrt EP", own_kvrs_sInvCbrt_T1EPnnn, invcbrt_l<Acc::EP>, ref_invcbrt, 0, 5.5e-5},
    {"Pow2o3 LA", own_kvrs_sPow2o3_T1LAynn, pow2o3_l<Acc::LA>, ref_pow2o3, 2.5, 0},
    {"Pow2o3 HA", own_kvrs_sPow2o3_T1HAynn, pow2o3_l<Acc::HA>, ref_pow2o3, 1, 0},
    {"Pow2o3 EP", own_kvrs_sPow2o3_T1EPnnn, pow2o3_l<Acc::EP>, ref_pow2o3, 0, 5.3e-5},
};

// Every 541st bit pattern of both signs, in vectors of 4103 elements: bit for bit
// with the model, and statuses as the last reported lane gives them.
TEST(Roots, MatchModelOverAllBitPatterns) {
    for (const auto& k : kKernels) {
        SCOPED_TRACE(k.name);
        std::vector<float> x;
        size_t bad = 0;
        // The counter is 64 bits wide because a 32-bit one would wrap past 0xFFFFFFFF and the loop
        // would not end.
        for (uint64_t b = 0; b <= 0xFFFFFFFFull; b += 541) {
            x.push_back(flt(uint32_t(b)));
            // Collects until the vector is full or the next step would pass the last pattern. The
            // second condition sends the final, shorter vector through the kernel as well.
            if (x.size() < 4103 && b + 541 <= 0xFFFFFFFFull) continue;
            std::vector<float> got(x.size());
            const Status st = k.kernel(x.data(), got.data(), int(x.size()));
            // Reset for each vector, since a status describes one call.
            Status want = StatusOk;
            for (size_t i = 0; i < x.size(); ++i) {
                int code;
                const float w = k.lane(x[i], &code);
                // A later code replaces an earlier one, so where a vector holds both a pole and a
                // negative input, the lane with the higher index decides.
                if (code) want = code;
                if (bits(got[i]) != bits(w) && bad++ < 5)
                    ADD_FAILURE() << std::hex << "x 0x" << bits(x[i]) << ": got 0x" << bits(got[i]) << " want 0x"
                                  << bits(w);
            }
            EXPECT_EQ(st, want) << "vector from 0x" << std::hex << bits(x[0]);
            x.clear();
        }
        EXPECT_EQ(bad, 0u);
    }
}

// Within each variant's error bound over positive normals, against the exact
// value (units in the last place of the rounded value, or relative error).
TEST(Roots, ErrorBounds) {
    for (const auto& k : kKernels) {
        std::vector<float> x;
        for (uint32_t b = 0x00800000; b < 0x7F800000; b += 1031) x.push_back(flt(b));
        std::vector<float> got(x.size());
        k.kernel(x.data(), got.data(), int(x.size()));
        double worstUlp = 0, worstRel = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const long double v = k.ref(x[i]);
            const float r = float(v);
            // Drops inputs whose result is infinite or below the smallest normal, such as the
            // reciprocals of numbers above 2^126.
            if (!std::isfinite(r) || std::fabs(r) < 0x1p-126f) continue;  // out of the float range
            // The size of one unit at r: a float has 23 fraction bits, so for r = 1.5 it is 2^-23
            // and for r = 4 it is 2^-21.
            const long double ulp = std::ldexp(1.0L, std::ilogb(r) - 23);
            // The distance is taken from the unrounded reference, so even a correctly rounded
            // result can show up to half a unit.
            worstUlp = std::max(worstUlp, double(std::fabs((long double)got[i] - v) / ulp));
            worstRel = std::max(worstRel, double(std::fabs((long double)got[i] - v) / v));
        }
        if (k.maxRel > 0) {
            EXPECT_LE(worstRel, k.maxRel) << k.name;
        } else {
            EXPECT_LE(worstUlp, k.maxUlps + 0.5) << k.name;  // rounded result: half a unit more than the stored one
        }
        std::printf("%-11s worst %.3f ulp, %.3g relative\n", k.name, worstUlp, worstRel);
    }
}

// The odd functions are odd bit for bit, x^(2/3) even, over every 193rd positive pattern.
TEST(Roots, SignSymmetry) {
    std::vector<float> x;
    // Starting at 0 brings in zero and the denormals; the end stops short of infinity.
    for (uint32_t b = 0; b < 0x7F800000; b += 193) x.push_back(flt(b));
    std::vector<float> nx(x.size());
    // Negation flips the sign bit of zero too, so the pair +0 and -0 is compared as well.
    for (size_t i = 0; i < x.size(); ++i) nx[i] = -x[i];
    const struct {
        VmKernel k;
        bool even;
    } ks[] = {{own_kvrs_sCbrt_T1LAynn, false}, {own_kvrs_sCbrt_T1HAynn, false},  {own_kvrs_sCbrt_T1EPnnn, false},
              {own_kvrs_sInvCbrt_T1LAynn, false}, {own_kvrs_sInvCbrt_T1HAynn, false}, {own_kvrs_sInvCbrt_T1EPnnn, false},
              {own_kvrs_sPow2o3_T1LAynn, true}, {own_kvrs_sPow2o3_T1HAynn, true},  {own_kvrs_sPow2o3_T1EPnnn, true},
              {own_kvrs_sInv_T1LAynn, false}, {own_kvrs_sInv_Q4HAynn, false},  {own_kvrs_sInv_T1EPnnn, false}};
    for (const auto& k : ks) {
        std::vector<float> a(x.size()), b(x.size());
        k.k(x.data(), a.data(), int(x.size()));
        k.k(nx.data(), b.data(), int(x.size()));
        // For an odd function the results of the negated inputs are negated back, after which both
        // kinds can be compared with the same call.
        if (!k.even)
            for (auto& v : b) v = -v;
        EXPECT_TRUE(tvm::same_bits(b, a));
    }
}

// The handlers' accurate paths give the correctly rounded result on every input
// that reaches them: all positive denormals, and the top of the square root's range.
TEST(RootsLA, HandlersRoundCorrectly) {
    size_t bad = 0;
    // Calls the handlers directly, one element at a time, and visits every pattern from lo to hi
    // inclusive.
    auto check = [&](const char* name, int (*h)(const float*, float*), long double (*ref)(float), uint32_t lo,
                     uint32_t hi) {
        for (uint32_t b = lo; b <= hi; ++b) {
            const float x = flt(b);
            bool tie = false;
            const float want = round_ref(ref(x), &tie);
            float r;
            const int code = h(&x, &r);
            // A nonzero code is a failure in all cases. The bits are compared only when the exact
            // value is not halfway between two floats, because a tie leaves the choice of
            // neighbour open.
            if ((code != 0 || (!tie && bits(r) != bits(want))) && bad++ < 5)
                ADD_FAILURE() << name << std::hex << " x 0x" << b << ": got 0x" << bits(r) << " want 0x"
                              << bits(want) << " code " << code;
        }
    };
    check("sqrt", vssqrt_cout_rare, ref_sqrt, 0x00000001, 0x007FFFFF);
    // The last patterns below infinity, which the LA square root passes to its handler, while
    // 0x7F7FF000 still takes the vector formula.
    check("sqrt", vssqrt_cout_rare, ref_sqrt, 0x7F7FF001, 0x7F7FFFFF);
    check("invsqrt", vsinvsqrt_cout_rare, ref_invsqrt, 0x00000001, 0x007FFFFF);
    check("invcbrt", vsinvcbrt_cout_rare, ref_invcbrt, 0x00000001, 0x007FFFFF);
    EXPECT_EQ(bad, 0u);
}

// The table method of the x^(3/2) special lanes, over its whole unscaled range
// and every 7th input of the scaled one: bit for bit with the model, and within
// one unit of x^(3/2).
TEST(RootsLA, Pow3o2TableMethod) {
    size_t bad = 0;
    int64_t worst = 0;
    std::vector<float> x, got;
    // Sends the collected batch through the LA kernel, compares it with the model and the
    // reference, and empties it. The handler is thus reached by way of the kernel's own choice of
    // special lanes.
    auto flush = [&]() {
        // The last batch is shorter than the others, so the output has to follow its size.
        got.resize(x.size());
        EXPECT_EQ(own_kvrs_sPow3o2_T1LAynn(x.data(), got.data(), int(x.size())), StatusOk);
        for (size_t i = 0; i < x.size(); ++i) {
            int code;
            const float w = pow3o2_la(x[i], &code);
            if (bits(got[i]) != bits(w) && bad++ < 5)
                ADD_FAILURE() << std::hex << "x 0x" << bits(x[i]) << ": got 0x" << bits(got[i]) << " want 0x"
                              << bits(w);
            const float r = float(ref_pow3o2(x[i]));
            // Accuracy is judged only where the result is finite and normal. Low inputs such as
            // 2^-101 give about 2^-151.5 and still have to match the model bit for bit.
            if (std::isfinite(r) && r >= 0x1p-126f) worst = std::max(worst, ulps(got[i], r));
        }
        x.clear();
    };
    // Begins one pattern above the vector range, at 2^84, and ends at the last input with a finite
    // result; EdgeValues shows 0x6A214518 giving infinity.
    for (uint32_t b = 0x69800001; b <= 0x6A214517; ++b) {
        x.push_back(flt(b));
        if (x.size() == 65536) flush();
    }
    for (uint32_t b = 0x0D000000; b <= 0x15FFFFFF; b += 7) {
        x.push_back(flt(b));
        if (x.size() == 65536) flush();
    }
    // The total is no multiple of 65536, so without this call the remaining inputs would go
    // unchecked.
    flush();
    EXPECT_EQ(bad, 0u);
    EXPECT_LE(worst, 1);
}

TEST(RootsLA, TableOfTheTableMethod) {
    // Pins the first and last entries exactly. To float precision R[0] is -64/65 and A[0] is
    // (65/64)^1.5, while R[31] is -64/127 and A[63] is (127/32)^1.5.
    const Pow3o2Tab& t = pow3o2_tab();
    EXPECT_EQ(t.R[0], -0.984615386f);
    EXPECT_EQ(t.R[31], -0.503937006f);
    EXPECT_EQ(t.A[0], 1.02352881f);
    EXPECT_EQ(t.A[63], 7.90643358f);
}

// The documented values, each alone and then together in one vector.
TEST(RootsLA, EdgeValues) {
    const float inf = INFINITY;
    // Results are given as bits because signs and NaN payloads matter and differ by function: inv
    // and sqrt make a signaling NaN quiet, pow3o2 returns it unchanged, sqrt keeps -0 and pow3o2
    // turns it into +0. Overflow alone is no error, as inv 2^-149 gives infinity with StatusOk.
    const struct {
        const char* name;
        VmKernel k;
        float x;
        uint32_t r;
        Status st;
    } cases[] = {
        {"inv +0", own_kvrs_sInv_T1LAynn, 0.0f, 0x7F800000, 18},
        {"inv -0", own_kvrs_sInv_T1LAynn, -0.0f, 0xFF800000, 18},
        {"inv 2^126", own_kvrs_sInv_T1LAynn, flt(0x7E800000), 0x00800000, StatusOk},
        {"inv 2^-149", own_kvrs_sInv_T1LAynn, flt(0x00000001), 0x7F800000, StatusOk},
        {"inv inf", own_kvrs_sInv_T1LAynn, inf, 0x00000000, StatusOk},
        {"inv -inf", own_kvrs_sInv_T1LAynn, -inf, 0x80000000, StatusOk},
        {"inv NaN", own_kvrs_sInv_T1LAynn, flt(0x7F800001), 0x7FC00001, StatusOk},
        {"sqrt -1", own_kvrs_sSqrt_T1LAynn, -1.0f, 0xFFC00000, 19},
        {"sqrt -inf", own_kvrs_sSqrt_T1LAynn, -inf, 0xFFC00000, 19},
        {"sqrt -0", own_kvrs_sSqrt_T1LAynn, -0.0f, 0x80000000, StatusOk},
        {"sqrt +0", own_kvrs_sSqrt_T1LAynn, 0.0f, 0x00000000, StatusOk},
        {"sqrt inf", own_kvrs_sSqrt_T1LAynn, inf, 0x7F800000, StatusOk},
        {"sqrt -NaN", own_kvrs_sSqrt_T1LAynn, flt(0xFF800001), 0xFFC00001, StatusOk},
        {"sqrt 2^-148", own_kvrs_sSqrt_T1LAynn, flt(0x00000002), bits(0x1p-74f), StatusOk},
        {"sqrt max", own_kvrs_sSqrt_T1LAynn, flt(0x7F7FFFFF), bits(1.8446743e19f), StatusOk},
        {"invsqrt -0", own_kvrs_sInvSqrt_T1LAynn, -0.0f, 0xFF800000, 18},
        {"invsqrt +0", own_kvrs_sInvSqrt_T1LAynn, 0.0f, 0x7F800000, 18},
        {"invsqrt -inf", own_kvrs_sInvSqrt_T1LAynn, -inf, 0xFFC00000, 19},
        {"invsqrt -2", own_kvrs_sInvSqrt_T1LAynn, -2.0f, 0xFFC00000, 19},
        {"invsqrt inf", own_kvrs_sInvSqrt_T1LAynn, inf, 0x00000000, StatusOk},
        {"invsqrt 2^-149", own_kvrs_sInvSqrt_T1LAynn, flt(0x00000001), bits(2.6713738e22f), StatusOk},
        {"pow3o2 -0", own_kvrs_sPow3o2_T1LAynn, -0.0f, 0x00000000, StatusOk},
        {"pow3o2 +0", own_kvrs_sPow3o2_T1LAynn, 0.0f, 0x00000000, StatusOk},
        {"pow3o2 -1", own_kvrs_sPow3o2_T1LAynn, -1.0f, 0xFFC00000, 19},
        {"pow3o2 -inf", own_kvrs_sPow3o2_T1LAynn, -inf, 0xFFC00000, 19},
        {"pow3o2 -denormal", own_kvrs_sPow3o2_T1LAynn, flt(0x80000001), 0xFFC00000, 19},
        {"pow3o2 qNaN", own_kvrs_sPow3o2_T1LAynn, flt(0x7FC00000), 0x7FC00000, StatusOk},
        {"pow3o2 sNaN", own_kvrs_sPow3o2_T1LAynn, flt(0x7F800001), 0x7F800001, StatusOk},
        {"pow3o2 -NaN", own_kvrs_sPow3o2_T1LAynn, flt(0xFFC00001), 0xFFC00001, StatusOk},
        {"pow3o2 denormal", own_kvrs_sPow3o2_T1LAynn, flt(0x00400000), 0x00000000, StatusOk},
        {"pow3o2 0x15FFFFFF", own_kvrs_sPow3o2_T1LAynn, flt(0x15FFFFFF), 0x013504F2, StatusOk},
        {"pow3o2 0x69800001", own_kvrs_sPow3o2_T1LAynn, flt(0x69800001), 0x7E800002, StatusOk},
        {"pow3o2 0x6A214517", own_kvrs_sPow3o2_T1LAynn, flt(0x6A214517), 0x7F7FFFFE, StatusOk},
        {"pow3o2 0x6A214518", own_kvrs_sPow3o2_T1LAynn, flt(0x6A214518), 0x7F800000, StatusOk},
        {"pow3o2 max", own_kvrs_sPow3o2_T1LAynn, flt(0x7F7FFFFF), 0x7F800000, StatusOk},
        {"pow3o2 inf", own_kvrs_sPow3o2_T1LAynn, inf, 0x7F800000, StatusOk},
    };
    for (const auto& c : cases) {
        float r = 0;
        EXPECT_EQ(c.k(&c.x, &r, 1), c.st) << c.name;
        EXPECT_EQ(bits(r), c.r) << c.name << std::hex << ": got 0x" << bits(r);
    }
    // sqrt(4) within 3 units below 2; 0x16000000 takes the vector formula, 0x7F7FF000 too.
    float r;
    const float four = 4.0f;
    own_kvrs_sSqrt_T1LAynn(&four, &r, 1);
    EXPECT_TRUE(r <= 2.0f && ulps(r, 2.0f) <= 3) << r;
    int code;
    // Both ends of the range belong to the vector formula, so these two inputs would expose a
    // bound that is off by one.
    for (uint32_t b : {0x16000000u, 0x69800000u}) {
        const float x = flt(b);
        own_kvrs_sPow3o2_T1LAynn(&x, &r, 1);
        EXPECT_EQ(bits(r), bits(pow3o2_la(x, &code)));
        const float s = pow3o2_la(x, &code);
        // Recomputes the model from the raw estimate. s0 approximates the square root, and 0.5 -
        // (rs * 0.5) * s0 measures its error, being zero when rs * s0 is exactly 1. Adding that
        // share of s0 refines the root, and the factor x then gives x^(3/2). The order of
        // operations must stay, as the result is compared bit for bit.
        const float rs = rsqrt_est(x), s0 = x * rs;
        EXPECT_EQ(bits(s), bits((s0 + (0.5f - (rs * 0.5f) * s0) * s0) * x)) << "vector formula";
    }
}

// The documented values of the other variants, per function: an input, its result
// in each variant that documents one (LA, HA, EP; {} where none is listed) and the
// status of the call.
TEST(Roots, VariantEdgeValues) {
    const float inf = INFINITY, fmax = flt(0x7F7FFFFF);
    struct Row {
        const char* name;
        float x;
        // Ordered LA, HA, EP like the kernels below. An optional is needed because 0x00000000 is a
        // real expected result and cannot also mean that nothing is listed.
        std::optional<uint32_t> r[3];
        // Applies to each variant with a listed result, so a row cannot hold different statuses
        // per variant.
        Status st = StatusOk;
    };
    // A function's three kernels with its rows. The rows show how far the variants part: the cube
    // root of 27 is two units low in LA, exact in HA and 118 units high in EP. For 1, EP is 224
    // units high, a relative error of 2.67e-5 against its bound of 2.7e-5.
    const struct {
        const char* name;
        VmKernel k[3];
        std::vector<Row> rows;
    } fns[] = {
        {"inv", {own_kvrs_sInv_T1LAynn, own_kvrs_sInv_Q4HAynn, own_kvrs_sInv_T1EPnnn},
         {
             {"1/3", 3.0f, {{}, bits(1.0f / 3.0f), {}}},
             {"denormal", flt(0x00400000), {{}, 0x7F000000, {}}},
             {"-inf", -inf, {{}, 0x80000000, {}}},
             {"-0", -0.0f, {{}, 0xFF800000, {}}, 18},
             {"+0", 0.0f, {{}, {}, 0x7F800000}, 18},
             {"2^126", flt(0x7E800000), {{}, {}, 0x00800000}},
         }},
        {"sqrt", {own_kvrs_sSqrt_T1LAynn, own_kvrs_sSqrt_T1HAynn, own_kvrs_sSqrt_T1EPnnn},
         {
             {"4", 4.0f, {{}, bits(2.0f), {}}},
             {"-1", -1.0f, {{}, 0xFFC00000, {}}, 19},
             {"max", fmax, {{}, {}, bits(1.8446743e19f)}},
         }},
        {"invsqrt", {own_kvrs_sInvSqrt_T1LAynn, own_kvrs_sInvSqrt_T1HAynn, own_kvrs_sInvSqrt_T1EPnnn},
         {
             {"4", 4.0f, {{}, bits(0.5f), {}}},
             {"0.25", 0.25f, {{}, bits(2.0f), {}}},
             {"2", 2.0f, {{}, bits(0.70710677f), {}}},
         }},
        {"pow3o2", {own_kvrs_sPow3o2_T1LAynn, own_kvrs_sPow3o2_B6HAynn, own_kvrs_sPow3o2_B6EPnnn},
         {
             {"4", 4.0f, {{}, bits(8.0f), {}}},
             {"1", 1.0f, {{}, bits(1.0f), {}}},
             {"-1", -1.0f, {{}, {}, 0xFFC00000}, 19},
         }},
        {"cbrt", {own_kvrs_sCbrt_T1LAynn, own_kvrs_sCbrt_T1HAynn, own_kvrs_sCbrt_T1EPnnn},
         {
             {"125/64", 1.953125f, {bits(1.25f), bits(1.25f), bits(1.25f)}},
             {"1", 1.0f, {bits(1.0f), {}, 0x3F8000E0}},
             {"-8", -8.0f, {bits(-2.0f), {}, 0xC00000E0}},
             {"64", 64.0f, {{}, bits(4.0f), 0x408000E0}},
             {"8", 8.0f, {{}, {}, 0x400000E0}},
             {"27", 27.0f, {0x403FFFFE, bits(3.0f), 0x40400076}},
             {"2", 2.0f, {0x3FA14517, 0x3FA14518, 0x3FA14631}},
             {"max", fmax, {0x54CB2FF6, 0x54CB2FF5, 0x54CB3050}},
             {"2^-126", 0x1p-126f, {0x2A800000, {}, 0x2A8000E0}},
             {"2^-149", flt(0x00000001), {{}, {}, 0x26A14518}},
             {"-2^-149", flt(0x80000001), {0xA6A14518, {}, {}}},
             {"big denormal", flt(0x007FFFFF), {{}, 0x2A7FFFFF, {}}},
             {"-0", -0.0f, {{}, 0x80000000, {}}},
             {"-inf", -inf, {0xFF800000, {}, {}}},
             {"NaN", flt(0x7F800001), {{}, {}, 0x7FC00001}},
         }},
        {"invcbrt", {own_kvrs_sInvCbrt_T1LAynn, own_kvrs_sInvCbrt_T1HAynn, own_kvrs_sInvCbrt_T1EPnnn},
         {
             {"+0", 0.0f, {0x7F800000, {}, {}}, 18},
             {"-0", -0.0f, {{}, {}, 0xFF800000}, 18},
             {"inf", inf, {{}, 0x00000000, {}}},
             {"-inf", -inf, {{}, 0x80000000, {}}},
             {"1", 1.0f, {0x3F7FFFFF, bits(1.0f), 0x3F7FFC87}},
             {"8", 8.0f, {0x3EFFFFFF, bits(0.5f), 0x3EFFFC87}},
             {"125/64", 1.953125f, {0x3F4CCCCC, 0x3F4CCCCD, {}}},
             {"1000", 1000.0f, {{}, 0x3DCCCCCD, 0x3DCCCCCC}},
             {"max", fmax, {0x2A214518, {}, 0x2A214486}},
             {"2^-126", 0x1p-126f, {0x547FFFFF, 0x54800000, 0x547FFC87}},
             {"2^-149", flt(0x00000001), {0x584B2FF5, {}, {}}},
             {"-2^-149", flt(0x80000001), {{}, {}, 0xD84B2FF5}},
             {"2^-127", flt(0x00400000), {{}, 0x54A14518, {}}},
             {"big denormal", flt(0x007FFFFF), {{}, 0x54800000, {}}},
         }},
        {"pow2o3", {own_kvrs_sPow2o3_T1LAynn, own_kvrs_sPow2o3_T1HAynn, own_kvrs_sPow2o3_T1EPnnn},
         {
             {"8", 8.0f, {bits(4.0f), {}, bits(4.000205993652344f)}},
             {"-8", -8.0f, {{}, bits(4.0f), {}}},
             {"1", 1.0f, {{}, {}, bits(1.00005150f)}},
             {"27", 27.0f, {bits(8.99999905f), bits(9.0f), bits(8.99983692f)}},
             {"max", fmax, {bits(4.87408311e25f), bits(4.87408311e25f), {}}},
             {"-0", -0.0f, {{}, 0x00000000, {}}},
             {"-inf", -inf, {0x7F800000, {}, {}}},
             {"NaN", flt(0x7F800001), {{}, {}, 0x7FC00001}},
             {"2^-149", flt(0x00000001), {{}, {}, bits(1.25223862e-30f)}},
         }},
    };
    // Must keep the order of k and r, since one index v selects from all three.
    const char* const variant[3] = {"LA", "HA", "EP"};
    for (const auto& f : fns)
        for (const auto& c : f.rows)
            for (int v = 0; v < 3; ++v) {
                if (!c.r[v]) continue;
                const std::string name = std::string(f.name) + " " + variant[v] + " " + c.name;
                float r = 0;
                EXPECT_EQ(f.k[v](&c.x, &r, 1), c.st) << name;
                EXPECT_EQ(bits(r), *c.r[v]) << name << std::hex << ": got 0x" << bits(r) << " want 0x" << *c.r[v];
            }
    // A zero among ones: every element written, the pole reported.
    std::vector<float> ones(20, 1.0f), out(20);
    // The pole sits early in the array, so the check of the last element shows that reporting it
    // does not stop the remaining work.
    ones[5] = 0.0f;
    EXPECT_EQ(own_kvrs_sInvCbrt_T1HAynn(ones.data(), out.data(), 20), 18);
    EXPECT_EQ(out[5], INFINITY);
    EXPECT_EQ(out[19], 1.0f);
}

// Mixed vectors at every length up to 40, every placement, separate and in place.
TEST(Roots, LengthsPlacementsAndInPlace) {
    kvt::Seeded s(0x2007);
    // Values that leave the ordinary path in at least some kernels. The reciprocal of 0x7E900000
    // is subnormal, and 0x0E000000 is 2^-99, below the vector range of x^(3/2).
    const float pool[] = {0.0f, -0.0f, -1.0f, INFINITY, -INFINITY, flt(0x7FC00000), flt(0x00000010),
                          flt(0x7F7FFFFF), flt(0x7E900000), flt(0x0E000000)};
    std::uniform_real_distribution<float> u(0.0f, 100.0f);
    // The upper limit is the last index of pool, so the two must change together.
    std::uniform_int_distribution<int> pick(0, 9);
    for (const auto& k : kKernels) {
        for (int len = 1; len <= 40; ++len) {
            std::vector<float> x(static_cast<size_t>(len));
            // The first draw picks from the pool about one time in five, and a second, separate
            // draw then chooses the entry.
            for (auto& v : x) v = pick(s.rng) < 2 ? pool[size_t(pick(s.rng))] : u(s.rng);
            std::vector<float> want(x.size());
            Status wantSt = StatusOk;
            for (size_t i = 0; i < x.size(); ++i) {
                int code;
                want[i] = k.lane(x[i], &code);
                // As in MatchModelOverAllBitPatterns, the last nonzero code stands. For the
                // reciprocal square root, -1 followed by 0 must give 18, and the reverse order 19.
                if (code) wantSt = code;
            }
            SCOPED_TRACE(k.name);
            tvm::sweep_placements(x, want, wantSt, 4, k.kernel);
        }
    }
}

}  // namespace
