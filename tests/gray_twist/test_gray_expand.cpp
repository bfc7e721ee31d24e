// Gray to colour: bit copies into channels 0..2 and the alpha value into
// channel 3, at every width and layout, nothing written past a row.
#include "gray_twist/model_gray_io.h"
#include "support/runner.h"

#include <kvrcc_impl.h>

#include <cmath>
#include <limits>

namespace {

using kvt::Plane;

// The two function pointers are the three- and four-channel forms of one element type. Only c4
// takes alpha, so the C3 runs ignore that field.
template <class T>
struct Expand {
    const char* name;
    Status (*c3)(const T*, int, T*, int, ImageSize);
    Status (*c4)(const T*, int, T*, int, ImageSize, T);
    T alpha;
};

// Hands run_planes two callbacks for every channel count, layout, width and height: one builds the
// expected bytes, the other makes the real call. The specials must not be empty, because the fill
// takes a remainder by their count.
template <class T>
void sweep(const Expand<T>& e, const std::vector<T>& specials) {
    kvt::Seeded sd(105);
    const auto layouts = tgray::layouts(sizeof(T));
    const kvt::SourceFill fill = [&](Plane& p, std::mt19937& rng) {
        for (int y = 0; y < p.rows(); ++y)
            for (int x = 0; x < p.row_bytes() / int(sizeof(T)); ++x) {
                // The low two bits of r decide the kind of value and the higher bits supply it.
                // With the specials {0, 255}, r = 12 gives index 3 % 2 = 1, so 255; r = 13 gives
                // the plain value 13 >> 3 = 1.
                const uint32_t r = rng();
                T v;
                if (r % 4 == 0) v = specials[(r >> 2) % specials.size()];
                else if constexpr (std::is_same_v<T, float>) v = std::bit_cast<float>(uint32_t(rng()));
                else v = T(r >> 3);
                tgray::put<T>(p, y, x, v);
            }
    };
    for (int channels : {3, 4})
        for (size_t li = 0; li < layouts.size(); ++li)
            for (int width : kvt::widths(40, {4, 8, 16}, 48))
                for (int height : {1, 2, 5}) {
                    const ImageSize roi{width, height};
                    // Row lengths are in bytes: 5 pixels of uint16_t to four channels make 10
                    // source bytes and 40 destination bytes. The destination uses the layout three
                    // places further on, wrapping at the end.
                    kvt::run_planes(
                        {{width * int(sizeof(T)), height}}, {{width * channels * int(sizeof(T)), height}}, layouts[li],
                        layouts[(li + 3) % layouts.size()], false, fill, sd.rng,
                        [&](const kvt::PlaneBytes& s, kvt::PlaneBytes& d, bool) {
                            // The model's buffers hold rows without padding, so one running pixel
                            // index covers the whole image. Copying with memcpy keeps float bit
                            // patterns that arithmetic could alter.
                            for (size_t i = 0; i < size_t(width) * height; ++i)
                                for (int k = 0; k < channels; ++k)
                                    std::memcpy(&d[0][(i * channels + k) * sizeof(T)],
                                                k < 3 ? static_cast<const void*>(&s[0][i * sizeof(T)]) : &e.alpha,
                                                sizeof(T));
                            return StatusOk;
                        },
                        [&](kvt::Planes& s, kvt::Planes& d) {
                            return channels == 3
                                       ? e.c3(s.p[0].as<T>(), s.steps[0], d.p[0].as<T>(), d.steps[0], roi)
                                       : e.c4(s.p[0].as<T>(), s.steps[0], d.p[0].as<T>(), d.steps[0], roi, e.alpha);
                        },
                        std::string(e.name) + " C" + std::to_string(channels) + " " + std::to_string(width) + "x" +
                            std::to_string(height));
                    // A fatal assertion only leaves the function it fails in, so without this
                    // check the remaining combinations would still run.
                    if (::testing::Test::HasFatalFailure()) return;
                }
}

TEST(GrayToColour, EightBit) {
    // The alpha 0xC7 differs from 0 and 255, so a channel 3 filled with zeros or ones would be
    // noticed.
    sweep<uint8_t>({"8u", q4_kvriGrayToRGB_8u_C1C3R, q4_kvriGrayToRGB_8u_C1C4R, 0xC7}, {0, 255});
}
TEST(GrayToColour, SixteenBit) {
    sweep<uint16_t>({"16u", q4_kvriGrayToRGB_16u_C1C3R, q4_kvriGrayToRGB_16u_C1C4R, 65535}, {0, 65535, 0x8000});
}
// NaN payloads, negative zero and denormals are copied unchanged.
TEST(GrayToColour, FloatBitsUnchanged) {
    // The first value has its quiet bit clear: arithmetic would turn 0x7FA00001 into 0x7FE00001,
    // while a bit copy keeps it.
    const std::vector<float> specials = {std::bit_cast<float>(0x7FA00001u), std::bit_cast<float>(0xFFC12345u), -0.0f,
                                         std::bit_cast<float>(0x00000001u), std::numeric_limits<float>::infinity()};
    sweep<float>({"32f", q4_kvriGrayToRGB_32f_C1C3R, q4_kvriGrayToRGB_32f_C1C4R, -1.5f}, specials);
    // A signalling-NaN alpha is stored as it is.
    sweep<float>({"32f snan alpha", q4_kvriGrayToRGB_32f_C1C3R, q4_kvriGrayToRGB_32f_C1C4R,
                  std::bit_cast<float>(0x7F800F00u)},
                 specials);
}

// Tightly packed rows (step equal to the row length) do not overwrite each other.
TEST(GrayToColour, PackedRowsDoNotOverlap) {
    for (int width : {1, 3, 4, 7, 13}) {
        // One byte more than the three rows need, set to 0xEE, stands as a guard behind the last
        // pixel.
        std::vector<uint8_t> src(size_t(width) * 3), dst(size_t(width) * 3 * 4 + 1, 0xEE);
        // Source values run from 1 to at most 39 (width 13), so no two pixels are equal and a
        // shifted or repeated one shows.
        for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i + 1);
        ASSERT_EQ(q4_kvriGrayToRGB_8u_C1C4R(src.data(), width, dst.data(), width * 4, {width, 3}, 9), StatusOk);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 4; ++k) ASSERT_EQ(dst[(y * width + x) * 4 + k], k < 3 ? src[y * width + x] : 9);
        EXPECT_EQ(dst.back(), 0xEE);
    }
}

