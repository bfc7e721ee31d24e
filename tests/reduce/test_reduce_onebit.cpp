// Reduction to one bit per pixel: fixed threshold and integer Stucki against the
// model at every bit offset, the bits outside the region, and the checks.
#include "reduce/model_onebit.h"
#include "reduce/reduce_fixture.h"

#include <vector>

namespace {

// Runs the fixed threshold (dt 0) and Stucki (dt 3) through the same plane harness, with the model
// writing its expected bits into a copy of the destination bytes. It sets just the w bits of each
// row, so a changed bit before or after the region shows up as a mismatch.
TEST(ReduceBits1u, MatchesModelAtEveryOffsetKeepingForeignBits) {
    kvt::Seeded sd(2405);
    std::vector<int> widths;
    for (int w = 1; w <= 20; ++w) widths.push_back(w);
    for (int w : {31, 64, 65, 70, 129}) widths.push_back(w);
    int k = 0;
    // Offsets run past 7 because the expected position is off % 8: offset 19 has to land on bit 3
    // of the row's first byte, not on a later byte.
    for (int dt : {0, 3})
        for (int off = 0; off < 24; ++off)
            for (int w : widths) {
                const int h = 1 + (k++ % 5);
                const int o = off % 8;
                // Bytes touched by one row, rounded up: o = 7 and w = 2 need (7 + 2 + 7) / 8 = 2.
                const int dstBytes = (o + w + 7) / 8;
                const kvt::Layout sl = kvt::standard_layouts()[size_t(k) % kvt::standard_layouts().size()];
                const kvt::Layout dl = kvt::standard_layouts()[size_t(k + 3) % kvt::standard_layouts().size()];
                const int threshold = int(sd.rng() % 256);
                int size = 0;
                // The size is requested for dither 3 in both passes, so the threshold runs get a
                // Stucki-sized buffer as well.
                ASSERT_EQ(q4_kvriReduceBitsGetBufferSize(1, {w, h}, 0, 3, &size), StatusOk);
                // Declared outside the callback that fills it, because the guard bytes are checked
                // after run_planes has returned.
                std::unique_ptr<treduce::Scratch> buf;
                kvt::run_planes(
                    {{w, h}}, {{dstBytes, h}}, sl, dl, false,
                    [&](kvt::Plane& src, std::mt19937& rng) {
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) {
                                // values around the threshold as well as anywhere
                                const int v = (rng() & 1) ? int(rng() % 256) : threshold + int(rng() % 5) - 2;
                                // Clamping matters near the ends: threshold 1 can give -1, which
                                // would otherwise wrap to 255.
                                src.row(y)[x] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
                            }
                    },
                    sd.rng,
                    [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                        // The source bytes arrive packed, w per row without step padding. The
                        // model takes the whole image at once since Stucki carries error into
                        // later rows.
                        std::vector<std::vector<uint8_t>> img;
                        for (int y = 0; y < h; ++y)
                            img.emplace_back(s[0].begin() + ptrdiff_t(y) * w, s[0].begin() + ptrdiff_t(y + 1) * w);
                        const auto bits = mreduce::onebit_bits(img, dt, threshold);
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x)
                                mreduce::put_bit(d[0].data() + size_t(y) * size_t(dstBytes), o, x,
                                                 bits[size_t(y)][size_t(x)]);
                        return StatusOk;
                    },
                    [&](kvt::Planes& s, kvt::Planes& d) {
                        // a prefilled buffer of exactly the reported size, at any alignment
                        buf = std::make_unique<treduce::Scratch>(size_t(size), int(sd.rng() % 64), sd.rng);
                        // The call gets the raw off, not o. The two random arguments before dt are
                        // not passed to the model, so the output must not depend on them.
                        return q4_kvriReduceBits_8u1u_C1R(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], off, {w, h},
                                                          int(sd.rng()), sd.rng(), dt, uint8_t(threshold), buf->get());
                    },
                    "dither " + std::to_string(dt) + " offset " + std::to_string(off) + " " + std::to_string(w) + "x" +
                        std::to_string(h) + " threshold " + std::to_string(threshold));
                if (HasFatalFailure()) return;
                ASSERT_TRUE(buf->outside_intact());
            }
}

// Reduces s as h equal rows at threshold 127 and returns the first row's byte. Each destination
// row is a single byte prefilled with before, so off % 8 plus the width must not exceed 8.
uint8_t run1(const std::vector<uint8_t>& s, int off, uint8_t before, int dt, std::vector<uint8_t>* rows = nullptr,
             int h = 1) {
    std::vector<uint8_t> d(size_t(h), before);
    static uint8_t buf[4096];
    const int w = int(s.size()) / h;
    EXPECT_EQ(q4_kvriReduceBits_8u1u_C1R(s.data(), w, d.data(), 1, off, {w, h}, 0, 0, dt, 127, buf), StatusOk);
    if (rows) *rows = d;
    return d[0];
}

