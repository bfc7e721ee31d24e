// The test support's guard canaries: each plane and side has its own pattern, so
// guard bytes copied from one plane into another are caught and traced.
#include "support/harness.h"

#include <cstring>

namespace {

using kvt::Layout;
using kvt::Plane;

// The guard bytes just after the last row (the highest row for a negative step).
uint8_t* after_last_row(const Plane& p) {
    uint8_t* end = p.row(0) + p.row_bytes();
    for (int y = 1; y < p.rows(); ++y) end = std::max(end, p.row(y) + p.row_bytes());
    return end;
}

TEST(Harness, EveryPlaneAndSideHasItsOwnCanaries) {
    for (const Layout& l : {Layout{}, Layout{5, 3, true, false}}) {
        SCOPED_TRACE(l.name());
        Plane a(9, 3, l), b(9, 3, l);
        a.fill(0);
        b.fill(0);
        ASSERT_TRUE(a.guards_intact());
        ASSERT_TRUE(b.guards_intact());
        ASSERT_NE(a.serial(), b.serial());
        // The 8 bytes after each plane's last row differ between the planes.
        EXPECT_NE(std::memcmp(after_last_row(a), after_last_row(b), 8), 0);
        // Without padding the between-rows side is empty; otherwise its canaries
        // differ from those after the rows at the same offsets.
        int same = 0;
        for (size_t k = 0; k < 64; ++k) same += a.canary(Plane::Side::Between, k) == a.canary(Plane::Side::After, k);
        EXPECT_LT(same, 8);
    }
}

TEST(Harness, ForeignCanariesAreCaughtAndTraced) {
    for (bool pageEnd : {false, true}) {
        Plane src(16, 2, Layout{8, 1, false, pageEnd}), dst(16, 2);
        src.fill(1);
        dst.fill(2);
        // A kernel that over-read the source row and wrote the bytes past the
        // destination row: the destination now holds the source's guard bytes.
        const uint8_t* from = pageEnd ? src.row(0) + src.row_bytes() : after_last_row(src);
        std::memcpy(after_last_row(dst), from, 6);
        const auto r = dst.guards_intact();
        ASSERT_FALSE(r);
        const std::string want = "plane #" + std::to_string(src.serial()) + "'s pattern from " +
                                 (pageEnd ? "in the padding between rows" : "after the last row");
        EXPECT_NE(std::string(r.message()).find(want), std::string::npos) << r.message();
        EXPECT_NE(std::string(r.message()).find("after the last row"), std::string::npos) << r.message();
        EXPECT_TRUE(src.guards_intact());
    }
    Plane p(8, 1);
    std::memset(p.row(0) - 4, 0, 4);
    const auto r = p.guards_intact();
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("before the first row"), std::string::npos) << r.message();
    EXPECT_NE(std::string(r.message()).find("match no plane"), std::string::npos) << r.message();
}

}  // namespace
