// Bit-depth reduction without dithering and with the ordered dither (with and
// without noise): every type pair and layout against the model, the documented
// worked values, the front end's checks and the scratch-buffer rules.
#include "reduce/reduce_fixture.h"

#include <cmath>

namespace {

using mreduce::PairDesc;
using treduce::Lay;
using treduce::Method;
using treduce::Case;
using treduce::check_run;

// Both ordered methods are dither type 4 in the library calls below. Ordered passes noise 0 and
// may pass a null buffer; OrderedNoise passes 1 to 100 and must supply a buffer.
constexpr Method kMethods[] = {Method::None, Method::Ordered, Method::OrderedNoise};

// Every type pair, layout and method, cycling through noise levels.
TEST(ReduceBits, AllPairsAndLayoutsMatchModel) {
    // Noise 1 and 100 are the two ends of the range that the front end accepts once noise is on.
    treduce::sweep_pairs(2301, kMethods, {1, 50, 51, 100, 7, 33});
}

// Regions large enough for the per-call tables of 8-bit sources, beside the
// direct path at the same values.
TEST(ReduceBits, LargeRegionsMatchModel) {
    // One generator feeds the whole nest of loops, so the source of a later case depends on the
    // draws of the earlier ones, and removing a case changes the data of those after it.
    kvt::Seeded sd(2302);
    for (int pi : {treduce::pair_index("8u"), treduce::pair_index("16u8u"), treduce::pair_index("32f8u")})
        for (Lay lay : treduce::kLays)
            for (Method m : kMethods)
                for (int L : {1, 3, 41, 255}) {
                    // The region is 333 x 13, or 4329 pixels. One layout has 16 bytes of padding
                    // and an offset of 5, the other runs bottom-up and ends against a protected
                    // page, so an access past its end faults.
                    Case r{pi, lay, m, 333, 13, L, 30, {16, 5, false, false}, {0, 0, true, true}};
                    check_run(r, sd.rng);
                    // Stops at the first mismatch; otherwise one error in a shared step would be
                    // reported again for the remaining pairs, layouts and methods.
                    if (HasFailure()) return;
                }
}

// Checks in their order: pointers, size, noise, levels, dither type, buffer.
TEST(ReduceBits, StatusOrder) {
    // A case often has several bad arguments at once, and the status returned shows which check
    // ran first. For example, "null dst" also has an empty size, noise 200, dither type 9 and 1
    // level, yet must give StatusNullPointer.
    uint8_t s8[16] = {}, d8[16] = {};
    uint16_t d16[16] = {};
    float f[16] = {};
    // Larger than the 6336 bytes that the size query reports for the ordered dither with noise, so
    // the cases that pass it and succeed have enough room.
    alignas(64) uint8_t buf[7000];
    const ImageSize one{1, 1};
    // The steps of 1 byte suit a single 8-bit pixel, which is the largest size passed here.
    auto r8 = [&](const uint8_t* s, uint8_t* d, ImageSize r, int n, int dt, int lv, uint8_t* b) {
        return q4_kvriReduceBits_8u_C1R(s, 1, d, 1, r, n, dt, lv, b);
    };
    // Pointers and size are fixed to good values, so only the later checks can fail. The steps are
    // one C4 pixel: 4 floats make 16 bytes and 4 uint16_t make 8.
    auto r16 = [&](int n, int dt, int lv, uint8_t* b) {
        return q4_kvriReduceBits_32f16u_C4R(f, 16, d16, 8, one, n, dt, lv, b);
    };
    // The level limit follows the destination type: 257 is refused for 8u but accepted for 32f16u,
    // whose limit is 65536. Noise without dithering needs no buffer, while ordered dither needs
    // one from noise 1 upwards.
    kvt::expect_statuses({
        {"null src", [&] { return r8(nullptr, d8, one, 0, 0, 2, nullptr); }, StatusNullPointer},
        {"null dst", [&] { return r8(s8, nullptr, {0, 0}, 200, 9, 1, nullptr); }, StatusNullPointer},
        {"width 0", [&] { return r8(s8, d8, {0, 1}, 200, 9, 1, nullptr); }, StatusSizeError},
        {"height -1", [&] { return r8(s8, d8, {1, -1}, 0, 0, 2, nullptr); }, StatusSizeError},
        {"noise -1", [&] { return r8(s8, d8, one, -1, 9, 1, nullptr); }, StatusNoiseError},
        {"noise 101", [&] { return r8(s8, d8, one, 101, 0, 2, nullptr); }, StatusNoiseError},
        {"noise 200 before dither 5", [&] { return r8(s8, d8, one, 200, 5, 2, nullptr); }, StatusNoiseError},
        {"levels 1", [&] { return r8(s8, d8, one, 100, 9, 1, nullptr); }, StatusLevelsError},
        {"levels 257 8u", [&] { return r8(s8, d8, one, 0, 9, 257, nullptr); }, StatusLevelsError},
        {"levels INT_MIN", [&] { return r8(s8, d8, one, 0, 0, INT32_MIN, nullptr); }, StatusLevelsError},
        {"levels 65537 16u", [&] { return r16(0, 0, 65537, nullptr); }, StatusLevelsError},
        {"levels 257 16u", [&] { return r16(0, 0, 257, buf); }, StatusOk},
        {"levels 65536 16u", [&] { return r16(0, 4, 65536, nullptr); }, StatusOk},
        {"dither 5", [&] { return r8(s8, d8, one, 0, 5, 2, nullptr); }, StatusDitherTypeError},
        {"dither -1", [&] { return r8(s8, d8, one, 0, -1, 2, buf); }, StatusDitherTypeError},
        {"dither 0 noise 100 null buffer", [&] { return r8(s8, d8, one, 100, 0, 2, nullptr); }, StatusOk},
        {"ordered noise 0 null buffer", [&] { return r8(s8, d8, one, 0, 4, 2, nullptr); }, StatusOk},
        {"ordered noise 1 null buffer", [&] { return r8(s8, d8, one, 1, 4, 2, nullptr); }, StatusNullPointer},
        {"ordered noise C4 null buffer", [&] { return r16(100, 4, 2, nullptr); }, StatusNullPointer},
        {"ordered noise with buffer", [&] { return r16(100, 4, 2, buf); }, StatusOk},
    });
}

// Nothing is written when a check fails, buffer null included.
TEST(ReduceBits, FailureWritesNothing) {
    // The three failures provoked for each pair and layout come from the dither type, level and
    // buffer checks, the last ones to run, so a write made between the checks would show.
    for (int pi = 0; pi < 8; ++pi)
        for (Lay lay : treduce::kLays) {
            const PairDesc& p = mreduce::pairs()[size_t(pi)];
            const int elems = 3 * treduce::lay_pix(lay);
            // Three pixels in one row, with the row bytes worked out from the element sizes. The
            // destination starts as 0x77 throughout, including the fourth channel where the layout
            // has one.
            std::vector<uint8_t> src(size_t(elems * p.srcSize()), 0x40), dst(size_t(elems * p.dstSize()), 0x77);
            const auto f = treduce::fn(pi, lay);
            const int ss = elems * p.srcSize(), ds = elems * p.dstSize();
            // Noise 5 with dither type 4 passes the earlier checks and fails only on the null
            // buffer.
            EXPECT_EQ(f(src.data(), ss, dst.data(), ds, {3, 1}, 5, 4, 4, nullptr), StatusNullPointer);
            EXPECT_EQ(f(src.data(), ss, dst.data(), ds, {3, 1}, 0, 7, 4, nullptr), StatusDitherTypeError);
            // One more than the pair's own maximum is the smallest count that is too high.
            EXPECT_EQ(f(src.data(), ss, dst.data(), ds, {3, 1}, 0, 0, p.maxLevels() + 1, nullptr), StatusLevelsError);
            for (uint8_t b : dst) ASSERT_EQ(b, 0x77) << p.name << treduce::lay_name(lay);
        }
}

// The size query: order of checks, the documented sizes, sizes formed in 64 bits.
TEST(ReduceBits, BufferSizeQuery) {
    int size = -7;
    // Resets size to -7 before each query, so a row expecting -7 proves that a failed query leaves
    // the output alone, and a row expecting 0 proves that 0 was really stored.
    auto q = [&](int ch, ImageSize r, int n, int dt) { size = -7; return q4_kvriReduceBitsGetBufferSize(ch, r, n, dt, &size); };
    // This local type hides the Case named by the using declaration above for the rest of the
    // test.
    struct Case { int ch, w, h, noise, dt; Status st; int size; };
    // The dither type 1 rows follow 8 * width + 80 bytes and those of types 2 and 3 follow 12 *
    // width + 112; noise adds 6272. At width 268435445, type 1 needs 2147483640 bytes and fits an
    // int; one pixel more gives 2147483648 and must be StatusSizeError. Heights of 0 and -5 are
    // accepted, and type 4 without noise needs 0 bytes even at the largest width.
    const Case cases[] = {
        {1, 1, 1, 0, 1, StatusOk, 88},         {1, 1, 1, 5, 1, StatusOk, 6360},
        {3, 1, 1, 0, 2, StatusOk, 124},        {4, 1, 1, 100, 3, StatusOk, 6396},
        {9, 1, 1, 1, 4, StatusOk, 6336},       {1, 1, 1, 0, 4, StatusOk, 0},
        {1, 1000, 0, 100, 0, StatusOk, 0},     {1, 1000, -5, 0, 0, StatusOk, 0},
        {1, 100, 1, 0, 1, StatusOk, 880},      {1, 100, 1, 0, 3, StatusOk, 1312},
        {1, 268435445, 1, 0, 1, StatusOk, 2147483640},
        {1, 268435446, 1, 0, 1, StatusSizeError, -7},
        {1, 268434661, 1, 1, 1, StatusOk, 2147483640},
        {1, 268434662, 1, 1, 1, StatusSizeError, -7},
        {1, 178956961, 1, 0, 2, StatusOk, 2147483644},
        {1, 178956962, 1, 0, 2, StatusSizeError, -7},
        {1, 178956438, 1, 50, 3, StatusOk, 2147483640},
        {1, 178956439, 1, 50, 3, StatusSizeError, -7},
        {1, INT32_MAX, 1, 0, 2, StatusSizeError, -7},
        {1, INT32_MAX, 1, 0, 4, StatusOk, 0},
        {2, 1, 1, 0, 0, StatusChannelsError, -7}, {0, 0, 1, 0, 0, StatusSizeError, -7},
        {2, 1, 1, 101, 9, StatusChannelsError, -7}, {1, 1, 1, -1, 9, StatusNoiseError, -7},
        {1, 1, 1, 0, 5, StatusDitherTypeError, -7}, {1, 1, 1, 0, -1, StatusDitherTypeError, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(q(c.ch, {c.w, c.h}, c.noise, c.dt), c.st) << c.ch << " " << c.w << " " << c.noise << " " << c.dt;
        EXPECT_EQ(size, c.size) << c.ch << " " << c.w << " " << c.noise << " " << c.dt;
    }
    // The width of 0 would be an error too, so this also shows that the output pointer is checked
    // before the size.
    EXPECT_EQ(q4_kvriReduceBitsGetBufferSize(1, {0, 1}, 0, 0, nullptr), StatusNullPointer);
}

// The model itself against the documented worked values, and the library
// against the same values.
struct Worked {
    const char* pair;
    Lay lay;
    Method m;
    int levels;
    mreduce::Elem e;
    // Position in the image, which selects the entry of the dither pattern. The image is made just
    // large enough for this to be its last pixel.
    int x, y;
    // Held in 64 bits so that one table can serve the 8-bit, unsigned 16-bit and signed 16-bit
    // destinations.
    int64_t want;
};

// Runs the library on an image of (x + 1) by (y + 1) pixels and picks the last reduced channel of
// the last pixel. For C3 at x 0, y 1 the index is 1 * 1 * 3 + 0 + 3 - 1 = 5, the final element of
// two one-pixel rows.
int64_t lib_one(const Worked& w) {
    const int pix = treduce::lay_pix(w.lay), red = treduce::lay_red(w.lay);
    const int W = w.x + 1, H = w.y + 1;
    const std::vector<int64_t> out =
        treduce::run_const(w.pair, w.lay, w.m, w.levels, w.e, W, H, w.m == Method::OrderedNoise ? 1 : 0);
    return out[size_t(w.y * W * pix + w.x * pix + red - 1)];
}

// The model takes the index of the top level, hence levels - 1. Its noise tables are for noise 1,
// the level lib_one passes, and the two must change together. The C4 flag matters: 0.5 at 3 levels
// with noise gives 127 in C4 and 128 in C3.
int64_t model_one(const Worked& w) {
    const PairDesc& p = mreduce::pairs()[size_t(treduce::pair_index(w.pair))];
    if (w.m == Method::None) return mreduce::no_dither(p, w.e, w.levels - 1);
    if (w.m == Method::Ordered) return mreduce::ordered(p, w.e, w.levels - 1, w.x, w.y);
    return mreduce::ordered_noise(p, w.e, w.levels - 1, w.x, w.y, treduce::ordered_tables(1), w.lay == Lay::C4);
}

mreduce::Elem I(int64_t v) { return {v, 0}; }
mreduce::Elem F(float v) { return {0, v}; }

TEST(ReduceBits, WorkedValues) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Without dithering a value goes to the nearest level, an exact half to the lower one, and the
    // stored code is truncated. At 3 levels, 63 * 2 / 255 = 0.494 gives level 0, while 64 gives
    // 0.502, level 1, stored as 127 from 127.5. With dithering the fraction is compared with the
    // pattern entry: 0.5 at 256 levels is 127.5, which goes up to 128 at entry 4/15 and stays at
    // 127 at entry 12/15.
    const Worked cases[] = {
        // no dithering
        {"8u", Lay::C1, Method::None, 2, I(127), 0, 0, 0},   {"8u", Lay::C1, Method::None, 2, I(128), 0, 0, 255},
        {"8u", Lay::C3, Method::None, 3, I(63), 0, 0, 0},    {"8u", Lay::C3, Method::None, 3, I(64), 0, 0, 127},
        {"8u", Lay::C4, Method::None, 3, I(191), 0, 0, 127}, {"8u", Lay::AC4, Method::None, 3, I(192), 0, 0, 255},
        {"16u8u", Lay::C1, Method::None, 3, I(32768), 0, 0, 127},
        {"16s8u", Lay::C1, Method::None, 3, I(0), 0, 0, 127},
        {"32f8u", Lay::C1, Method::None, 3, F(0.5f), 0, 0, 127},
        {"32f16u", Lay::C1, Method::None, 3, F(0.5f), 0, 0, 32767},
        {"32f16s", Lay::C1, Method::None, 2, F(0.5f), 0, 0, -32768},
        {"32f16s", Lay::C1, Method::None, 2, F(0.50001f), 0, 0, 32767},
        {"8u", Lay::C1, Method::None, 42, I(255), 0, 0, 254}, {"8u", Lay::C1, Method::None, 42, I(250), 0, 0, 248},
        {"8u", Lay::C1, Method::None, 42, I(3), 0, 0, 0},     {"8u", Lay::C1, Method::None, 42, I(4), 0, 0, 6},
        {"32f8u", Lay::C1, Method::None, 5, F(200), 0, 0, 255}, {"32f8u", Lay::C1, Method::None, 5, F(-200), 0, 0, 0},
        {"32f16u", Lay::C1, Method::None, 5, F(1.5f), 0, 0, 65535},
        {"16u", Lay::C1, Method::None, 65536, I(257), 0, 0, 256},
        {"16u8u", Lay::C1, Method::None, 256, I(257 * 77), 0, 0, 77},
        // non-finite and huge float sources, every method
        {"32f8u", Lay::C1, Method::None, 4, F(nan), 0, 0, 0},     {"32f16s", Lay::C3, Method::None, 4, F(inf), 0, 0, 32767},
        {"32f16u", Lay::C4, Method::Ordered, 4, F(nan), 0, 0, 0}, {"32f16s", Lay::C1, Method::Ordered, 4, F(nan), 1, 0, -32768},
        {"32f8u", Lay::AC4, Method::Ordered, 4, F(-inf), 0, 0, 0}, {"32f16u", Lay::C1, Method::Ordered, 65536, F(inf), 0, 0, 65535},
        {"32f16u", Lay::C1, Method::Ordered, 65536, F(1e30f), 0, 0, 65535},
        {"32f16s", Lay::C1, Method::OrderedNoise, 65536, F(-1e30f), 0, 0, -32768},
        {"32f8u", Lay::C1, Method::OrderedNoise, 2, F(nan), 0, 0, 0}, {"32f8u", Lay::C4, Method::OrderedNoise, 2, F(inf), 0, 0, 255},
        // ordered dither
        {"8u", Lay::C1, Method::Ordered, 4, I(100), 0, 0, 170}, {"8u", Lay::C1, Method::Ordered, 4, I(100), 2, 0, 170},
        {"8u", Lay::C1, Method::Ordered, 4, I(100), 2, 2, 170}, {"8u", Lay::C1, Method::Ordered, 4, I(100), 1, 0, 85},
        {"8u", Lay::C3, Method::Ordered, 4, I(100), 0, 1, 85},  {"8u", Lay::C1, Method::Ordered, 2, I(1), 0, 0, 255},
        {"8u", Lay::C1, Method::Ordered, 2, I(1), 1, 2, 0},     {"8u", Lay::C1, Method::Ordered, 8, I(255), 0, 0, 255},
        {"8u", Lay::C4, Method::Ordered, 8, I(255), 1, 0, 254}, {"8u", Lay::C1, Method::Ordered, 8, I(255), 0, 3, 254},
        {"16u8u", Lay::C1, Method::Ordered, 256, I(65535), 3, 3, 255},
        {"16u8u", Lay::C1, Method::Ordered, 256, I(257 * 9), 1, 1, 9},
        {"16s8u", Lay::C1, Method::Ordered, 256, I(257 * 9 - 32768), 2, 3, 9},
        {"32f8u", Lay::C1, Method::Ordered, 256, F(1.0f), 2, 1, 255},
        {"32f8u", Lay::C1, Method::Ordered, 256, F(0.5f), 1, 1, 128},  // entry 4/15
        {"32f8u", Lay::C1, Method::Ordered, 256, F(0.5f), 0, 1, 127},  // entry 12/15
        {"32f8u", Lay::C3, Method::Ordered, 42, F(1.0f), 1, 0, 254},
        {"32f8u", Lay::C3, Method::Ordered, 42, F(1.0f), 0, 0, 255},
        {"16s", Lay::C1, Method::Ordered, 65536, I(-32768), 1, 0, -32768},
        {"16s", Lay::C1, Method::Ordered, 65536, I(32767), 1, 0, 32767},
        {"16u", Lay::C1, Method::Ordered, 65536, I(12345), 1, 0, 12345},
        // ordered dither with noise 1 at positions with entry > 0.01 behaves as without noise
        {"8u", Lay::C1, Method::OrderedNoise, 256, I(200), 1, 0, 200},
        {"8u", Lay::C1, Method::OrderedNoise, 256, I(255), 0, 0, 255},
        {"32f8u", Lay::C3, Method::OrderedNoise, 3, F(0.5f), 1, 0, 128},
        {"32f8u", Lay::C4, Method::OrderedNoise, 3, F(0.5f), 1, 0, 127},
        {"16s8u", Lay::AC4, Method::OrderedNoise, 3, I(0), 2, 1, 128},
        {"16s8u", Lay::C4, Method::OrderedNoise, 3, I(0), 2, 1, 127},
    };
    for (const Worked& w : cases) {
        // The rows have no names, so the trace puts the pair, layout, method, levels and position
        // into the failure message.
        SCOPED_TRACE(::testing::Message() << w.pair << "_" << treduce::lay_name(w.lay) << " method " << int(w.m)
                                          << " levels " << w.levels << " x " << w.x << " y " << w.y);
        // Model and library are each held to the written value, so an error they share cannot pass
        // as agreement.
        EXPECT_EQ(model_one(w), w.want);
        EXPECT_EQ(lib_one(w), w.want);
    }
}

// The level counts whose top level lies just below 1 in single precision: white
// stores 254 without dithering for exactly these L (also from 16u8u, 16s8u and
// 32f8u). The model finds them, and the library stores them.
TEST(ReduceBits, WhiteBelowTopLevelCounts) {
    // These are values of L, the top level index, so the count passed to the library is one
    // higher: 41 here is the 42 levels of the worked values, where white gives 254.
    const std::vector<int> listed = {41, 47, 55, 61, 82, 83, 94, 97, 107, 109, 110, 115, 121,
                                     122, 123, 141, 159, 164, 165, 166, 188, 189, 194, 209, 214, 218,
                                     219, 220, 227, 230, 235, 237, 242, 243, 244, 245, 246, 249};
    // Catches an entry lost or added while editing the list, before the longer comparisons run.
    ASSERT_EQ(listed.size(), 38u);
    // The largest source value of each pair, in the same order as names below; both arrays are
    // indexed by k.
    const mreduce::Elem white[4] = {I(255), I(65535), I(32767), F(1.0f)};
    const char* names[4] = {"8u", "16u8u", "16s8u", "32f8u"};
    for (int k = 0; k < 4; ++k) {
        const PairDesc& p = mreduce::pairs()[size_t(treduce::pair_index(names[k]))];
        std::vector<int> found;
        // L + 1 is the level count, so the loop covers each count from 2 to 256 that an 8-bit
        // destination allows.
        for (int L = 1; L <= 255; ++L) {
            const int64_t m = mreduce::no_dither(p, white[k], L);
            if (m == 254) found.push_back(L);
            else EXPECT_EQ(m, 255) << names[k] << " L " << L;
            // The final 0 fills the expected value, which lib_one does not read; the result is
            // compared with the model instead.
            EXPECT_EQ(lib_one({names[k], Lay::C1, Method::None, L + 1, white[k], 0, 0, 0}), m) << names[k] << " L " << L;
        }
        // L rises in the loop and the list is sorted, so the two vectors can be compared directly.
        EXPECT_EQ(found, listed) << names[k];
    }
    // 256 levels: 8u is the identity, 16u8u maps 257 e to e
    const PairDesc& u8 = mreduce::pairs()[0];
    const PairDesc& u16u8 = mreduce::pairs()[3];
    // With 256 levels each 8-bit code is itself a level. For 16u8u, 257 * 77 = 19789 is 77/255 of
    // full scale and must come back as 77.
    for (int e = 0; e < 256; ++e) {
        EXPECT_EQ(mreduce::no_dither(u8, I(e), 255), e);
        EXPECT_EQ(mreduce::no_dither(u16u8, I(257 * e), 255), e);
    }
}

// The ordered patterns at levels 2, 4, 8 and 256 over a whole tile.
TEST(ReduceBits, OrderedTiles) {
    // want is a 4 x 4 tile stored row by row, so position i is column i % 4 of row i / 4.
    struct Tile { int levels, value; int want[16]; };
    // Value 100 at 4 levels is 100 * 3 / 255 = 1.176, level 1 with a fraction of 0.176. Only the
    // three positions with entries below that go up to 170; the others store 85. Value 128 at 2
    // levels has a fraction of 0.502 and goes up at half of the tile. Value 77 at 256 levels sits
    // exactly on a level, so no position moves it.
    const Tile tiles[] = {
        {2, 128, {255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255}},
        {4, 100, {170, 85, 170, 85, 85, 85, 85, 85, 85, 85, 170, 85, 85, 85, 85, 85}},
        {8, 255, {255, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254}},
        {256, 77, {77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77}},
    };
    for (const Tile& t : tiles)
        for (Lay lay : treduce::kLays) {
            const int pix = treduce::lay_pix(lay);
            // The destination starts as 9, a code that no tile expects, so a write to a channel
            // that should be left alone is visible.
            std::vector<uint8_t> src(size_t(16 * pix), uint8_t(t.value)), dst(size_t(16 * pix), 9);
            ASSERT_EQ(treduce::fn(0, lay)(src.data(), 4 * pix, dst.data(), 4 * pix, {4, 4}, 0, 4, t.levels, nullptr),
                      StatusOk);
            for (int i = 0; i < 16; ++i)
                for (int c = 0; c < pix; ++c)
                    EXPECT_EQ(dst[size_t(i * pix + c)], c < treduce::lay_red(lay) ? t.want[i] : 9)
                        << "levels " << t.levels << " " << treduce::lay_name(lay) << " position " << i << " channel "
                        << c;
        }
    // the 8-position pattern at levels 2 is the model's too
    const PairDesc& u8 = mreduce::pairs()[0];
    // Position i is split into column and row in the same way as the library output above, so the
    // table, the model and the library share one orientation.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(mreduce::ordered(u8, I(128), 1, i % 4, i / 4), tiles[0].want[i]);
}

// Noise: the tables in the buffer are the generator's output with seed 0 and the
// documented bounds, from the buffer's first 64-byte boundary; equal calls give
// equal output at every buffer alignment.
TEST(ReduceBits, NoiseTablesAndRepeatability) {
    kvt::Seeded sd(2303);
    const int W = 37, H = 5;
    std::vector<uint8_t> src(W * 3 * H);
    for (auto& b : src) b = uint8_t(sd.rng());
    std::vector<uint8_t> first;
    for (int noise : {1, 64, 100}) {
        // The tables depend on the noise level but not on the buffer, so one set serves the 64
        // alignments below.
        const mreduce::Tables tb = treduce::ordered_tables(noise);
        for (int a = 0; a < 64; ++a) {
            // The scratch is exactly the 6336 bytes that the size query reports. The tables take
            // 4096 + 2048 = 6144 bytes, and skipping up to 63 bytes to reach a boundary still
            // fits.
            treduce::Scratch buf(6336, a, sd.rng);
            // A fresh, zeroed destination for each call, so output left by the previous alignment
            // cannot make the comparison pass.
            std::vector<uint8_t> dst(W * 3 * H, 0);
            ASSERT_EQ(q4_kvriReduceBits_8u_C3R(src.data(), W * 3, dst.data(), W * 3, {W, H}, noise, 4, 5, buf.get()),
                      StatusOk);
            ASSERT_TRUE(buf.outside_intact()) << a;
            // Distance from the buffer start to the next 64-byte boundary: 0 for a = 0, 63 for a =
            // 1 and 24 for a = 40. The mask turns the 64 of an aligned buffer into 0.
            const uint8_t* A = buf.get() + ((64 - a) & 63);
            ASSERT_EQ(std::memcmp(A, tb.value.data(), 4096), 0) << "value table, alignment " << a;
            ASSERT_EQ(std::memcmp(A + 4096, tb.index.data(), 2048), 0) << "index table, alignment " << a;
            // The reference is taken again for each noise level, since outputs are only expected
            // to agree within one level.
            if (a == 0) first = dst;
            else ASSERT_EQ(dst, first) << "alignment " << a;
        }
    }
}

// The ordered dither in C1, C3 and AC4 counts steps in whole elements (a step
// that is not a multiple of the element size rounds down); without dithering,
// and in C4, the byte step is used as given.
TEST(ReduceBits, ElementStepsRoundDown) {
    kvt::Seeded sd(2304);
    // Starts at 1 because pair 0 is 8u, where each byte step is already a whole number of
    // elements.
    for (int pi = 1; pi < 8; ++pi) {
        const PairDesc& p = mreduce::pairs()[size_t(pi)];
        if (p.srcSize() == 1 && p.dstSize() == 1) continue;
        for (Lay lay : {Lay::C1, Lay::C3, Lay::AC4})
            for (bool neg : {false, true}) {
                const int W = 5, H = 4, elems = W * treduce::lay_pix(lay);
                // The 16 bytes of padding keep the real step a multiple of a 1, 2 or 4 byte
                // element, so what is added below is exactly the part to be rounded away.
                const kvt::Layout l{4 * 4, 3, neg, false};
                // The largest remainder that must still round down. A float C1 row of 5 elements
                // has a step of 36; 39 / 4 gives 9 elements, or 36 bytes again. Bottom-up, -36 + 3
                // = -33 has to become -9 elements; cutting towards zero would give -8 and reach
                // the wrong address.
                const int extraS = p.srcSize() - 1, extraD = p.dstSize() - 1;
                kvt::run_planes(
                    {{elems * p.srcSize(), H}}, {{elems * p.dstSize(), H}}, l, l, false,
                    [&](kvt::Plane& s, std::mt19937& g) { treduce::fill_source(p, s, elems, 3, g); }, sd.rng,
                    [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                        // The model receives the top level index 3 where the library receives 4
                        // levels. It is also given the old destination bytes, from which channels
                        // that are not reduced can keep their values.
                        d[0] = treduce::expected(p, lay, Method::Ordered, 3, 0, s[0], d[0], W, H);
                        return StatusOk;
                    },
                    [&](kvt::Planes& s, kvt::Planes& d) {
                        return treduce::fn(pi, lay)(s.ptrs[0], s.steps[0] + extraS, d.ptrs[0], d.steps[0] + extraD,
                                                    {W, H}, 0, 4, 4, nullptr);
                    },
                    std::string(p.name) + treduce::lay_name(lay));
                if (HasFatalFailure()) return;
            }
    }
}

// Without dithering every value falls on the same level as ImageMagick's
// -posterize puts it on (an 8-bit ramp; white one below the top code included).
TEST(ReduceBits, PosterizeCrossCheck) {
    const char* tool = treduce::magick_tool();
    if (!tool) GTEST_SKIP() << "ImageMagick not installed";
    std::vector<uint8_t> src(256), got(256);
    for (int v = 0; v < 256; ++v) src[size_t(v)] = uint8_t(v);
    for (int levels : {2, 3, 4, 5, 8, 16, 42, 100, 255}) {
        // "+dither" switches off the tool's own dithering, which would otherwise spread the error
        // between neighbours and make the result depend on position.
        const std::vector<uint8_t> peer = treduce::magick_gray(
            tool, src, 256, 1, "+dither -posterize " + std::to_string(levels), "reduce_post_" + std::to_string(levels));
        ASSERT_EQ(peer.size(), 256u);
        ASSERT_EQ(q4_kvriReduceBits_8u_C1R(src.data(), 256, got.data(), 256, {256, 1}, 0, 0, levels, nullptr), StatusOk);
        // The peer stores each level rounded to the nearest code and this library
        // truncates (and keeps some whites one below 255): compare the rank of the
        // level each value falls on.
        auto ranks = [](const std::vector<uint8_t>& v) {
            std::vector<int> seen(256, 0), rank(256, -1);
            for (uint8_t c : v) seen[c] = 1;
            for (int c = 0, r = 0; c < 256; ++c)
                if (seen[size_t(c)]) rank[size_t(c)] = r++;
            return rank;
        };
        const auto rg = ranks(got), rp = ranks(peer);
        // The top rank must be levels - 1 on both sides, which means each level is used by the
        // ramp; with one missing, the ranks above it would shift and the comparison below would
        // mislead.
        EXPECT_EQ(rg[got[255]], levels - 1);
        EXPECT_EQ(rp[peer[255]], levels - 1);
        for (int v = 0; v < 256; ++v)
            EXPECT_EQ(rg[got[size_t(v)]], rp[peer[size_t(v)]])
                << "levels " << levels << " value " << v << ": " << int(got[size_t(v)]) << " vs " << int(peer[size_t(v)]);
    }
}

}  // namespace
