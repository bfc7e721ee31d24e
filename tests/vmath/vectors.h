// Float vectors for the vector-math tests: guarded buffers at a chosen element
// alignment, or flush against an inaccessible page.
#pragma once

#include "support/harness.h"

#include <cstring>
#include <vector>

namespace tvm {

// A float vector of n elements inside a guarded plane. `offset` is the byte
// offset of the first element from a 16-byte boundary (0, 4, 8, 12);
// pageEnd puts the last element against an inaccessible page.
struct Vec {
    kvt::Plane plane;
    int n;
    Vec(int n_, int offset, bool pageEnd)
        : plane(n_ * 4, 1, kvt::Layout{0, offset, false, pageEnd}), n(n_) {}
    float* data() { return plane.as<float>(); }
    void set(const std::vector<float>& v) { std::memcpy(data(), v.data(), size_t(n) * 4); }
    std::vector<float> get() const {
        std::vector<float> v(static_cast<size_t>(n));
        std::memcpy(v.data(), plane.as<float>(), size_t(n) * 4);
        return v;
    }
};

// Every placement worth sweeping: the four alignments and the page end.
struct Placement {
    int offset;
    bool pageEnd;
};
inline const std::vector<Placement>& placements() {
    static const std::vector<Placement> p = {{0, false}, {4, false}, {8, false}, {12, false}, {0, true}};
    return p;
}

// Bits of two float vectors equal, or the first differing index.
inline ::testing::AssertionResult same_bits(const std::vector<float>& got, const std::vector<float>& want) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (size_t i = 0; i < got.size(); ++i) {
        uint32_t a, b;
        std::memcpy(&a, &got[i], 4);
        std::memcpy(&b, &want[i], 4);
        if (a != b)
            return ::testing::AssertionFailure()
                   << "element " << i << ": got 0x" << std::hex << a << " want 0x" << b << std::dec;
    }
    return ::testing::AssertionSuccess();
}

// kernel(src, dst, len) on x at every placement, into a separate vector (placed
// dstShift bytes after the source's offset, modulo 16) and in place: each call
// returns wantSt and writes want, a separate source stays as it was, and nothing
// around either vector is touched.
template <class Kernel>
void sweep_placements(const std::vector<float>& x, const std::vector<float>& want, Status wantSt, int dstShift,
                      Kernel kernel) {
    const int len = int(x.size());
    for (const auto& p : placements())
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "len " << len << " off " << p.offset << (p.pageEnd ? " pageEnd" : "")
                                              << (inPlace ? " in place" : ""));
            Vec src(len, p.offset, p.pageEnd), dst(len, (p.offset + dstShift) % 16, p.pageEnd);
            src.set(x);
            float* d = inPlace ? src.data() : dst.data();
            EXPECT_EQ(kernel(src.data(), d, len), wantSt);
            EXPECT_TRUE(same_bits(inPlace ? src.get() : dst.get(), want));
            EXPECT_TRUE(src.plane.guards_intact());
            EXPECT_TRUE(dst.plane.guards_intact());
            if (!inPlace) { EXPECT_TRUE(same_bits(src.get(), x)) << "source changed"; }
        }
}

// x^n by n - 1 products from the left, each rounded to float.
inline float product(float v, int n) {
    float r = v;
    for (int k = 1; k < n; ++k) r = r * v;
    return r;
}

// The result of a kernel on a whole vector, and its status.
template <class Kernel>
std::vector<float> through(Kernel k, const std::vector<float>& in, Status* st) {
    std::vector<float> out(in.size());
    *st = k(in.data(), out.data(), int(in.size()));
    return out;
}

}  // namespace tvm
