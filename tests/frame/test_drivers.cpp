// The shared walks and argument rules that every family builds on: the window
// driver's neighbour rows under each border rule, the row driver's 64-bit row
// addressing, and the check rules' order.
#include "frame/checks.h"
#include "frame/drivers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kvr;

// Every row's neighbours y-R..y+R, as the border rule maps them.
template <int R, class Border>
std::vector<std::vector<ptrdiff_t>> windows(ptrdiff_t first, ptrdiff_t end, ptrdiff_t n) {
    std::vector<std::vector<ptrdiff_t>> out;
    drive_window<R, Border>(first, end, n, [&](ptrdiff_t y, auto... rows) { out.push_back({y, rows...}); });
    return out;
}
using W = std::vector<std::vector<ptrdiff_t>>;

TEST(Drivers, WindowRowsUnderEachBorderRule) {
    EXPECT_EQ((windows<1, BorderClamp>(0, 3, 3)), (W{{0, 0, 0, 1}, {1, 0, 1, 2}, {2, 1, 2, 2}}));
    EXPECT_EQ((windows<1, BorderNone>(0, 2, 2)), (W{{0, -1, 0, 1}, {1, 0, 1, 2}}));
    EXPECT_EQ((windows<1, BorderClampBottom>(0, 2, 2)), (W{{0, -1, 0, 1}, {1, 0, 1, 1}}));
    // Radius 2 on a single row repeats it on both sides; an empty range calls nothing.
    EXPECT_EQ((windows<2, BorderClamp>(0, 1, 1)), (W{{0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ((windows<2, BorderClamp>(4, 6, 5)), (W{{4, 2, 3, 4, 4, 4}, {5, 3, 4, 4, 4, 4}}));
    EXPECT_TRUE((windows<1, BorderClamp>(3, 3, 5)).empty());
    EXPECT_TRUE((windows<1, BorderClamp>(3, 1, 5)).empty());
}

TEST(Drivers, SpanRowsOffTheWrittenRow) {
    W out;
    drive_span<0, 1, BorderNone>(0, 3, 3, [&](ptrdiff_t y, auto... r) { out.push_back({y, r...}); });
    EXPECT_EQ(out, (W{{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}));
    out.clear();
    drive_span<-2, 0, BorderClamp>(0, 2, 2, [&](ptrdiff_t y, auto... r) { out.push_back({y, r...}); });
    EXPECT_EQ(out, (W{{0, 0, 0, 0}, {1, 0, 0, 1}}));
}

// Each plane kind hands the rows its comment promises, in the order the planes are given.
TEST(Drivers, PlaneKindsHandTheirRows) {
    static uint8_t img[128];
    auto at = [](uint8_t* p) { return ptrdiff_t(p - img); };
    std::vector<std::vector<ptrdiff_t>> got;
    drive(
        3,
        [&](uint8_t* g0, uint8_t* g1, uint8_t* g2, uint8_t* g3, uint8_t* h, uint8_t* e, uint8_t* ev, ptrdiff_t idx,
            int w) { got.push_back({at(g0), at(g1), at(g2), at(g3), at(h), at(e), at(ev), idx, w}); },
        7, groups<4, 2>(img, 1), halves(img + 8, 2), each([](ptrdiff_t i) { return img + 40 + i; }), even_rows(img, 3),
        each([](ptrdiff_t i) { return i; }));
    EXPECT_EQ(got, (W{{0, 1, 2, 3, 8, 40, 0, 0, 7}, {2, 3, 4, 5, 8, 41, 6, 1, 7}, {4, 5, 6, 7, 10, 42, 12, 2, 7}}));
    Sides<uint8_t> s = semi_side(img + 64, -4, img + 32, 8);
    EXPECT_EQ(s.even_rows_of(1).row(3), img + 32 + 6 * 8 * 1);
    EXPECT_EQ(std::get<1>(s.pairs_of(0).at(2)), img + 64 - 4 * 5);
    EXPECT_EQ(std::get<0>(s.halves_of(1).at(5)), img + 32 + 16);
}

// The column plan: blocks of B from x0, one half block where it fits, the rest one by one.
TEST(Drivers, ColumnPlanSplitsBlocksHalfBlockAndTail) {
    auto plan = [](auto half, int x0, int x1) {
        std::vector<std::vector<ptrdiff_t>> got;
        drive_columns<16, decltype(half)::value>(
            x0, x1, [&](int x, auto n) { got.push_back({x, decltype(n)::value}); }, [&](int x) { got.push_back({x, 1}); });
        return got;
    };
    using H = std::true_type;
    using N = std::false_type;
    EXPECT_EQ(plan(H{}, 0, 7), (W{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}));
    EXPECT_EQ(plan(H{}, 0, 8), (W{{0, 8}}));
    EXPECT_EQ(plan(H{}, 3, 44), (W{{3, 16}, {19, 16}, {35, 8}, {43, 1}}));
    EXPECT_EQ(plan(N{}, 3, 44), (W{{3, 16}, {19, 16}, {35, 1}, {36, 1}, {37, 1}, {38, 1}, {39, 1}, {40, 1}, {41, 1},
                                   {42, 1}, {43, 1}}));
    EXPECT_TRUE(plan(H{}, 5, 5).empty());
    EXPECT_TRUE(plan(H{}, 5, 2).empty());
}

TEST(Drivers, RowsAndSidesAddressIn64Bits) {
    // A step of 2^30 reaches row 3 at 3 * 2^30 bytes: the product is never 32-bit.
    uint8_t* base = reinterpret_cast<uint8_t*>(uintptr_t(1) << 40);
    const ptrdiff_t step = ptrdiff_t(1) << 30;
    EXPECT_EQ(rows(base, step).row(3), base + 3 * step);
    EXPECT_EQ(pairs(base, -step).row(5), base - 5 * step);
    const int steps[3] = {1 << 30, -(1 << 29), 7};
    uint8_t* const planes[3] = {base, base + 1, base + 2};
    const Sides<uint8_t> s = swap_chroma(planar_side(planes, steps));
    EXPECT_EQ(s.row(0, 3), base + 3 * step);
    EXPECT_EQ(s.row(1, 4), base + 2 + 28);
    EXPECT_EQ(s.row(2, 4), base + 1 - 4 * (ptrdiff_t(1) << 29));
}

TEST(Checks, RulesTestInTheirOrder) {
    const uint8_t byte = 0;
    const uint8_t* const fine[3] = {&byte, &byte, &byte};
    const uint8_t* const holed[3] = {&byte, nullptr, &byte};
    const int steps[3] = {1, 1, 1};
    const ImageSize ok{4, 2}, small{0, 2};
    struct C {
        const char* name;
        CheckRule rule;
        ImageSize roi;
        const void* ptr;
        const uint8_t* const* planes;
        const void* late;
        Status want;
    };
    const C cases[] = {
        {"all present", kPtrsSizePlanes, ok, &byte, fine, steps, StatusOk},
        {"null pointer first", kPtrsSizePlanes, small, nullptr, holed, nullptr, StatusNullPointer},
        {"size before planes", kPtrsSizePlanes, small, &byte, holed, steps, StatusSizeError},
        {"planes before size", kPtrsPlanesSize, small, &byte, holed, steps, StatusNullPointer},
        {"planes after a good size", kPtrsSizePlanes, ok, &byte, holed, steps, StatusNullPointer},
        {"late pointer after the size", kPtrsSizePlanes, small, &byte, fine, nullptr, StatusSizeError},
        {"late pointer", kPtrsSizePlanes, ok, &byte, fine, nullptr, StatusNullPointer},
        {"2 x 2 minimum", kPtrsSizePlanes2x2, {2, 1}, &byte, fine, steps, StatusSizeError},
        {"4 x 1 minimum", kPtrsPlanesSize4x1, {3, 9}, &byte, fine, steps, StatusSizeError},
    };
    for (const C& c : cases)
        EXPECT_EQ(check(c.rule, c.roi, {c.ptr}, {planes(c.planes, 3)}, {c.late}), c.want) << c.name;
    EXPECT_EQ(odd420_status({4, 2}), StatusOk);
    EXPECT_EQ(odd420_status({4, 3}), WarningOddSize);
    EXPECT_EQ(odd411_status({6, 2}), WarningOddSize);
    EXPECT_EQ(odd_interlaced_status({4, 6}), WarningOddSize);
    EXPECT_EQ(odd_interlaced_status({4, 8}), StatusOk);
}

}  // namespace
