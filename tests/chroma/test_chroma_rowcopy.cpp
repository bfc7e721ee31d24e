// The row copy that the chroma conversions use for luma and chroma rows: every
// source and destination alignment, lengths 0 to 200, ordinary and non-temporal
// stores, rows that end at an inaccessible page.
#include "frame/primitives.h"
#include "support/harness.h"

#include <cstring>
#include <vector>

namespace {

TEST(ChromaRowCopy, EveryAlignmentAndLength) {
    kvt::Seeded seeded(21);
    constexpr int kGuard = 32, kMax = 200;
    // Both arrays start on a 64-byte boundary and kGuard is a multiple of 16, so sa and da are the
    // real addresses modulo 16. The furthest row, offset 15 with length 200, ends at byte 247 of
    // 280 and leaves 33 bytes behind it to check.
    alignas(64) uint8_t src[kGuard + 16 + kMax + kGuard];
    alignas(64) uint8_t dst[kGuard + 16 + kMax + kGuard];
    for (auto& b : src) b = uint8_t(seeded.rng());
    for (int nt : {0, 1})
        for (int sa = 0; sa < 16; ++sa)
            for (int da = 0; da < 16; ++da)
                for (int len = 0; len <= kMax; ++len) {
                    // Reset for every length, because the two scans below cover all bytes outside
                    // the row; what the previous call copied would otherwise count as a stray
                    // write.
                    std::memset(dst, 0x5C, sizeof dst);
                    const uint8_t* s = src + kGuard + sa;
                    uint8_t* d = dst + kGuard + da;
                    q4_ownccCopy_8u_C1_R2(s, d, uint32_t(len), nt);
                    ASSERT_EQ(std::memcmp(d, s, size_t(len)), 0)
                        << "len " << len << " src%16 " << sa << " dst%16 " << da << " nt " << nt;
                    for (const uint8_t* g = dst; g < d; ++g) ASSERT_EQ(*g, 0x5C) << "written before, len " << len;
                    // With len 0 this scan starts at d itself, so both scans together cover the
                    // whole buffer and an empty copy must write nothing.
                    for (const uint8_t* g = d + len; g < dst + sizeof dst; ++g)
                        ASSERT_EQ(*g, 0x5C) << "written after, len " << len << " src%16 " << sa << " dst%16 " << da;
                }
}

TEST(ChromaRowCopy, RowsEndingAtAnInaccessiblePage) {
    kvt::Seeded seeded(22);
    const kvt::Layout pageEnd{0, 0, false, true};
    for (int nt : {0, 1})
        for (int len = 0; len <= 200; ++len) {
            // A read past the end leaves no trace in guard bytes, but here it faults, on the
            // source as well as on the destination.
            kvt::Plane s(len, 1, pageEnd), d(len, 1, pageEnd);
            s.fill_random(seeded.rng);
            d.fill(0);
            q4_ownccCopy_8u_C1_R2(s.base(), d.base(), uint32_t(len), nt);
            ASSERT_TRUE(kvt::same_bytes(d.bytes(), s.bytes())) << "len " << len << " nt " << nt;
            ASSERT_TRUE(d.guards_intact()) << "len " << len;
        }
}

}  // namespace
