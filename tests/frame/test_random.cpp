// Uniform random generators against a model of the documented sequence.
#include "frame/primitives.h"
#include "support/harness.h"

#include <cmath>
#include <cstring>
#include <xmmintrin.h>

namespace {

// Model: the state record's words and the documented step, written out plainly.
struct Model {
    uint32_t lcg = 1131199209u, lag1, lag2, lag3;
    uint32_t borrow = 0xFFFFFFFFu;
    double mean, scale;
    static uint32_t L(uint32_t x) { return 69069u * x + 1013904243u; }
    Model(uint32_t seed, double sum, double diff) : lag1(seed), lag2(L(seed)), lag3(L(L(seed))) {
        mean = sum * 0.5;
        scale = diff * (1.0 / 4294967296.0);
    }
    double next() {
        uint32_t t = borrow + lag2 - lag3;
        if (t >> 31) {
            t -= 18;
            borrow = 0xFFFFFFFFu;
        } else {
            borrow = 0;
        }
        lag3 = lag2;
        lag2 = lag1;
        lag1 = t;
        lcg = 69069u * lcg + 1013904243u;
        const int32_t u = int32_t(t + lcg);
        const double prod = double(u) * scale;
        return prod + mean;
    }
};

template <class T>
T field(const uint8_t* s, int off) {
    T v;
    std::memcpy(&v, s + off, sizeof v);
    return v;
}

TEST(RandUniform, SizeQuery) {
    int a = 0, b = 0;
    EXPECT_EQ(q4_kvrsRandUniformGetSize_16s(&a), StatusOk);
    EXPECT_EQ(q4_kvrsRandUniformGetSize_32f(&b), StatusOk);
    EXPECT_EQ(a, 56);
    EXPECT_EQ(b, 56);
    EXPECT_EQ(q4_kvrsRandUniformGetSize_16s(nullptr), StatusNullPointer);
    EXPECT_EQ(q4_kvrsRandUniformGetSize_32f(nullptr), StatusNullPointer);
}

TEST(RandUniform, StateLayoutAfterInit) {
    alignas(8) uint8_t s[56];
    std::memset(s, 0xEE, sizeof s);
    ASSERT_EQ(q4_kvrsRandUniformInit_16s(s, -5, 1024, 0), StatusOk);
    EXPECT_EQ(field<int32_t>(s, 0), 36);
    EXPECT_EQ(field<uint32_t>(s, 4), 0u);
    EXPECT_EQ(field<int16_t>(s, 8), -5);
    EXPECT_EQ(field<int16_t>(s, 10), 1024);
    for (int i : {12, 13, 14, 15, 52, 53, 54, 55}) EXPECT_EQ(s[i], 0xEE) << i;
    EXPECT_EQ(field<double>(s, 16), 1019 * 0.5);
    EXPECT_EQ(field<double>(s, 24), 1029 * 2.3283064365386963e-10);
    EXPECT_EQ(field<uint32_t>(s, 32), 1131199209u);
    EXPECT_EQ(field<uint32_t>(s, 36), 0u);
    EXPECT_EQ(field<uint32_t>(s, 40), 1013904243u);
    EXPECT_EQ(field<uint32_t>(s, 44), 69069u * 1013904243u + 1013904243u);
    EXPECT_EQ(field<int32_t>(s, 48), -1);

    ASSERT_EQ(q4_kvrsRandUniformInit_32f(s, 0.1f, 16777216.0f, 77), StatusOk);
    EXPECT_EQ(field<int32_t>(s, 0), 37);
    EXPECT_EQ(field<uint32_t>(s, 4), 77u);
    EXPECT_EQ(field<float>(s, 8), 0.1f);
    EXPECT_EQ(field<float>(s, 12), 16777216.0f);
    // Sum and difference rounded to single precision before widening.
    EXPECT_EQ(field<double>(s, 16), double(16777216.0f) * 0.5);
    EXPECT_EQ(field<double>(s, 24), double(16777216.0f) * 2.3283064365386963e-10);
    EXPECT_EQ(field<uint32_t>(s, 36), 77u);
    EXPECT_EQ(q4_kvrsRandUniformInit_16s(nullptr, 0, 1, 0), StatusNullPointer);
    EXPECT_EQ(q4_kvrsRandUniformInit_32f(nullptr, 0, 1, 0), StatusNullPointer);
}

TEST(RandUniform, WorkedValues16s) {
    alignas(8) uint8_t s[56];
    ASSERT_EQ(q4_kvrsRandUniformInit_16s(s, 0, 1024, 0), StatusOk);
    int16_t v[8];
    ASSERT_EQ(q4_kvrsRandUniform_16s(v, 8, s), StatusOk);
    const int16_t want[8] = {1, 133, 217, 413, 361, 759, 844, 242};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], want[i]) << i;
}

