// The byte-moving chroma conversions: one entry per export (its size rules, its
// driver and the chroma order flag it passes) given in place to the template of
// its signature shape, which tests the arguments, reduces the size and runs the
// entry's driver.
#include "chroma/relayout_drivers.h"

namespace kvr::cc {
namespace {

enum class Test : u8 {
    Standard,       // pointers (plane arrays and planes), then the size
    DstStepsFirst,  // also the destination step array among the pointers (it picks the driver)
    PlanesLate,     // pointers and plane arrays, size >= 1, the planes, then the table size
};

// What one export does: its size rules, its driver and the chroma order flag it
// passes. An export's implementation names its entry in place, so the name is
// written once (the entry is a template argument).
template <Rules R, Driver D, int Order = 0, bool WarnOddWidth = false, Test T = Test::Standard>
struct Entry {
    static constexpr Rules rules = R;
    static constexpr Driver drive = D;
    static constexpr int order = Order;
    static constexpr bool warnOddWidth = WarnOddWidth;  // WarningOddSize when the caller's width is odd
    static constexpr Test test = T;
};
template <Rules R, Driver D, int Order = 0, bool WarnOddWidth = false, Test T = Test::Standard>
using row = Entry<R, D, Order, WarnOddWidth, T>;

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

// Argument tests of one entry on the frame's check rules, the size reduction and
// the conversion. ptrs: the images, plane arrays and (for Test::DstStepsFirst, as
// the last one) the destination step array; lists: the planes of the plane
// arrays; steps: the step arrays, tested after the size.
using Ptrs = std::initializer_list<const void*>;
using Lists = std::initializer_list<PlaneList>;

template <class E, class Sides>
Status run(ImageSize roi, Ptrs ptrs, Lists lists, Ptrs steps, Sides sides) {
    constexpr CheckRule rule{E::rules.minW, E::rules.minH, PlanesAt::WithPointers};
    if constexpr (E::test == Test::PlanesLate) {
        // Any size of at least 1 x 1 before the planes; the entry's minimum after them.
        if (Status st = check(kPtrsSizePlanes, roi, ptrs, lists)) return st;
        if (Status st = check(rule, roi, {}, {}, steps)) return st;
    } else {
        if (Status st = check(rule, roi, ptrs, lists, steps)) return st;
    }
    const auto [src, dst] = sides();
    E::drive(src, dst, reduce(E::rules, roi), E::order);
    return E::warnOddWidth && (roi.width & 1) ? WarningOddSize : StatusOk;
}

// One implementation template per signature shape.
template <class E>
Status c2_p2(const u8* src, int ss, u8* y, int ys, u8* c, int cs, ImageSize roi) {
    return run<E>(roi, {src, y, c}, {}, {}, [&] { return std::pair{packed_side(src, ss), semi_side(y, ys, c, cs)}; });
}
template <class E>
Status c2_p3(const u8* src, int ss, u8* const* dst, const int* ds, ImageSize roi) {
    auto sides = [&] { return std::pair{packed_side(src, ss), planar_side(dst, ds)}; };
    if constexpr (E::test == Test::DstStepsFirst) return run<E>(roi, {src, dst, ds}, {planes(dst, 3)}, {}, sides);
    else return run<E>(roi, {src, dst}, {planes(dst, 3)}, {ds}, sides);
}
template <class E>
Status p3_p2(const u8* const* src, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize roi) {
    return run<E>(roi, {src, y, c}, {planes(src, 3)}, {ss},
                  [&] { return std::pair{planar_side(src, ss), semi_side(y, ys, c, cs)}; });
}
template <class E>
Status p3_p3(const u8* const* src, const int* ss, u8* const* dst, const int* ds, ImageSize roi) {
    return run<E>(roi, {src, dst}, {planes(src, 3), planes(dst, 3)}, {ss, ds},
                  [&] { return std::pair{planar_side(src, ss), planar_side(dst, ds)}; });
}
template <class E>
Status p2_c2(const u8* y, int ys, const u8* c, int cs, u8* dst, int ds, ImageSize roi) {
    return run<E>(roi, {y, c, dst}, {}, {}, [&] { return std::pair{semi_side(y, ys, c, cs), packed_side(dst, ds)}; });
}
template <class E>
Status p3_c2(const u8* const* src, const int* ss, u8* dst, int ds, ImageSize roi) {
    return run<E>(roi, {src, dst}, {planes(src, 3)}, {ss},
                  [&] { return std::pair{planar_side(src, ss), packed_side(dst, ds)}; });
}
template <class E>
Status p2_p3(const u8* y, int ys, const u8* c, int cs, u8* const* dst, const int* ds, ImageSize roi) {
    return run<E>(roi, {y, c, dst}, {planes(dst, 3)}, {ds},
                  [&] { return std::pair{semi_side(y, ys, c, cs), planar_side(dst, ds)}; });
}
template <class E>
Status c2_c2(const u8* src, int ss, u8* dst, int ds, ImageSize roi) {
    return run<E>(roi, {src, dst}, {}, {}, [&] { return std::pair{packed_side(src, ss), packed_side(dst, ds)}; });
}

}  // namespace
}  // namespace kvr::cc

using namespace kvr;
using namespace kvr::cc;
using u8 = kvr::u8;
using P3s = const u8* const*;
using P3d = u8* const*;

