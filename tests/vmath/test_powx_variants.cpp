// The higher-accuracy and enhanced-performance power kernels: general paths
// against their models, accuracy, exponent routing and the documented values.
#include "vmath/model_vmath.h"
#include "vmath/vectors.h"
#include "vmath/vmath.h"

#include <cmath>

using namespace mvm;

namespace {

// Pairs a power kernel with the scalar model of its general path. The kernel takes source,
// destination, length and exponent and returns one status for the whole call. The model takes one
// x and y and returns a value with a flag; where the flag is set, the tests discard the value and
// ask vspowx_cout_rare instead.
struct Variant {
    const char* name;
    VmPowKernel k;
    PowResult (*model)(float, float);
};
// Tests that loop over both entries must use exponents on the general path, because the models
// know nothing of the products and hand-offs that Routing covers.
const Variant kVariants[] = {
    {"HA", own_kvrs_sPowx_Q4HAynn, pow_ha_general},
    {"EP", own_kvrs_sPowx_Q4EPnnn, pow_ep_general},
};

// Every 509th positive normal, several exponents (3 is the general path in HA):
// the model's general path, or
// the special-value handler where the model marks the lane special.
TEST(PowxVariants, GeneralPathMatchesModel) {
    for (const auto& v : kVariants)
        for (float y : {0.45f, 2.2222223f, 3.0f, -2.5f, 7.77f, -0.3f}) {
            if (v.k == own_kvrs_sPowx_Q4EPnnn && y == 3.0f) continue;  // a product there, not the general path
            SCOPED_TRACE(::testing::Message() << v.name << " y " << y);
            std::vector<float> x;
            // A step of 509 gives about 4.2 million inputs for each exponent, all passed in a
            // single call.
            for (uint32_t b = 0x00800000; b <= 0x7F7FFFFF; b += 509) x.push_back(flt(b));
            std::vector<float> got(x.size());
            // Positive normal inputs must report nothing, even where x^y leaves the float range,
            // as it does for x near 2^127 with y = 7.77.
            EXPECT_EQ(v.k(x.data(), got.data(), int(x.size()), y), StatusOk);
            size_t bad = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                const PowResult m = v.model(x[i], y);
                float want = m.value;
                // The handler overwrites the model's value through its third argument. Its return
                // code can be dropped here because the status of the call has already been
                // checked.
                if (m.special) vspowx_cout_rare(&x[i], &y, &want);
                // Comparing bits tells -0 from +0 and lets equal NaNs match, which a float
                // comparison would not. The increment sits behind the &&, so it counts mismatches
                // only, and just the first five are printed.
                if (bits(got[i]) != bits(want) && bad++ < 5)
                    ADD_FAILURE() << std::hex << "x 0x" << bits(x[i]) << ": got 0x" << bits(got[i]) << " want 0x"
                                  << bits(want);
            }
            EXPECT_EQ(bad, 0u);
        }
}

// HA: within one unit of x^y rounded once; EP: within the bound of its polynomials.
TEST(PowxVariants, Accuracy) {
    for (float y : {0.45f, 2.2222223f, 3.0f, -2.5f, 0.1f}) {
        std::vector<float> x;
        for (uint32_t b = 0x00800000; b <= 0x7F7FFFFF; b += 2053) x.push_back(flt(b));
        std::vector<float> ha(x.size()), ep(x.size());
        own_kvrs_sPowx_Q4HAynn(x.data(), ha.data(), int(x.size()), y);
        own_kvrs_sPowx_Q4EPnnn(x.data(), ep.data(), int(x.size()), y);
        int64_t worstHa = 0;
        double worstEp = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const long double v = powl((long double)x[i], (long double)y);
            const float r = float(v);
            // Overflowed and subnormal results are left out, since a unit or relative bound means
            // little there: x = 1e20 with y = 3 gives 1e60, which is infinite as a float.
            if (!std::isfinite(r) || r < 0x1p-126f) continue;
            // HA is measured in whole float steps from the rounded reference, EP on the next line
            // against the unrounded one. The divisor v needs no absolute value because x is
            // positive.
            worstHa = std::max(worstHa, ulps(ha[i], r));
            worstEp = std::max(worstEp, double(std::fabs((long double)ep[i] - v) / v));
        }
        EXPECT_LE(worstHa, 1) << "y " << y;
        EXPECT_LE(worstEp, 2.0e-4) << "y " << y;
        std::printf("y=%g: HA worst %lld ulp, EP worst %.3g relative\n", double(y), (long long)worstHa, worstEp);
    }
}

