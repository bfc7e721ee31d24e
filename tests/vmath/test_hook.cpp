// The special-lane protocol as the error hook sees it. This program supplies its
// own hook, which the linker takes in place of the library's empty one: it
// records every call and may write into the destination element, which the
// kernel must then keep.
#include "vmath/kernels.h"
#include "vmath/model_vmath.h"
#include "vmath/vectors.h"

#include <cmath>

namespace {
struct Call {
    int code, index;
    const float *src, *src2;
    float *dst, *dst2;
    uint32_t* name;
};
std::vector<Call> g_calls;
bool g_overwrite = false;
float flt_nan() { return mvm::flt(0x7FC00000); }
}  // namespace

extern "C" void own_kvrs_sError(int code, int index, const float* src, const float* src2, float* dst, float* dst2,
                                uint32_t* name) {
    g_calls.push_back({code, index, src, src2, dst, dst2, name});
    if (g_overwrite) dst[index] = 42.0f;
}

namespace {

std::vector<int> indices() {
    std::vector<int> v;
    for (const auto& c : g_calls) v.push_back(c.index);
    return v;
}

// Negative elements at 0, 2, 3, 17, 30 and 44 of 45: six calls with those indices,
// status 19, at every placement of source and destination, also in place; the
// hook gets the vectors' addresses and a name slot of the kernel.
TEST(VmHook, SixNegativesOfFortyFive) {
    const std::vector<int> neg = {0, 2, 3, 17, 30, 44};
    std::vector<float> x(45);
    for (int i = 0; i < 45; ++i) x[size_t(i)] = 0.1f + float(i);
    for (int i : neg) x[size_t(i)] = -1.5f - float(i);
    for (const auto& k : {std::pair{"Powx", 0}, std::pair{"Sqrt", 1}, std::pair{"Pow3o2", 2}, std::pair{"InvSqrt", 3}}) {
        for (const auto& ps : tvm::placements())
            for (const auto& pd : tvm::placements())
                for (bool inPlace : {false, true}) {
                    if (inPlace && pd.offset != ps.offset) continue;
                    SCOPED_TRACE(::testing::Message() << k.first << " src off " << ps.offset << " dst off "
                                                      << pd.offset << (inPlace ? " in place" : ""));
                    tvm::Vec src(45, ps.offset, ps.pageEnd), dst(45, pd.offset, pd.pageEnd);
                    src.set(x);
                    float* d = inPlace ? src.data() : dst.data();
                    g_calls.clear();
                    Status st = 0;
                    switch (k.second) {
                    case 0: st = q4_kvrsPowx_32f_A21(src.data(), d, 45, 0.45f); break;
                    case 1: st = own_kvrs_sSqrt_T1LAynn(src.data(), d, 45); break;
                    case 2: st = own_kvrs_sPow3o2_T1LAynn(src.data(), d, 45); break;
                    default: st = own_kvrs_sInvSqrt_T1LAynn(src.data(), d, 45); break;
                    }
                    EXPECT_EQ(st, 19);
                    EXPECT_EQ(indices(), neg);
                    for (const auto& c : g_calls) {
                        EXPECT_EQ(c.code, 19);
                        EXPECT_EQ(c.src, src.data());
                        EXPECT_EQ(c.src2, src.data());
                        EXPECT_EQ(c.dst, d);
                        EXPECT_EQ(c.dst2, d);
                        EXPECT_NE(c.name, nullptr);
                        EXPECT_EQ(c.name, g_calls[0].name);
                        EXPECT_EQ(mvm::bits(d[c.index]), 0xFFC00000u);
                    }
                    EXPECT_TRUE(src.plane.guards_intact());
                    EXPECT_TRUE(dst.plane.guards_intact());
                }
    }
}

// Each kernel passes its own name slot.
TEST(VmHook, NameSlotsDiffer) {
    const float zero = 0.0f, neg = -1.0f;
    float r;
    std::vector<uint32_t*> slots;
    g_calls.clear();
    own_kvrs_sPowx_Q4LAynn(&zero, &r, 1, -0.45f);
    own_kvrs_sInv_T1LAynn(&zero, &r, 1);
    own_kvrs_sSqrt_T1LAynn(&neg, &r, 1);
    own_kvrs_sInvSqrt_T1LAynn(&zero, &r, 1);
    own_kvrs_sPow3o2_T1LAynn(&neg, &r, 1);
    ASSERT_EQ(g_calls.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        for (size_t j = 0; j < i; ++j) EXPECT_NE(g_calls[i].name, g_calls[j].name);
        EXPECT_EQ(*g_calls[i].name, 0u);
    }
}

// The status is the code of the last reporting element; the hook runs once per element.
TEST(VmHook, LastCodeWins) {
    const struct {
        std::vector<float> x;
        Status st;
        std::vector<int> idx;
    } cases[] = {
        {{0.0f, -1.0f}, 19, {0, 1}},
        {{-1.0f, 0.0f}, 18, {0, 1}},
        {{4.0f, 0.0f, 9.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -0.0f, 2.0f},
         18, {1, 3, 17}},
        {{-INFINITY, 2.0f, 3.0f, INFINITY, flt_nan()}, 19, {0}},
    };
    for (const auto& c : cases) {
        std::vector<float> out(c.x.size());
        g_calls.clear();
        EXPECT_EQ(own_kvrs_sInvSqrt_T1LAynn(c.x.data(), out.data(), int(c.x.size())), c.st);
        EXPECT_EQ(indices(), c.idx);
    }
}

// What the hook writes into the destination element is the value kept.
TEST(VmHook, ValueWrittenByTheHookIsKept) {
    g_overwrite = true;
    std::vector<float> x(23, 2.0f);
    x[1] = -1.0f, x[9] = 0.0f, x[22] = -3.0f;
    for (const auto& k : tvm::all_kernels()) {
        std::vector<float> out(x.size()), plain(x.size());
        g_calls.clear();
        k.call(x.data(), out.data(), int(x.size()));
        for (const auto& c : g_calls) EXPECT_EQ(out[size_t(c.index)], 42.0f) << k.name << " index " << c.index;
    }
    g_overwrite = false;
}

// Zeros for the reciprocal: one call each, with the zero's index; the pole of the
// reciprocal also reaches a caller of the power kernel with y = -1.
TEST(VmHook, ReciprocalZeros) {
    std::vector<float> x(13, 3.0f);
    x[0] = 0.0f, x[7] = -0.0f, x[12] = 0.0f;
    std::vector<float> out(x.size());
    g_calls.clear();
    EXPECT_EQ(own_kvrs_sPowx_Q4LAynn(x.data(), out.data(), 13, -1.0f), 18);
    EXPECT_EQ(indices(), (std::vector<int>{0, 7, 12}));
    EXPECT_EQ(out[7], -INFINITY);
}

}  // namespace
