// The lower-accuracy reciprocal, square-root, reciprocal-square-root and x^(3/2)
// kernels: bit for bit against models that take the processor's estimate as
// their input, within their error bounds against long-double references, and
// their special lanes, handlers and table method.
#include "vmath/model_vmath.h"
#include "vmath/vectors.h"
#include "vmath/vmath.h"

#include <cmath>
#include <functional>

using namespace vmm;

namespace {

long double ref_inv(float x) { return 1.0L / x; }
long double ref_sqrt(float x) { return std::sqrt((long double)x); }
long double ref_invsqrt(float x) { return 1.0L / std::sqrt((long double)x); }
long double ref_pow3o2(float x) { return (long double)x * std::sqrt((long double)x); }

// Correctly rounded results of the handlers' accurate paths.
float rounded(long double v) {
    bool tie = false;
    return round_ref(v, &tie);
}

// The expected lane of each kernel: value and lane code.
float inv_lane(float x, int* code) {
    *code = 0;
    if (!inv_la_special(x)) return inv_la_vector(x);
    if (x == 0.0f) *code = 18;
    return 1.0f / x;
}
float sqrt_lane(float x, int* code) {
    *code = 0;
    if (!sqrt_la_special(x)) return sqrt_la_vector(x);
    if (std::isnan(x)) return flt(bits(x) | 0x00400000);
    if (x == 0.0f || x == INFINITY) return x;
    if (x < 0.0f) {
        *code = 19;
        return flt(0xFFC00000);
    }
    return rounded(ref_sqrt(x));
}
float invsqrt_lane(float x, int* code) {
    *code = 0;
    if (!invsqrt_la_special(x)) return invsqrt_la_vector(x);
    if (std::isnan(x)) return flt(bits(x) | 0x00400000);
    if (x == INFINITY) return 0.0f;
    if (x == 0.0f) {
        *code = 18;
        return std::signbit(x) ? -INFINITY : INFINITY;
    }
    if (x < 0.0f) {
        *code = 19;
        return flt(0xFFC00000);
    }
    return rounded(ref_invsqrt(x));
}

struct KernelCase {
    const char* name;
    VmKernel kernel;
    float (*lane)(float, int*);
    long double (*ref)(float);
    int64_t maxUlps;  // on positive normal inputs of the vector path
};
const KernelCase kKernels[] = {
    {"Inv LA", own_kvrs_sInv_T1LAynn, inv_lane, ref_inv, 3},
    {"Sqrt LA", own_kvrs_sSqrt_T1LAynn, sqrt_lane, ref_sqrt, 3},
    {"InvSqrt LA", own_kvrs_sInvSqrt_T1LAynn, invsqrt_lane, ref_invsqrt, 3},
    {"Pow3o2 LA", own_kvrs_sPow3o2_T1LAynn, pow3o2_la, ref_pow3o2, 5},
};

// Every 97th bit pattern of both signs, in vectors of 4103 elements: bit for bit
// with the model, and statuses as the last reported lane gives them.
TEST(RootsLA, MatchModelOverAllBitPatterns) {
    for (const auto& k : kKernels) {
        SCOPED_TRACE(k.name);
        std::vector<float> x;
        size_t bad = 0;
        for (uint64_t b = 0; b <= 0xFFFFFFFFull; b += 97) {
            x.push_back(flt(uint32_t(b)));
            if (x.size() < 4103 && b + 97 <= 0xFFFFFFFFull) continue;
            std::vector<float> got(x.size());
            const Status st = k.kernel(x.data(), got.data(), int(x.size()));
            Status want = StatusOk;
            for (size_t i = 0; i < x.size(); ++i) {
                int code;
                const float w = k.lane(x[i], &code);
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

// Within the error bound that the estimate allows, over positive normals.
TEST(RootsLA, ErrorBounds) {
    for (const auto& k : kKernels) {
        std::vector<float> x;
        for (uint32_t b = 0x00800000; b < 0x7F800000; b += 331) x.push_back(flt(b));
        std::vector<float> got(x.size());
        k.kernel(x.data(), got.data(), int(x.size()));
        int64_t worst = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const float r = float(k.ref(x[i]));
            if (!std::isfinite(r) || std::fabs(r) < 0x1p-126f) continue;  // out of the float range
            worst = std::max(worst, ulps(got[i], r));
        }
        EXPECT_LE(worst, k.maxUlps) << k.name;
        std::printf("%s: worst %lld ulp\n", k.name, (long long)worst);
    }
}

// The handlers' accurate paths give the correctly rounded result on every input
// that reaches them: all positive denormals, and the top of the square root's range.
TEST(RootsLA, HandlersRoundCorrectly) {
    size_t bad = 0;
    auto check = [&](const char* name, int (*h)(const float*, float*), long double (*ref)(float), uint32_t lo,
                     uint32_t hi) {
        for (uint32_t b = lo; b <= hi; ++b) {
            const float x = flt(b);
            bool tie = false;
            const float want = round_ref(ref(x), &tie);
            float r;
            const int code = h(&x, &r);
            if ((code != 0 || (!tie && bits(r) != bits(want))) && bad++ < 5)
                ADD_FAILURE() << name << std::hex << " x 0x" << b << ": got 0x" << bits(r) << " want 0x"
                              << bits(want) << " code " << code;
        }
    };
    check("sqrt", vssqrt_cout_rare, ref_sqrt, 0x00000001, 0x007FFFFF);
    check("sqrt", vssqrt_cout_rare, ref_sqrt, 0x7F7FF001, 0x7F7FFFFF);
    check("invsqrt", vsinvsqrt_cout_rare, ref_invsqrt, 0x00000001, 0x007FFFFF);
    EXPECT_EQ(bad, 0u);
}

// The table method of the x^(3/2) special lanes, over its whole unscaled range
// and every 7th input of the scaled one: bit for bit with the model, and within
// one unit of x^(3/2).
TEST(RootsLA, Pow3o2TableMethod) {
    size_t bad = 0;
    int64_t worst = 0;
    std::vector<float> x, got;
    auto flush = [&]() {
        got.resize(x.size());
        EXPECT_EQ(own_kvrs_sPow3o2_T1LAynn(x.data(), got.data(), int(x.size())), StatusOk);
        for (size_t i = 0; i < x.size(); ++i) {
            int code;
            const float w = pow3o2_la(x[i], &code);
            if (bits(got[i]) != bits(w) && bad++ < 5)
                ADD_FAILURE() << std::hex << "x 0x" << bits(x[i]) << ": got 0x" << bits(got[i]) << " want 0x"
                              << bits(w);
            const float r = float(ref_pow3o2(x[i]));
            if (std::isfinite(r) && r >= 0x1p-126f) worst = std::max(worst, ulps(got[i], r));
        }
        x.clear();
    };
    for (uint32_t b = 0x69800001; b <= 0x6A214517; ++b) {
        x.push_back(flt(b));
        if (x.size() == 65536) flush();
    }
    for (uint32_t b = 0x0D000000; b <= 0x15FFFFFF; b += 7) {
        x.push_back(flt(b));
        if (x.size() == 65536) flush();
    }
    flush();
    EXPECT_EQ(bad, 0u);
    EXPECT_LE(worst, 1);
}

TEST(RootsLA, TableOfTheTableMethod) {
    const Pow3o2Tab& t = pow3o2_tab();
    EXPECT_EQ(t.R[0], -0.984615386f);
    EXPECT_EQ(t.R[31], -0.503937006f);
    EXPECT_EQ(t.A[0], 1.02352881f);
    EXPECT_EQ(t.A[63], 7.90643358f);
}

// The documented values, each alone and then together in one vector.
TEST(RootsLA, EdgeValues) {
    const float inf = INFINITY;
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
    for (uint32_t b : {0x16000000u, 0x69800000u}) {
        const float x = flt(b);
        own_kvrs_sPow3o2_T1LAynn(&x, &r, 1);
        EXPECT_EQ(bits(r), bits(pow3o2_la(x, &code)));
        const float s = pow3o2_la(x, &code);
        const float rs = rsqrt_est(x), s0 = x * rs;
        EXPECT_EQ(bits(s), bits((s0 + (0.5f - (rs * 0.5f) * s0) * s0) * x)) << "vector formula";
    }
}

// Mixed vectors at every length up to 40, every placement, separate and in place.
TEST(RootsLA, LengthsPlacementsAndInPlace) {
    kvt::Seeded s(0x2007);
    const float pool[] = {0.0f, -0.0f, -1.0f, INFINITY, -INFINITY, flt(0x7FC00000), flt(0x00000010),
                          flt(0x7F7FFFFF), flt(0x7E900000), flt(0x0E000000)};
    std::uniform_real_distribution<float> u(0.0f, 100.0f);
    std::uniform_int_distribution<int> pick(0, 9);
    for (const auto& k : kKernels) {
        for (int len = 1; len <= 40; ++len) {
            std::vector<float> x(static_cast<size_t>(len));
            for (auto& v : x) v = pick(s.rng) < 2 ? pool[size_t(pick(s.rng))] : u(s.rng);
            std::vector<float> want(x.size());
            Status wantSt = StatusOk;
            for (size_t i = 0; i < x.size(); ++i) {
                int code;
                want[i] = k.lane(x[i], &code);
                if (code) wantSt = code;
            }
            for (const auto& p : vmt::placements())
                for (bool inPlace : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << k.name << " len " << len << " off " << p.offset
                                                      << (p.pageEnd ? " pageEnd" : "") << (inPlace ? " in place" : ""));
                    vmt::Vec src(len, p.offset, p.pageEnd), dst(len, (p.offset + 4) % 16, p.pageEnd);
                    src.set(x);
                    float* d = inPlace ? src.data() : dst.data();
                    EXPECT_EQ(k.kernel(src.data(), d, len), wantSt);
                    EXPECT_TRUE(vmt::same_bits(inPlace ? src.get() : dst.get(), want));
                    EXPECT_TRUE(src.plane.guards_intact());
                    EXPECT_TRUE(dst.plane.guards_intact());
                }
        }
    }
}

}  // namespace