// Checks which exponents skip the general path, by rebuilding each expected vector from a product,
// another kernel, or a product followed by another kernel, and then comparing bits and status.
TEST(PowxVariants, Routing) {
    kvt::Seeded s(0x2121);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    // An odd length leaves a remainder after any even vector width, so the end of the array is
    // tested too.
    std::vector<float> x(29);
    for (auto& v : x) v = u(s.rng);
    // The planted values cover both zeros, a signaling NaN, infinity, and two numbers whose
    // squares leave the float range: 1e-30 squared becomes 0 and 1e20 squared becomes infinity.
    x[2] = 0.0f, x[3] = -0.0f, x[4] = flt(0x7F800001), x[5] = INFINITY, x[6] = 1e-30f, x[7] = 1e20f;
    struct Route {
        // Held as bits so that +0 and -0 stay distinct and the floats nearest 1/3 and 2/3 are
        // matched exactly.
        uint32_t y;
        // With -1 there is no product, so handed must not be null; check passes it on without
        // testing it.
        int power;          // served product (0 fill, 1 copy), or -1
        VmKernel handed;    // handed to this kernel (after the product when power > 0)
    };
    // HA serves only the square as a product. An exponent of 3 is missing because it takes the
    // general path there.
    const Route ha[] = {{0x00000000, 0, nullptr},       {0x80000000, 0, nullptr},
                        {0x3F800000, 1, nullptr},       {0x40000000, 2, nullptr},
                        {0xBF800000, -1, own_kvrs_sInv_Q4HAynn}, {0x3F000000, -1, own_kvrs_sSqrt_T1HAynn},
                        {0xBF000000, -1, own_kvrs_sInvSqrt_T1HAynn}, {0x3FC00000, -1, own_kvrs_sPow3o2_B6HAynn}};
    std::vector<Route> ep = {{0x00000000, 0, nullptr}, {0x80000000, 0, nullptr}, {0x3F800000, 1, nullptr}};
    for (int n = 2; n <= 9; ++n) ep.push_back({bits(float(n)), n, nullptr});
    // Negative powers are the product followed by the EP reciprocal, so the expected value carries
    // the rounding of both steps.
    for (int n = 2; n <= 4; ++n) ep.push_back({bits(float(-n)), n, own_kvrs_sInv_T1EPnnn});
    ep.push_back({0xBF800000, -1, own_kvrs_sInv_T1EPnnn});
    ep.push_back({0x3F000000, -1, own_kvrs_sSqrt_T1EPnnn});
    ep.push_back({0xBF000000, -1, own_kvrs_sInvSqrt_T1EPnnn});
    ep.push_back({0x3EAAAAAB, -1, own_kvrs_sCbrt_T1EPnnn});
    ep.push_back({0xBEAAAAAB, -1, own_kvrs_sInvCbrt_T1EPnnn});
    ep.push_back({0x3F2AAAAB, -1, own_kvrs_sPow2o3_T1EPnnn});
    ep.push_back({0x3FC00000, -1, own_kvrs_sPow3o2_B6EPnnn});
    auto check = [&](VmPowKernel k, const Route& r) {
        SCOPED_TRACE(::testing::Message() << std::hex << "y 0x" << r.y);
        std::vector<float> want(x.size());
        Status wantSt = StatusOk;
        if (r.power >= 0) {
            for (size_t i = 0; i < x.size(); ++i)
                want[i] = r.power == 0 ? 1.0f : r.power == 1 ? x[i] : tvm::product(x[i], r.power);
            // The status comes from the second kernel, which sees the product and not x. For y =
            // -2, x = 1e-30 squares to 0, so the reciprocal reports a pole although x is not zero.
            if (r.handed) want = tvm::through(r.handed, want, &wantSt);
        } else {
            want = tvm::through(r.handed, x, &wantSt);
        }
        std::vector<float> got(x.size());
        EXPECT_EQ(k(x.data(), got.data(), int(x.size()), flt(r.y)), wantSt);
        EXPECT_TRUE(tvm::same_bits(got, want));
    };
    for (const auto& r : ha) check(own_kvrs_sPowx_Q4HAynn, r);
    EXPECT_EQ(ep.size(), 21u);  // 20 exponents, +0 and -0 apart
    for (const auto& r : ep) check(own_kvrs_sPowx_Q4EPnnn, r);
}