// One line per export, its entry in place.
// clang-format off
// 4:2:2 <-> 4:2:0
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr420_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<row<k420, drv_split<kCbYCr422, Semi, S::S420>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k420, drv_split<kCbYCr422, Planar, S::S420>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCrCb420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k420, swap_dst<drv_split<kCbYCr422, Planar, S::S420>>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<row<k420, drv_split<kYCbCr422, Semi, S::S420>>>(s, ss, y, ys, c, cs, r); }
// Cr, Cb pairs: the source read as Y0, Cr, Y1, Cb puts Cr first.
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb420_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<row<k420, drv_split<kYCrCb422, Semi, S::S420>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k420, k422ToP3From422, 0>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb422ToYCbCr420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k420, k422ToP3From422, 1>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb420_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k420, swap_dst<drv_split<kYCbCr422, Planar, S::S420>>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k420, drv_planar<rows_422p_to_420sp>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr420_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<row<k420, drv_planar<rows_422p_to_420p, Nt::Own, S::S420>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToCbYCr422_8u_P2C2R(const u8* y, int ys, const u8* c, int cs, u8* d, int ds, ImageSize r) { return p2_c2<row<k420, drv_merge<kCbYCr422, InSemi, S::S420>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_8u_P2C2R(const u8* y, int ys, const u8* c, int cs, u8* d, int ds, ImageSize r) { return p2_c2<row<k420, drv_merge<kYCbCr422, InSemi, S::S420>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToCbYCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<row<k420, swap_src<drv_merge<kCbYCr422, InPlanar, S::S420, Nt::Own>>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<row<k420, swap_src<drv_merge<kYCbCr422, InPlanar, S::S420>>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k420, drv_planar<rows_420sp_to_422p>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<row<k420, k420PTo422P, 0>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<row<k420, k420PTo422P, 1>>(s, ss, d, ds, r); }
// 4:1:1
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k411With420, k411SpTo420P, 0>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCrCb420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k411With420, k411SpTo420P, 1>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k411With420, drv_planar<rows_411p_to_420sp, Nt::Own, S::S420>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr420_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<row<k411With420, drv_planar<rows_411p_to_420p>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr411_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k411With420, drv_planar<rows_420sp_to_411p>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k411With420, k420PTo411Sp, 1>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k411With420, k420PTo411Sp, 0>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P2C2R(const u8* y, int ys, const u8* c, int cs, u8* d, int ds, ImageSize r) { return p2_c2<row<k411, drv_merge<kYCbCr422, InSemi, S::S411, Nt::Own>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k411, drv_planar<rows_411sp_to_422p, Nt::Own, S::S422>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<row<k411, k411PToC2, 0>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCrCb422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<row<k411, k411PToC2, 1>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCbCr422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<row<k411, k411PTo422P, 0>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411ToYCrCb422_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<row<k411, k411PTo422P, 1>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr411_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k411, drv_split<kCbYCr422, Planar, S::S411>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_C2P2R(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return c2_p2<row<k411, drv_split<kYCbCr422, Semi, S::S411, Nt::Own>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k411H1, k422ToP3From411, 0>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb422ToYCbCr411_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k411, k422ToP3From411, 1>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k411, drv_planar<rows_422p_to_411sp>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCbCr411_8u_P3R(P3s s, const int* ss, P3d d, const int* ds, ImageSize r) { return p3_p3<row<k411, drv_planar<rows_422p_to_411p, Nt::Own, S::S411>>>(s, ss, d, ds, r); }
// Same sampling, other layout; luma extraction
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr422_8u_C2R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<row<k422, drv_reorder<kCbYCr422, kYCbCr422>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToCbYCr422_8u_C2R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<row<k422, drv_reorder<kYCbCr422, kCbYCr422, Nt::Own>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb422_8u_C2R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<row<k422Any, drv_reorder<kYCbCr422, kYCrCb422, Nt::Own>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriCbYCr422ToYCbCr422_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k422, drv_split<kCbYCr422, Planar, S::S422>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k422, k422C2P3, 0, false, Test::DstStepsFirst>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb422ToYCbCr422_8u_C2P3R(const u8* s, int ss, P3d d, const int* ds, ImageSize r) { return c2_p3<row<k422, k422C2P3, 1, false, Test::DstStepsFirst>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<row<k422, drv_merge<kYCbCr422, InPlanar, S::S422>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToCbYCr422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<row<k422, drv_merge<kCbYCr422, InPlanar, S::S422>, 0, true>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr422ToYCrCb422_8u_P3C2R(P3s s, const int* ss, u8* d, int ds, ImageSize r) { return p3_c2<row<k422Any, drv_merge<kYCrCb422, InPlanar, S::S422, Nt::Own>>>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k411, drv_planar<rows_411sp_to_411p>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr411_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k411, drv_planar<rows_411p_to_411sp, Nt::Own, S::S411>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k420, drv_planar<rows_420sp_to_420p>>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k420, drv_planar<rows_420p_to_420sp>>>(s, ss, y, ys, c, cs, r); }
// Planes Y, Cb, Cr in spite of the name.
KVR_IMPL Status q4_kvriYCbCr420ToYCrCb420_8u_P2P3R(const u8* y, int ys, const u8* c, int cs, P3d d, const int* ds, ImageSize r) { return p2_p3<row<k420, drv_planar<rows_420sp_to_420p>, 0, false, Test::PlanesLate>>(y, ys, c, cs, d, ds, r); }
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr420_8u_P3P2R(P3s s, const int* ss, u8* y, int ys, u8* c, int cs, ImageSize r) { return p3_p2<row<k420, swap_src<drv_planar<rows_420p_to_420sp>>>>(s, ss, y, ys, c, cs, r); }
KVR_IMPL Status q4_kvriYCbCr422ToGray_8u_C2C1R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return c2_c2<row<kGray, drv_gray>>(s, ss, d, ds, r); }
// clang-format on