// Many seeds and bounds, both forms, against the model; split draws equal one draw.
TEST(RandUniform, SequencesMatchModel) {
    struct B {
        int16_t lo, hi;
    };
    const B bounds[] = {{0, 1024}, {-32768, 32767}, {100, 100}, {50, -50}, {-1, 0}};
    for (uint32_t seed : {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu})
        for (const B& b : bounds) {
            alignas(8) uint8_t s[56];
            ASSERT_EQ(q4_kvrsRandUniformInit_16s(s, b.lo, b.hi, seed), StatusOk);
            std::vector<int16_t> got(21 + 4000);
            int at = 0;
            for (int n : {1, 2, 3, 7, 8, 4000}) {
                ASSERT_EQ(q4_kvrsRandUniform_16s(got.data() + at, n, s), StatusOk);
                at += n;
            }
            Model m(seed, double(int(b.lo) + int(b.hi)), double(int(b.hi) - int(b.lo)));
            const int lo = std::min(b.lo, b.hi), hi = std::max(b.lo, b.hi);
            for (size_t i = 0; i < got.size(); ++i) {
                const double r = m.next();
                ASSERT_EQ(got[i], int16_t(std::nearbyint(r))) << "seed " << seed << " value " << i;
                ASSERT_GE(got[i], lo);
                ASSERT_LE(got[i], hi);
            }
            EXPECT_EQ(field<uint32_t>(s, 32), m.lcg);
            EXPECT_EQ(field<uint32_t>(s, 36), m.lag1);
            EXPECT_EQ(field<uint32_t>(s, 40), m.lag2);
            EXPECT_EQ(field<uint32_t>(s, 44), m.lag3);
            EXPECT_EQ(field<uint32_t>(s, 48), m.borrow);
        }
    struct F {
        float lo, hi;
    };
    const F fb[] = {{0.0f, 1.0f}, {-1.5f, 3.25f}, {7.0f, 7.0f}, {1e30f, -1e30f}, {0.1f, 0.3f}};
    for (uint32_t seed : {0u, 99u, 0xDEADBEEFu})
        for (const F& b : fb) {
            alignas(8) uint8_t s[56];
            ASSERT_EQ(q4_kvrsRandUniformInit_32f(s, b.lo, b.hi, seed), StatusOk);
            std::vector<float> got(1001);
            ASSERT_EQ(q4_kvrsRandUniform_32f(got.data(), 1, s), StatusOk);
            ASSERT_EQ(q4_kvrsRandUniform_32f(got.data() + 1, 1000, s), StatusOk);
            const float sum = b.lo + b.hi, diff = b.hi - b.lo;
            Model m(seed, double(sum), double(diff));
            for (size_t i = 0; i < got.size(); ++i) {
                const float want = float(m.next());
                ASSERT_EQ(std::memcmp(&got[i], &want, 4), 0) << "seed " << seed << " value " << i;
                ASSERT_GE(got[i], std::min(b.lo, b.hi));
                ASSERT_LE(got[i], std::max(b.lo, b.hi));
            }
        }
}