TEST(ReduceBits1u, WorkedValues) {
    EXPECT_EQ(run1({0, 127, 128, 255}, 0, 0x0F, 0), 0x3F);  // 0, 0, 1, 1 on top of the low four bits
    EXPECT_EQ(run1({0, 127, 128, 255}, 0, 0x00, 0), 0x30);
    // 200 sets bit 3 from the top (0x10) and 10 clears the next (0x08), so 0xFF becomes 0xF7.
    EXPECT_EQ(run1({200, 10}, 3, 0xFF, 0), 0xF7);
    EXPECT_EQ(run1({200, 10}, 11, 0xFF, 0), 0xF7);
    // The first 128 turns white and leaves error -127; about 8/42 of it lowers the next sample to
    // roughly 104, which turns black, and so on alternately.
    EXPECT_EQ(run1(std::vector<uint8_t>(8, 128), 0, 0, 3), 0xAA);
    std::vector<uint8_t> rows;
    run1(std::vector<uint8_t>(24, 128), 0, 0, 3, &rows, 3);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0xAA, 0x55, 0xAA}));
    // In the first row the carried error levels off near 90, below the threshold. In the second,
    // error from above lifts the third pixel to about 133, giving the first set bit of 0x24.
    run1(std::vector<uint8_t>(16, 64), 0, 0xFF, 3, &rows, 2);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0x00, 0x24}));
    // the model agrees
    const auto b = mreduce::onebit_bits({std::vector<uint8_t>(8, 64), std::vector<uint8_t>(8, 64)}, 3, 127);
    EXPECT_EQ(b[1], (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0}));
    // threshold 0: every non-zero sample white; 255: every bit clear
    std::vector<uint8_t> s = {0, 1, 255, 0, 7, 0, 0, 9};
    std::vector<uint8_t> d(1, 0x5A);
    ASSERT_EQ(q4_kvriReduceBits_8u1u_C1R(s.data(), 8, d.data(), 1, 0, {8, 1}, 0, 0, 0, 0, nullptr), StatusOk);
    // Samples 1, 2, 4 and 7 are non-zero, giving 01101001; all eight bits are replaced, so nothing
    // of 0x5A remains.
    EXPECT_EQ(d[0], 0x69);
    // The comparison is strictly greater, so even the sample 255 stays clear here.
    ASSERT_EQ(q4_kvriReduceBits_8u1u_C1R(s.data(), 8, d.data(), 1, 0, {8, 1}, 0, 0, 0, 255, nullptr), StatusOk);
    EXPECT_EQ(d[0], 0x00);
}

// Several rows carry more than one bad argument, and the expected status shows which check comes
// first: null images, then size and offset, then dither type. The work buffer is required for
// Stucki but not for the threshold.
TEST(ReduceBits1u, StatusOrder) {
    uint8_t s[8] = {}, d[8] = {}, buf[256];
    auto f = [&](const uint8_t* sp, uint8_t* dp, ImageSize r, int off, int dt, uint8_t* b) {
        return q4_kvriReduceBits_8u1u_C1R(sp, 8, dp, 8, off, r, 0, 0, dt, 127, b);
    };
    kvt::expect_statuses({
        {"null src", [&] { return f(nullptr, d, {0, 0}, -1, 9, nullptr); }, StatusNullPointer},
        {"null dst", [&] { return f(s, nullptr, {1, 1}, 0, 0, buf); }, StatusNullPointer},
        {"width 0", [&] { return f(s, d, {0, 1}, 0, 9, nullptr); }, StatusSizeError},
        {"height 0", [&] { return f(s, d, {1, 0}, 0, 0, buf); }, StatusSizeError},
        {"offset -1", [&] { return f(s, d, {1, 1}, -1, 9, nullptr); }, StatusSizeError},
        {"dither 1", [&] { return f(s, d, {1, 1}, 0, 1, buf); }, StatusDitherTypeError},
        {"dither 2", [&] { return f(s, d, {1, 1}, 0, 2, buf); }, StatusDitherTypeError},
        {"dither 4", [&] { return f(s, d, {1, 1}, 0, 4, buf); }, StatusDitherTypeError},
        {"stucki null buffer", [&] { return f(s, d, {1, 1}, 0, 3, nullptr); }, StatusNullPointer},
        {"threshold null buffer", [&] { return f(s, d, {1, 1}, 0, 0, nullptr); }, StatusOk},
        {"stucki", [&] { return f(s, d, {8, 1}, 5, 3, buf); }, StatusOk},
    });
}

}  // namespace