// Runs single-element calls against fixed results, then probes the limits between the general
// path, the handler and the routed exponents, and last the argument checks.
TEST(PowxVariants, DocumentedValues) {
    const struct {
        const char* name;
        VmPowKernel k;
        float x, y;
        uint32_t r;
        // The code depends on the route. EP 0^-2 goes through the reciprocal and gives 18, while
        // +0^-2.5 goes through the power handler and gives 19, the same code as a negative base
        // with a fractional exponent.
        Status st;
    } cases[] = {
        {"HA y 0, NaN", own_kvrs_sPowx_Q4HAynn, flt(0x7FC00000), 0.0f, 0x3F800000, StatusOk},
        {"HA y -0, -inf", own_kvrs_sPowx_Q4HAynn, -INFINITY, -0.0f, 0x3F800000, StatusOk},
        {"HA y 1, NaN payload", own_kvrs_sPowx_Q4HAynn, flt(0x7F800123), 1.0f, 0x7F800123, StatusOk},
        {"HA y 1, -0", own_kvrs_sPowx_Q4HAynn, -0.0f, 1.0f, 0x80000000, StatusOk},
        {"HA y 2, -0", own_kvrs_sPowx_Q4HAynn, -0.0f, 2.0f, 0x00000000, StatusOk},
        {"HA y 2, 2^64", own_kvrs_sPowx_Q4HAynn, 0x1p64f, 2.0f, 0x7F800000, StatusOk},
        {"HA 2^3", own_kvrs_sPowx_Q4HAynn, 2.0f, 3.0f, bits(8.0f), StatusOk},
        {"HA 1^0.3", own_kvrs_sPowx_Q4HAynn, 1.0f, 0.3f, bits(1.0f), StatusOk},
        {"HA 1^-7.5", own_kvrs_sPowx_Q4HAynn, 1.0f, -7.5f, bits(1.0f), StatusOk},
        {"HA +0^-3", own_kvrs_sPowx_Q4HAynn, 0.0f, -3.0f, 0x7F800000, 19},
        {"HA -0^-3", own_kvrs_sPowx_Q4HAynn, -0.0f, -3.0f, 0xFF800000, 19},
        {"HA -8^0.3", own_kvrs_sPowx_Q4HAynn, -8.0f, 0.3f, 0xFFC00000, 19},
        {"HA 2^140", own_kvrs_sPowx_Q4HAynn, 2.0f, 140.0f, 0x7F800000, StatusOk},
        {"HA 2^-140", own_kvrs_sPowx_Q4HAynn, 2.0f, -140.0f, bits(0x1p-140f), StatusOk},
        {"HA 1.0000001^1e9", own_kvrs_sPowx_Q4HAynn, 1.0000001f, 1e9f, 0x7F800000, StatusOk},
        {"HA max^0.25", own_kvrs_sPowx_Q4HAynn, flt(0x7F7FFFFF), 0.25f, bits(float(powl(0x1.fffffep127L, 0.25L))), StatusOk},
        {"EP y 0, NaN", own_kvrs_sPowx_Q4EPnnn, flt(0x7FC00000), -0.0f, 0x3F800000, StatusOk},
        {"EP 3^3", own_kvrs_sPowx_Q4EPnnn, 3.0f, 3.0f, bits(27.0f), StatusOk},
        {"EP 1e13^3", own_kvrs_sPowx_Q4EPnnn, 1e13f, 3.0f, 0x7F800000, StatusOk},
        {"EP NaN^3", own_kvrs_sPowx_Q4EPnnn, flt(0x7FC00001), 3.0f, 0x7FC00001, StatusOk},
        {"EP 1e20^-2", own_kvrs_sPowx_Q4EPnnn, 1e20f, -2.0f, 0x00000000, StatusOk},
        {"EP 0^-2", own_kvrs_sPowx_Q4EPnnn, 0.0f, -2.0f, 0x7F800000, 18},
        {"EP 1e-30^-2", own_kvrs_sPowx_Q4EPnnn, 1e-30f, -2.0f, 0x7F800000, 18},
        {"EP 1^0.7", own_kvrs_sPowx_Q4EPnnn, 1.0f, 0.7f, bits(1.0f), StatusOk},
        {"EP +0^-2.5", own_kvrs_sPowx_Q4EPnnn, 0.0f, -2.5f, 0x7F800000, 19},
        {"EP -8^0.3", own_kvrs_sPowx_Q4EPnnn, -8.0f, 0.3f, 0xFFC00000, 19},
        {"EP 10^0.45", own_kvrs_sPowx_Q4EPnnn, 10.0f, 0.45f, bits(2.8179977f), StatusOk},
        {"EP 2^126 (handler)", own_kvrs_sPowx_Q4EPnnn, 2.0f, 126.0f, bits(0x1p126f), StatusOk},
    };
    for (const auto& c : cases) {
        float r = 0;
        EXPECT_EQ(c.k(&c.x, &r, 1, c.y), c.st) << c.name;
        EXPECT_EQ(bits(r), c.r) << c.name << std::hex << ": got 0x" << bits(r) << " want 0x" << c.r;
    }
    // Lanes on either side of the bounds on z.
    EXPECT_TRUE(pow_ep_general(2.0f, 126.0f).special);
    // For x = 2 the binary exponent of the result equals y, so 126 is already special in EP and
    // 125.9 is not.
    EXPECT_FALSE(pow_ep_general(2.0f, 125.9f).special);
    // 1.0000001f is 1 + 2^-23, so its power 1e9 is about 2^172, beyond HA's limit. 2^140 stays
    // inside it, and the general path itself has to produce the infinity listed above.
    EXPECT_TRUE(pow_ha_general(1.0000001f, 1e9f).special);
    EXPECT_FALSE(pow_ha_general(2.0f, 140.0f).special);
    // The next float above 1/3 takes the general path of EP.
    float a = 2.0f, r1, r2;
    own_kvrs_sPowx_Q4EPnnn(&a, &r1, 1, flt(0x3EAAAAAC));
    EXPECT_EQ(bits(r1), bits(pow_ep_general(2.0f, flt(0x3EAAAAAC)).value));
    // One bit lower is the float nearest 1/3, which must give the cube root kernel's exact bits.
    // r1 can be reused because its earlier value has been compared.
    own_kvrs_sPowx_Q4EPnnn(&a, &r2, 1, flt(0x3EAAAAAB));
    own_kvrs_sCbrt_T1EPnnn(&a, &r1, 1);
    EXPECT_EQ(bits(r2), bits(r1));
    // -2/3 and -1.5 are not routed.
    for (float y : {-0.666666687f, -1.5f}) {
        // The positive exponents 2/3 and 1.5 have their own kernels in EP, but their negatives
        // must match the general model.
        own_kvrs_sPowx_Q4EPnnn(&a, &r1, 1, y);
        EXPECT_EQ(bits(r1), bits(pow_ep_general(2.0f, y).value));
    }
    // Checks: y = 0 checks the source it never reads.
    EXPECT_EQ(own_kvrs_sPowx_Q4HAynn(nullptr, &r1, 1, 0.0f), StatusNullPointer);
    EXPECT_EQ(own_kvrs_sPowx_Q4EPnnn(nullptr, &r1, 1, 0.0f), StatusNullPointer);
    // A length of zero is an error and not an empty success, even with valid pointers.
    EXPECT_EQ(own_kvrs_sPowx_Q4HAynn(&a, &r1, 0, 0.0f), StatusSizeError);
    EXPECT_EQ(own_kvrs_sPowx_Q4EPnnn(&a, &r1, 0, 0.0f), StatusSizeError);
}

