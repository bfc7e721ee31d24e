// BT.709 and v210 conversions on a 1920x1080 frame, each beside memcpy of the same
// traffic (bytes read plus bytes written), the BT.601 conversion of the same layout
// where the library has one, and, for the studio-range inverses, the peer.
#include "entry.h"

#include <kvrcc.h>

#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
// Widening kW to size_t before the multiplication makes the product and everything derived from it
// size_t arithmetic. A 1920x1080 frame gives 2,073,600 pixels.
constexpr size_t kFrame = size_t(kW) * kH;

// A call on a source and a destination buffer of the given sizes.
using Call = std::function<void(uint8_t*, uint8_t*)>;

// Layout shapes, bytes per frame.
constexpr size_t kC3 = 3 * kFrame, kC4 = 4 * kFrame, kC2 = 2 * kFrame, k420 = kFrame * 3 / 2, k444 = 3 * kFrame;
// v210 packs six pixels into four 32-bit words, 16 bytes. Dividing first loses nothing because the
// width is a multiple of six: 2,073,600 / 6 * 16 = 5,529,600 bytes, or 5,120 per row.
constexpr size_t kV210 = kFrame / 6 * 16, kU16 = 2 * kFrame;

using ToSemi = Status (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize);
using ToPlanar = Status (*)(const uint8_t*, int, uint8_t* const[3], const int[3], ImageSize);
using Packed = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);
using PackedA = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize, uint8_t);
using From420 = Status (*)(const uint8_t* const[3], const int[3], uint8_t*, int, ImageSize);
using From420A = Status (*)(const uint8_t* const[3], const int[3], uint8_t*, int, ImageSize, uint8_t);
using From444 = Status (*)(const uint8_t* const[3], int, uint8_t*, int, ImageSize);
using From444A = Status (*)(const uint8_t* const[3], int, uint8_t*, int, ImageSize, uint8_t);
using V210 = Status (*)(const uint32_t*, int, uint16_t*, int, ImageSize);

// Both output planes share the one destination buffer, with interleaved chroma starting right
// after the luma. The chroma step equals the luma step because a row holds half as many samples
// per component, but two components. The closure copies f and bpp, so it stays valid after this
// function returns.
Call to_semi(ToSemi f, int bpp) {
    return [=](uint8_t* s, uint8_t* d) { f(s, bpp * kW, d, kW, d + kFrame, kW, {kW, kH}); };
}
Call to_planar(ToPlanar f, int bpp) {
    return [=](uint8_t* s, uint8_t* d) {
        // Each chroma plane is a quarter of the luma, so the second one starts at 5/4 of a frame.
        // That puts the planes at 0, 2,073,600 and 2,592,000, and the last one ends at 3,110,400,
        // exactly k420.
        uint8_t* const p[3] = {d, d + kFrame, d + kFrame * 5 / 4};
        const int steps[3] = {kW, kW / 2, kW / 2};
        f(s, bpp * kW, p, steps, {kW, kH});
    };
}
// Steps are bytes per pixel times the width, with no row padding. For example, 4 and 2 give steps
// of 7,680 and 3,840 bytes, which must agree with the kC4 and kC2 sizes in the table row.
Call packed(Packed f, int srcBpp, int dstBpp) {
    return [=](uint8_t* s, uint8_t* d) { f(s, srcBpp * kW, d, dstBpp * kW, {kW, kH}); };
}
// Same as packed(), for functions whose signature ends in an extra byte argument, fixed here at
// 255.
Call packed_a(PackedA f, int srcBpp, int dstBpp) {
    return [=](uint8_t* s, uint8_t* d) { f(s, srcBpp * kW, d, dstBpp * kW, {kW, kH}, 255); };
}
Call from420(From420 f) {
    return [=](uint8_t* s, uint8_t* d) {
        // This mirrors the plane offsets that to_planar() writes, so a k420 source buffer is read
        // exactly to its end.
        const uint8_t* const p[3] = {s, s + kFrame, s + kFrame * 5 / 4};
        const int steps[3] = {kW, kW / 2, kW / 2};
        f(p, steps, d, 3 * kW, {kW, kH});
    };
}
Call from420_a(From420A f) {
    return [=](uint8_t* s, uint8_t* d) {
        const uint8_t* const p[3] = {s, s + kFrame, s + kFrame * 5 / 4};
        const int steps[3] = {kW, kW / 2, kW / 2};
        // The destination step is four bytes per pixel here, against three in from420(), so rows
        // using this adapter must declare kC4 as their destination size.
        f(p, steps, d, 4 * kW, {kW, kH}, 255);
    };
}
Call from444(From444 f) {
    return [=](uint8_t* s, uint8_t* d) {
        const uint8_t* const p[3] = {s, s + kFrame, s + 2 * kFrame};
        // One step serves all three planes because 4:4:4 chroma has the full luma width. The
        // planes therefore start at whole multiples of kFrame.
        f(p, kW, d, 3 * kW, {kW, kH});
    };
}
Call from444_a(From444A f) {
    return [=](uint8_t* s, uint8_t* d) {
        const uint8_t* const p[3] = {s, s + kFrame, s + 2 * kFrame};
        f(p, kW, d, 4 * kW, {kW, kH}, 255);
    };
}
Call v210(V210 f) {
    return [=](uint8_t* s, uint8_t* d) {
        // The source step passed is 1920 / 6 * 4 = 1280, the number of 32-bit words in a v210 row.
        // The casts need buffers aligned for uint32_t and uint16_t.
        f(reinterpret_cast<const uint32_t*>(s), kW / 6 * 4, reinterpret_cast<uint16_t*>(d), kW, {kW, kH});
    };
}

