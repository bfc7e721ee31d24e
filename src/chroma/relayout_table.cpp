// The byte-moving chroma conversions: one table row per export (its size rules,
// its driver and the chroma order flag it passes), and the implementations,
// which test the arguments of their signature shape, reduce the size and run the
// row's driver.
#include "chroma/relayout_drivers.h"

namespace kvr::cc {
namespace {

enum class Test : u8 {
    Standard,       // pointers (plane arrays and planes), then the size
    DstStepsFirst,  // also the destination step array among the pointers (it picks the driver)
    PlanesLate,     // pointers and plane arrays, size >= 1, the planes, then the table size
};

struct Entry {
    const char* name;
    Rules rules;
    Driver drive;
    int order;
    bool warnOddWidth;  // WarningOddSize when the caller's width is odd
    Test test;
};

constexpr Entry row(const char* n, Rules r, Driver d, int order = 0, bool warn = false, Test t = Test::Standard) {
    return {n, r, d, order, warn, t};
}

using S = Sampling;
constexpr auto Semi = COut::Semi;
constexpr auto Planar = COut::Planar;
constexpr auto InSemi = CIn::Semi;
constexpr auto InPlanar = CIn::Planar;

// 4:2:2 packed -> 4:2:2 planar. The aligned driver (source rows and luma rows
// 16-byte aligned, the width a multiple of 16) loads with aligned loads and needs
// no pixel-pair remainder; both write the same bytes.
template <C2Order O>
void drv_422_c2p3_aligned(const Src& s, const Dst& d, ImageSize r, int) {
    split_rows<O, Planar, S::S422, false, true>(s, d, r.width, r.height);
}
template <C2Order O>
void drv_422_c2p3_choose(const Src& s, const Dst& d, ImageSize r, int order) {
    const bool al = all_aligned16({s.p[0], d.p[0]}, {s.s[0], d.s[0]}) && (r.width & 15) == 0;
    (al ? drv_422_c2p3_aligned<O> : drv_split<O, Planar, S::S422>)(s, d, r, order);
}

enum Id : int {
    CbYCr422ToYCbCr420_C2P2R, CbYCr422ToYCbCr420_C2P3R, CbYCr422ToYCrCb420_C2P3R, YCbCr422ToYCbCr420_C2P2R,
    YCbCr422ToYCrCb420_C2P2R, YCbCr422ToYCbCr420_C2P3R, YCrCb422ToYCbCr420_C2P3R, YCbCr422ToYCrCb420_C2P3R,
    YCbCr422ToYCbCr420_P3P2R, YCbCr422ToYCbCr420_P3R, YCbCr420ToCbYCr422_P2C2R, YCbCr420ToYCbCr422_P2C2R,
    YCrCb420ToCbYCr422_P3C2R, YCrCb420ToYCbCr422_P3C2R, YCbCr420ToYCbCr422_P2P3R, YCbCr420ToYCbCr422_P3R,
    YCrCb420ToYCbCr422_P3R,
    YCbCr411ToYCbCr420_P2P3R, YCbCr411ToYCrCb420_P2P3R, YCbCr411ToYCbCr420_P3P2R, YCbCr411ToYCbCr420_P3R,
    YCbCr420ToYCbCr411_P2P3R, YCbCr420ToYCbCr411_P3P2R, YCrCb420ToYCbCr411_P3P2R, YCbCr411ToYCbCr422_P2C2R,
    YCbCr411ToYCbCr422_P2P3R, YCbCr411ToYCbCr422_P3C2R, YCbCr411ToYCrCb422_P3C2R, YCbCr411ToYCbCr422_P3R,
    YCbCr411ToYCrCb422_P3R, CbYCr422ToYCbCr411_C2P3R, YCbCr422ToYCbCr411_C2P2R, YCbCr422ToYCbCr411_C2P3R,
    YCrCb422ToYCbCr411_C2P3R, YCbCr422ToYCbCr411_P3P2R, YCbCr422ToYCbCr411_P3R,
    CbYCr422ToYCbCr422_C2R, YCbCr422ToCbYCr422_C2R, YCbCr422ToYCrCb422_C2R, CbYCr422ToYCbCr422_C2P3R,
    YCbCr422_C2P3R, YCrCb422ToYCbCr422_C2P3R, YCbCr422_P3C2R, YCbCr422ToCbYCr422_P3C2R, YCbCr422ToYCrCb422_P3C2R,
    YCbCr411_P2P3R, YCbCr411_P3P2R, YCbCr420_P2P3R, YCbCr420_P3P2R, YCbCr420ToYCrCb420_P2P3R,
    YCrCb420ToYCbCr420_P3P2R, YCbCr422ToGray_C2C1R,
    kCount
};

// Drivers shared by two rows, choosing by the order flag.
constexpr Driver k422ToP3From422 =
    by_order<drv_split<kYCbCr422, Planar, S::S420>, drv_split<kYCrCb422, Planar, S::S420>>;
constexpr Driver k420PTo422P = by_order<drv_planar<rows_420p_to_422p>, swap_src<drv_planar<rows_420p_to_422p>>>;
constexpr Driver k411SpTo420P = by_order<drv_planar<rows_411sp_to_420p>, swap_dst<drv_planar<rows_411sp_to_420p>>>;
constexpr Driver k420PTo411Sp = by_order<swap_src<drv_planar<rows_420p_to_411sp>>, drv_planar<rows_420p_to_411sp>>;
constexpr Driver k411PToC2 =
    by_order<drv_merge<kYCbCr422, InPlanar, S::S411, Nt::Own>, drv_merge<kYCrCb422, InPlanar, S::S411, Nt::Own>>;
constexpr Driver k411PTo422P = by_order<drv_planar<rows_411p_to_422p>, swap_dst<drv_planar<rows_411p_to_422p>>>;
constexpr Driver k422ToP3From411 =
    by_order<drv_split<kYCbCr422, Planar, S::S411>, drv_split<kYCrCb422, Planar, S::S411>>;
constexpr Driver k422C2P3 = by_order<drv_422_c2p3_choose<kYCbCr422>, drv_422_c2p3_choose<kYCrCb422>>;

constexpr Entry kTable[kCount] = {
    // 4:2:2 <-> 4:2:0
    row("CbYCr422ToYCbCr420_8u_C2P2R", k420, drv_split<kCbYCr422, Semi, S::S420>),
    row("CbYCr422ToYCbCr420_8u_C2P3R", k420, drv_split<kCbYCr422, Planar, S::S420>),
    row("CbYCr422ToYCrCb420_8u_C2P3R", k420, swap_dst<drv_split<kCbYCr422, Planar, S::S420>>),
    row("YCbCr422ToYCbCr420_8u_C2P2R", k420, drv_split<kYCbCr422, Semi, S::S420>),
    // Cr, Cb pairs: the source read as Y0, Cr, Y1, Cb puts Cr first.
    row("YCbCr422ToYCrCb420_8u_C2P2R", k420, drv_split<kYCrCb422, Semi, S::S420>),
    row("YCbCr422ToYCbCr420_8u_C2P3R", k420, k422ToP3From422, 0),
    row("YCrCb422ToYCbCr420_8u_C2P3R", k420, k422ToP3From422, 1),
    row("YCbCr422ToYCrCb420_8u_C2P3R", k420, swap_dst<drv_split<kYCbCr422, Planar, S::S420>>),
    row("YCbCr422ToYCbCr420_8u_P3P2R", k420, drv_planar<rows_422p_to_420sp>),
    row("YCbCr422ToYCbCr420_8u_P3R", k420, drv_planar<rows_422p_to_420p, kNtPixelsSmall>),
    row("YCbCr420ToCbYCr422_8u_P2C2R", k420, drv_merge<kCbYCr422, InSemi, S::S420>),
    row("YCbCr420ToYCbCr422_8u_P2C2R", k420, drv_merge<kYCbCr422, InSemi, S::S420>),
    row("YCrCb420ToCbYCr422_8u_P3C2R", k420, swap_src<drv_merge<kCbYCr422, InPlanar, S::S420, Nt::Own>>),
    row("YCrCb420ToYCbCr422_8u_P3C2R", k420, swap_src<drv_merge<kYCbCr422, InPlanar, S::S420>>),
    row("YCbCr420ToYCbCr422_8u_P2P3R", k420, drv_planar<rows_420sp_to_422p>),
    row("YCbCr420ToYCbCr422_8u_P3R", k420, k420PTo422P, 0),
    row("YCrCb420ToYCbCr422_8u_P3R", k420, k420PTo422P, 1),
    // 4:1:1
    row("YCbCr411ToYCbCr420_8u_P2P3R", k411With420, k411SpTo420P, 0),
    row("YCbCr411ToYCrCb420_8u_P2P3R", k411With420, k411SpTo420P, 1),
    row("YCbCr411ToYCbCr420_8u_P3P2R", k411With420, drv_planar<rows_411p_to_420sp, kNtPixelsSmall>),
    row("YCbCr411ToYCbCr420_8u_P3R", k411With420, drv_planar<rows_411p_to_420p>),
    row("YCbCr420ToYCbCr411_8u_P2P3R", k411With420, drv_planar<rows_420sp_to_411p>),
    row("YCbCr420ToYCbCr411_8u_P3P2R", k411With420, k420PTo411Sp, 1),
    row("YCrCb420ToYCbCr411_8u_P3P2R", k411With420, k420PTo411Sp, 0),
    row("YCbCr411ToYCbCr422_8u_P2C2R", k411, drv_merge<kYCbCr422, InSemi, S::S411, Nt::Own>),
    row("YCbCr411ToYCbCr422_8u_P2P3R", k411, drv_planar<rows_411sp_to_422p, kNtPixelsSmall>),
    row("YCbCr411ToYCbCr422_8u_P3C2R", k411, k411PToC2, 0),
    row("YCbCr411ToYCrCb422_8u_P3C2R", k411, k411PToC2, 1),
    row("YCbCr411ToYCbCr422_8u_P3R", k411, k411PTo422P, 0),
    row("YCbCr411ToYCrCb422_8u_P3R", k411, k411PTo422P, 1),
    row("CbYCr422ToYCbCr411_8u_C2P3R", k411, drv_split<kCbYCr422, Planar, S::S411>),
    row("YCbCr422ToYCbCr411_8u_C2P2R", k411, drv_split<kYCbCr422, Semi, S::S411, Nt::OwnBytes>),
    row("YCbCr422ToYCbCr411_8u_C2P3R", k411H1, k422ToP3From411, 0),
    row("YCrCb422ToYCbCr411_8u_C2P3R", k411, k422ToP3From411, 1),
    row("YCbCr422ToYCbCr411_8u_P3P2R", k411, drv_planar<rows_422p_to_411sp>),
    row("YCbCr422ToYCbCr411_8u_P3R", k411, drv_planar<rows_422p_to_411p, kNtPixelsLarge>),
    // Same sampling
    row("CbYCr422ToYCbCr422_8u_C2R", k422, drv_reorder<kCbYCr422, kYCbCr422>),
    row("YCbCr422ToCbYCr422_8u_C2R", k422, drv_reorder<kYCbCr422, kCbYCr422, Nt::Own>),
    row("YCbCr422ToYCrCb422_8u_C2R", k422Any, drv_reorder<kYCbCr422, kYCrCb422, Nt::Own>),
    row("CbYCr422ToYCbCr422_8u_C2P3R", k422, drv_split<kCbYCr422, Planar, S::S422>),
    row("YCbCr422_8u_C2P3R", k422, k422C2P3, 0, false, Test::DstStepsFirst),
    row("YCrCb422ToYCbCr422_8u_C2P3R", k422, k422C2P3, 1, false, Test::DstStepsFirst),
    row("YCbCr422_8u_P3C2R", k422, drv_merge<kYCbCr422, InPlanar, S::S422>),
    row("YCbCr422ToCbYCr422_8u_P3C2R", k422, drv_merge<kCbYCr422, InPlanar, S::S422>, 0, true),
    row("YCbCr422ToYCrCb422_8u_P3C2R", k422Any, drv_merge<kYCrCb422, InPlanar, S::S422, Nt::Own>),
    row("YCbCr411_8u_P2P3R", k411, drv_planar<rows_411sp_to_411p>),
    row("YCbCr411_8u_P3P2R", k411, drv_planar<rows_411p_to_411sp, kNtPixelsSmall>),
    row("YCbCr420_8u_P2P3R", k420, drv_planar<rows_420sp_to_420p>),
    row("YCbCr420_8u_P3P2R", k420, drv_planar<rows_420p_to_420sp>),
    // Planes Y, Cb, Cr in spite of the name.
    row("YCbCr420ToYCrCb420_8u_P2P3R", k420, drv_planar<rows_420sp_to_420p>, 0, false, Test::PlanesLate),
    row("YCrCb420ToYCbCr420_8u_P3P2R", k420, swap_src<drv_planar<rows_420p_to_420sp>>),
    row("YCbCr422ToGray_8u_C2C1R", kGray, drv_gray),
};

// Argument tests of one row, the size reduction and the conversion. nullPtr: a
// pointer or plane of the signature is null; planesNull: the planes of the
// destination array (tested late by Test::PlanesLate, else included in nullPtr);
// steps: the step arrays of the signature, tested after the table's checks.
template <Id I, class Sides>
Status run(bool nullPtr, bool planesNull, std::initializer_list<const int*> steps, ImageSize roi, Sides sides) {
    constexpr const Entry& e = kTable[I];
    if constexpr (e.test == Test::DstStepsFirst) {
        if (nullPtr || !std::data(steps)[std::size(steps) - 1]) return StatusNullPointer;
    } else if constexpr (e.test == Test::PlanesLate) {
        if (nullPtr) return StatusNullPointer;
        if (size_below(roi, 1, 1)) return StatusSizeError;
        if (planesNull) return StatusNullPointer;
    } else {
        if (nullPtr || planesNull) return StatusNullPointer;
    }
    if (const Status st = check_size(e.rules, roi)) return st;
    for (const int* s : steps)
        if (!s) return StatusNullPointer;
    const auto [src, dst] = sides();
    e.drive(src, dst, reduce(e.rules, roi), e.order);
    return e.warnOddWidth && (roi.width & 1) ? WarningOddSize : StatusOk;
}

// One implementation template per signature shape.
template <Id I>
Status c2_p2(const u8* src, int ss, u8* y, int ys, u8* c, int cs, ImageSize roi) {
    return run<I>(any_null(src, y, c), false, {}, roi,
                  [&] { return std::pair{packed_side(src, ss), semi_side(y, ys, c, cs)}; });
}
template <Id I>
Status c2_p3(const u8* src, int ss, u8* const* dst, const int* ds, ImageSize roi) {
    return run<I>(any_null(src) || p3_null(dst), false, {ds}, roi,
                  [&] { return std::pair{packed_side(src, ss), planar_side(dst, ds)}; });
}
template <Id I>
Status p3_p2(const u8* const* src, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize roi) {
    return run<I>(p3_null(src) || any_null(y, c), false, {ss}, roi,
                  [&] { return std::pair{planar_side(src, ss), semi_side(y, ys, c, cs)}; });
}
template <Id I>
Status p3_p3(const u8* const* src, const int* ss, u8* const* dst, const int* ds, ImageSize roi) {
    return run<I>(p3_null(src) || p3_null(dst), false, {ss, ds}, roi,
                  [&] { return std::pair{planar_side(src, ss), planar_side(dst, ds)}; });
}
template <Id I>
Status p2_c2(const u8* y, int ys, const u8* c, int cs, u8* dst, int ds, ImageSize roi) {
    return run<I>(any_null(y, c, dst), false, {}, roi,
                  [&] { return std::pair{semi_side(y, ys, c, cs), packed_side(dst, ds)}; });
}
template <Id I>
Status p3_c2(const u8* const* src, const int* ss, u8* dst, int ds, ImageSize roi) {
    return run<I>(p3_null(src) || any_null(dst), false, {ss}, roi,
                  [&] { return std::pair{planar_side(src, ss), packed_side(dst, ds)}; });
}
template <Id I>
Status p2_p3(const u8* y, int ys, const u8* c, int cs, u8* const* dst, const int* ds, ImageSize roi) {
    return run<I>(any_null(y, c, dst), dst != nullptr && any_plane_null<3>(dst), {ds}, roi,
                  [&] { return std::pair{semi_side(y, ys, c, cs), planar_side(dst, ds)}; });
}
template <Id I>
Status c2_c2(const u8* src, int ss, u8* dst, int ds, ImageSize roi) {
    return run<I>(any_null(src, dst), false, {}, roi, [&] { return std::pair{packed_side(src, ss), packed_side(dst, ds)}; });
}

}  // namespace
}  // namespace kvr::cc