// Every length up to 40 and every placement, in place too.
TEST(PowxVariants, LengthsPlacementsAndInPlace) {
    kvt::Seeded s(0x4040);
    std::uniform_real_distribution<float> u(0.0f, 5.0f);
    for (const auto& v : kVariants)
        for (int len = 1; len <= 40; ++len) {
            std::vector<float> x(static_cast<size_t>(len));
            for (auto& e : x) e = u(s.rng);
            // A negative base near the end puts a special lane among the last elements, expecting
            // a NaN and status 19. Lengths up to 3 are left without it.
            if (len > 3) x[size_t(len) - 2] = -1.0f;
            const float y = 0.45f;
            std::vector<float> want(x.size());
            Status wantSt = StatusOk;
            for (size_t i = 0; i < x.size(); ++i) {
                const PowResult m = v.model(x[i], y);
                want[i] = m.value;
                // The && calls the handler for special lanes only. The handler then replaces
                // want[i], so the model's value has to be stored first.
                if (m.special && vspowx_cout_rare(&x[i], &y, &want[i]) != 0) wantSt = 19;
            }
            SCOPED_TRACE(v.name);
            // The lambda binds y, which gives the power kernel the three-argument form that the
            // sweep calls.
            tvm::sweep_placements(x, want, wantSt, 12, [&](const float* in, float* out, int n) { return v.k(in, out, n, y); });
        }
}

}  // namespace