// One benchmark and its optional BT.601 partner. The two byte counts serve both calls, so the
// partner must read and write the same layout sizes as the conversion it stands beside.
struct Row {
    const char* name;
    size_t srcBytes, dstBytes;
    Call ours;
    const char* bt601;  // the BT.601 conversion of the same layout, if any
    // Left empty where bt601 is null, as in the v210 rows. Invoking an empty std::function throws,
    // so bt601 has to be tested before this is used.
    Call counterpart;
};

// The initialiser runs during static initialisation, so registration happens as a side effect
// before main. The table is local to the lambda; the entries made from it hold their own copies of
// the names and calls.
const bool kRegistered = [] {
    const Row table[] = {
        {"BGRToYCbCr420_709CSC_8u_AC4P2R", kC4, k420, to_semi(kvriBGRToYCbCr420_709CSC_8u_AC4P2R, 4),
         "BGRToYCbCr420_8u_AC4P2R", to_semi(kvriBGRToYCbCr420_8u_AC4P2R, 4)},
        {"BGRToYCbCr420_709CSC_8u_C3P2R", kC3, k420, to_semi(kvriBGRToYCbCr420_709CSC_8u_C3P2R, 3),
         "BGRToYCbCr420_8u_C3P2R", to_semi(kvriBGRToYCbCr420_8u_C3P2R, 3)},
        {"BGRToYCbCr420_709CSC_8u_AC4P3R", kC4, k420, to_planar(kvriBGRToYCbCr420_709CSC_8u_AC4P3R, 4),
         "BGRToYCbCr420_8u_AC4P3R", to_planar(kvriBGRToYCbCr420_8u_AC4P3R, 4)},
        {"BGRToYCbCr420_709CSC_8u_C3P3R", kC3, k420, to_planar(kvriBGRToYCbCr420_709CSC_8u_C3P3R, 3),
         "BGRToYCbCr420_8u_C3P3R", to_planar(kvriBGRToYCbCr420_8u_C3P3R, 3)},
        {"BGRToYCrCb420_709CSC_8u_AC4P3R", kC4, k420, to_planar(kvriBGRToYCrCb420_709CSC_8u_AC4P3R, 4),
         "BGRToYCrCb420_8u_AC4P3R", to_planar(kvriBGRToYCrCb420_8u_AC4P3R, 4)},
        {"BGRToYCrCb420_709CSC_8u_C3P3R", kC3, k420, to_planar(kvriBGRToYCrCb420_709CSC_8u_C3P3R, 3),
         "BGRToYCrCb420_8u_C3P3R", to_planar(kvriBGRToYCrCb420_8u_C3P3R, 3)},
        {"YCbCr420ToBGR_709CSC_8u_P3C3R", k420, kC3, from420(kvriYCbCr420ToBGR_709CSC_8u_P3C3R),
         "YCbCr420ToBGR_8u_P3C3R", from420(kvriYCbCr420ToBGR_8u_P3C3R)},
        {"YCbCrToBGR_709CSC_8u_P3C3R", k444, kC3, from444(kvriYCbCrToBGR_709CSC_8u_P3C3R), "YCbCrToBGR_8u_P3C3R",
         from444(kvriYCbCrToBGR_8u_P3C3R)},
        {"YCbCrToBGR_709CSC_8u_P3C4R", k444, kC4, from444_a(kvriYCbCrToBGR_709CSC_8u_P3C4R), "YCbCrToBGR_8u_P3C4R",
         from444_a(kvriYCbCrToBGR_8u_P3C4R)},
        {"BGRToCbYCr422_709HDTV_8u_AC4C2R", kC4, kC2, packed(kvriBGRToCbYCr422_709HDTV_8u_AC4C2R, 4, 2),
         "BGRToCbYCr422_8u_AC4C2R", packed(kvriBGRToCbYCr422_8u_AC4C2R, 4, 2)},
        {"BGRToCbYCr422_709HDTV_8u_C3C2R", kC3, kC2, packed(kvriBGRToCbYCr422_709HDTV_8u_C3C2R, 3, 2),
         "BGRToYCbCr422_8u_C3C2R", packed(kvriBGRToYCbCr422_8u_C3C2R, 3, 2)},
        {"BGRToYCbCr420_709HDTV_8u_AC4P3R", kC4, k420, to_planar(kvriBGRToYCbCr420_709HDTV_8u_AC4P3R, 4),
         "BGRToYCbCr420_8u_AC4P3R", to_planar(kvriBGRToYCbCr420_8u_AC4P3R, 4)},
        {"CbYCr422ToBGR_709HDTV_8u_C2C3R", kC2, kC3, packed(kvriCbYCr422ToBGR_709HDTV_8u_C2C3R, 2, 3),
         "CbYCr422ToRGB_8u_C2C3R", packed(kvriCbYCr422ToRGB_8u_C2C3R, 2, 3)},
        {"CbYCr422ToBGR_709HDTV_8u_C2C4R", kC2, kC4, packed_a(kvriCbYCr422ToBGR_709HDTV_8u_C2C4R, 2, 4),
         "CbYCr422ToBGR_8u_C2C4R", packed_a(kvriCbYCr422ToBGR_8u_C2C4R, 2, 4)},
        {"YCbCr420ToBGR_709HDTV_8u_P3C4R", k420, kC4, from420_a(kvriYCbCr420ToBGR_709HDTV_8u_P3C4R),
         "YCbCr420ToBGR_8u_P3C4R", from420_a(kvriYCbCr420ToBGR_8u_P3C4R)},
        {"YUV422v210ToBGR_709HDTV_32u16u_C3", kV210, kU16, v210(kvriYUV422v210ToBGR_709HDTV_32u16u_C3), nullptr, {}},
        {"YUV422v210ToRGB_709HDTV_32u16u_C3", kV210, kU16, v210(kvriYUV422v210ToRGB_709HDTV_32u16u_C3), nullptr, {}},
        {"YUV422v210ToGray_709HDTV_32u16u_C3C1",
         kV210,
         kU16,
         v210(kvriYUV422v210ToGray_709HDTV_32u16u_C3C1),
         nullptr,
         {}},
    };
    std::vector<kvb::Entry> entries;
    std::vector<kvb::Peer> peers;
    for (const Row& e : table) {
        // Table names omit the prefix, and it is added once here. The same string names the entry
        // and keys its peer, so the two cannot drift apart; the libyuv peers below have to spell
        // the full name themselves.
        const std::string name = std::string("kvri") + e.name;
        entries.push_back({name, e.srcBytes, e.dstBytes, e.ours});
        if (e.bt601)
            peers.push_back({name, {std::string("kvri") + e.bt601, e.srcBytes, e.dstBytes, e.counterpart}});
    }
#ifdef KVRCC_HAVE_LIBYUV
    // The peer's BT.709 studio-range inverses on the same frames.
    peers.push_back({"kvriYCbCr420ToBGR_709CSC_8u_P3C3R",
                     {"libyuv H420ToRGB24", k420, kC3, [](uint8_t* s, uint8_t* d) {
                          // In libyuv's naming, H420 is 4:2:0 with BT.709 limited-range
                          // coefficients, and RGB24 is stored as B, G, R in memory, which matches
                          // the BGR destination. The plane offsets are those of from420().
                          libyuv::H420ToRGB24(s, kW, s + kFrame, kW / 2, s + kFrame * 5 / 4, kW / 2, d, 3 * kW, kW,
                                              kH);
                      }}});
    peers.push_back({"kvriYCbCrToBGR_709CSC_8u_P3C4R",
                     {"libyuv H444ToARGB", k444, kC4, [](uint8_t* s, uint8_t* d) {
                          // libyuv's ARGB is a little-endian word, so its bytes lie in memory as
                          // B, G, R, A, the same channel order as a four-channel BGR destination.
                          // All three source planes have the full step.
                          libyuv::H444ToARGB(s, kW, s + kFrame, kW, s + 2 * kFrame, kW, d, 4 * kW, kW, kH);
                      }}});
#endif
    return kvb::register_entries("bt709", entries, peers);
}();

}  // namespace