TEST(GrayToColour, StatusesPointersThenSize) {
    // The alignment lets the byte pointers at offsets 0 and 64 be cast to uint16_t and float. The
    // largest destination, two rows of two four-channel float pixels at step 32, ends at byte 128
    // of 256.
    alignas(16) static uint8_t store[256];
    uint8_t* b = store;
    std::vector<kvt::StatusCase> cases;
    // Each lambda takes byte pointers and casts them itself, so one helper serves all three
    // element types.
    auto add = [&](const std::string& name, auto call) { tgray::add_ptrs_then_size(cases, name, b, b + 64, {2, 2}, call); };
    add("8u_C1C3R", [](uint8_t* s, uint8_t* d, ImageSize r) { return q4_kvriGrayToRGB_8u_C1C3R(s, 8, d, 32, r); });
    add("8u_C1C4R", [](uint8_t* s, uint8_t* d, ImageSize r) { return q4_kvriGrayToRGB_8u_C1C4R(s, 8, d, 32, r, 1); });
    add("16u_C1C3R", [](uint8_t* s, uint8_t* d, ImageSize r) {
        return q4_kvriGrayToRGB_16u_C1C3R(reinterpret_cast<uint16_t*>(s), 8, reinterpret_cast<uint16_t*>(d), 32, r);
    });
    add("16u_C1C4R", [](uint8_t* s, uint8_t* d, ImageSize r) {
        return q4_kvriGrayToRGB_16u_C1C4R(reinterpret_cast<uint16_t*>(s), 8, reinterpret_cast<uint16_t*>(d), 32, r, 1);
    });
    add("32f_C1C3R", [](uint8_t* s, uint8_t* d, ImageSize r) {
        return q4_kvriGrayToRGB_32f_C1C3R(reinterpret_cast<float*>(s), 8, reinterpret_cast<float*>(d), 32, r);
    });
    add("32f_C1C4R", [](uint8_t* s, uint8_t* d, ImageSize r) {
        return q4_kvriGrayToRGB_32f_C1C4R(reinterpret_cast<float*>(s), 8, reinterpret_cast<float*>(d), 32, r, 1.f);
    });
    kvt::expect_statuses(cases);
}

}  // namespace