// Bounds 0 and 1024 give both ends, each about half as often as an inner value.
TEST(RandUniform, EndValuesAreReached) {
    alignas(8) uint8_t s[56];
    ASSERT_EQ(q4_kvrsRandUniformInit_16s(s, 0, 1024, 0), StatusOk);
    std::vector<int16_t> v(1 << 20);
    ASSERT_EQ(q4_kvrsRandUniform_16s(v.data(), int(v.size()), s), StatusOk);
    int ends[2] = {0, 0}, mid = 0;
    for (int16_t x : v) {
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 1024);
        if (x == 0) ++ends[0];
        if (x == 1024) ++ends[1];
        if (x == 512) ++mid;
    }
    // Expected counts: 512 at each end, 1024 for an inner value.
    EXPECT_GT(ends[0], 350);
    EXPECT_LT(ends[0], 700);
    EXPECT_GT(ends[1], 350);
    EXPECT_LT(ends[1], 700);
    EXPECT_GT(mid, 800);
}

// The 16-bit form rounds in the current rounding mode.
TEST(RandUniform, RoundsInTheCurrentMode) {
    const unsigned old = _mm_getcsr();
    for (unsigned rc : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
        alignas(8) uint8_t s[56];
        ASSERT_EQ(q4_kvrsRandUniformInit_16s(s, -1000, 1000, 5), StatusOk);
        int16_t v[64];
        _mm_setcsr((old & ~0x6000u) | rc);
        const Status st = q4_kvrsRandUniform_16s(v, 64, s);
        _mm_setcsr(old);
        ASSERT_EQ(st, StatusOk);
        Model m(5, 0.0, 2000.0);
        for (int i = 0; i < 64; ++i) {
            const double r = m.next();
            const double want = rc == 0        ? std::nearbyint(r)
                                : rc == 0x2000 ? std::floor(r)
                                : rc == 0x4000 ? std::ceil(r)
                                               : std::trunc(r);
            ASSERT_EQ(v[i], int16_t(want)) << "mode " << rc << " value " << i;
        }
    }
}

TEST(RandUniform, FailedDrawsWriteNothing) {
    alignas(8) uint8_t s16[56], s32[56];
    ASSERT_EQ(q4_kvrsRandUniformInit_16s(s16, 0, 10, 1), StatusOk);
    ASSERT_EQ(q4_kvrsRandUniformInit_32f(s32, 0, 10, 1), StatusOk);
    uint8_t before16[56], before32[56];
    std::memcpy(before16, s16, 56);
    std::memcpy(before32, s32, 56);
    int16_t d16[4] = {7, 7, 7, 7};
    float d32[4] = {7, 7, 7, 7};
    kvt::expect_statuses({
        {"16s null dst, len 0", [&] { return q4_kvrsRandUniform_16s(nullptr, 0, s16); }, StatusNullPointer},
        {"16s null state", [&] { return q4_kvrsRandUniform_16s(d16, 4, nullptr); }, StatusNullPointer},
        {"16s len 0", [&] { return q4_kvrsRandUniform_16s(d16, 0, s16); }, StatusSizeError},
        {"16s len 0 on a float state", [&] { return q4_kvrsRandUniform_16s(d16, 0, s32); }, StatusSizeError},
        {"16s on a float state", [&] { return q4_kvrsRandUniform_16s(d16, 4, s32); }, StatusContextError},
        {"32f null dst", [&] { return q4_kvrsRandUniform_32f(nullptr, 4, s32); }, StatusNullPointer},
        {"32f null state", [&] { return q4_kvrsRandUniform_32f(d32, 4, nullptr); }, StatusNullPointer},
        {"32f len -1", [&] { return q4_kvrsRandUniform_32f(d32, -1, s32); }, StatusSizeError},
        {"32f on a 16-bit state", [&] { return q4_kvrsRandUniform_32f(d32, 4, s16); }, StatusContextError},
    });
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d16[i], 7);
        EXPECT_EQ(d32[i], 7.0f);
    }
    EXPECT_EQ(std::memcmp(before16, s16, 56), 0);
    EXPECT_EQ(std::memcmp(before32, s32, 56), 0);
}

}  // namespace