using namespace kvr::cc;
using u8 = kvr::u8;
using P3s = const u8* const*;
using P3d = u8* const*;

// One line per export.
// clang-format off
// 4:2:2 <-> 4:2:0
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr420_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<CbYCr422ToYCbCr420_C2P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<CbYCr422ToYCbCr420_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCrCb420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<CbYCr422ToYCrCb420_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<YCbCr422ToYCbCr420_C2P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb420_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<YCbCr422ToYCrCb420_C2P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<YCbCr422ToYCbCr420_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb422ToYCbCr420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<YCrCb422ToYCbCr420_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<YCbCr422ToYCrCb420_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCbCr422ToYCbCr420_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<YCbCr422ToYCbCr420_P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToCbYCr422_8u_P2C2R(const u8* y, int ys, const u8* c, int cs, u8* d, int ds, ImageSize r) { return p2_c2<YCbCr420ToCbYCr422_P2C2R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_8u_P2C2R(const u8* y, int ys, const u8* c, int cs, u8* d, int ds, ImageSize r) { return p2_c2<YCbCr420ToYCbCr422_P2C2R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToCbYCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<YCrCb420ToCbYCr422_P3C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<YCrCb420ToYCbCr422_P3C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr420ToYCbCr422_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<YCbCr420ToYCbCr422_P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<YCrCb420ToYCbCr422_P3R>(s, ss, d, ds, r); }
// 4:1:1
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr411ToYCbCr420_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCrCb420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr411ToYCrCb420_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCbCr411ToYCbCr420_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr420_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<YCbCr411ToYCbCr420_P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr411_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr420ToYCbCr411_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCbCr420ToYCbCr411_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCrCb420ToYCbCr411_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P2C2R(const u8* y, int ys, const u8* c, int cs, u8* d, int ds, ImageSize r) { return p2_c2<YCbCr411ToYCbCr422_P2C2R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr411ToYCbCr422_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<YCbCr411ToYCbCr422_P3C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCrCb422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<YCbCr411ToYCrCb422_P3C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<YCbCr411ToYCbCr422_P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCrCb422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<YCbCr411ToYCrCb422_P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr411_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<CbYCr422ToYCbCr411_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<YCbCr422ToYCbCr411_C2P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<YCbCr422ToYCbCr411_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb422ToYCbCr411_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<YCrCb422ToYCbCr411_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCbCr422ToYCbCr411_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<YCbCr422ToYCbCr411_P3R>(s, ss, d, ds, r); }
// Same sampling, other layout; luma extraction
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr422_8u_C2R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<CbYCr422ToYCbCr422_C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToCbYCr422_8u_C2R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<YCbCr422ToCbYCr422_C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb422_8u_C2R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<YCbCr422ToYCrCb422_C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr422_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<CbYCr422ToYCbCr422_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<YCbCr422_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb422ToYCbCr422_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<YCrCb422ToYCbCr422_C2P3R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<YCbCr422_P3C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToCbYCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<YCbCr422ToCbYCr422_P3C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<YCbCr422ToYCrCb422_P3C2R>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr411_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCbCr411_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr420_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCbCr420_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCrCb420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<YCbCr420ToYCrCb420_P2P3R>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<YCrCb420ToYCbCr420_P3P2R>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToGray_8u_C2C1R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<YCbCr422ToGray_C2C1R>(s, ss, d, ds, r); }
// clang-format on
