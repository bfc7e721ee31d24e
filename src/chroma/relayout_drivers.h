// Row drivers of the byte-moving chroma conversions: each walks the rows of the
// reduced region and hands them to the row kernels. A driver takes the two
// normalised sides, the reduced size and the chroma order flag of its table row.
//
// Loop counters are signed and rows are addressed with 64-bit offsets, so a
// height of 0 or less runs no row.
#pragma once

#include "chroma/relayout_kernels.h"

namespace kvr::cc {

using Driver = void (*)(const Src&, const Dst&, ImageSize, int order);

// The same driver with the chroma planes of one side exchanged (Y, Cr, Cb sides).
template <Driver D>
void swap_src(const Src& s, const Dst& d, ImageSize r, int order) {
    D(swap_chroma(s), d, r, order);
}
template <Driver D>
void swap_dst(const Src& s, const Dst& d, ImageSize r, int order) {
    D(s, swap_chroma(d), r, order);
}
// One driver for two exports: order 0 runs A, order 1 runs B.
template <Driver A, Driver B>
void by_order(const Src& s, const Dst& d, ImageSize r, int order) {
    (order ? B : A)(s, d, r, order);
}

// Non-temporal policy of a driver: never, or its own stores when the destination
// is aligned and the call writes past the cache.
enum class Nt { None, Own };

// ---------------------------------------------------------------------------
// Packed 4:2:2 source -> semi-planar (COut::Semi, chroma in dst plane 1) or
// planar (COut::Planar, Cb in plane 1, Cr in plane 2) destination of sampling S.

template <C2Order O, COut C, Sampling S, bool NT, bool A = false>
void split_rows(const Src& s, const Dst& d, int W, int H) {
    auto c1 = [&](ptrdiff_t k) { return C == COut::Planar ? d.row(2, k) : nullptr; };
    if constexpr (S == Sampling::S420) {
        drive(
            H / 2,
            [](const u8* s0, const u8* s1, u8* y0, u8* y1, u8* cb, u8* cr, int w) {
                split_row<O, C, 1, NT>(s0, y0, cb, cr, w);
                luma_row<O>(s1, y1, w);
            },
            W, s.pairs_of(0), d.pairs_of(0), d.rows_of(1), each(c1));
    } else {
        constexpr int dec = S == Sampling::S411 ? 2 : 1;
        drive(H, split_row<O, C, dec, NT, A>, W, s.rows_of(0), d.rows_of(0), d.rows_of(1), each(c1));
    }
}

template <C2Order O, COut C, Sampling S, Nt N = Nt::None>
void drv_split(const Src& s, const Dst& d, ImageSize r, int) {
    const int W = r.width, H = r.height;
    if constexpr (N == Nt::Own) {
        // Both destination planes aligned.
        if (aligned16(d.p[1]) && aligned16(d.s[1]) && nt_own(d.p[0], d.s[0], image_bytes(S, W, H))) {
            split_rows<O, C, S, true>(s, d, W, H);
            _mm_sfence();
            return;
        }
    }
    split_rows<O, C, S, false>(s, d, W, H);
}

// ---------------------------------------------------------------------------
// Semi-planar (CIn::Semi) or planar (CIn::Planar, Cb plane 1, Cr plane 2) source
// of sampling S -> packed 4:2:2 destination of order O.

template <C2Order O, CIn C, Sampling S, bool NT>
void merge_rows(const Src& s, const Dst& d, int W, int H) {
    constexpr int dup = S == Sampling::S411 ? 2 : 1;
    auto chroma = [&](int plane) {
        return each([&s, plane](ptrdiff_t y) -> const u8* {
            const ptrdiff_t k = S == Sampling::S420 ? y / 2 : y;
            return plane == 1 || C == CIn::Planar ? s.row(plane, k) : nullptr;
        });
    };
    drive(H, merge_row<O, C, dup, NT>, W, s.rows_of(0), chroma(1), chroma(2), d.rows_of(0));
}

template <C2Order O, CIn C, Sampling S, Nt N = Nt::None>
void drv_merge(const Src& s, const Dst& d, ImageSize r, int) {
    const int W = r.width, H = r.height;
    if constexpr (N == Nt::Own) {
        if (nt_own(d.p[0], d.s[0], 2 * s64(W) * H)) {
            merge_rows<O, C, S, true>(s, d, W, H);
            _mm_sfence();
            return;
        }
    }
    merge_rows<O, C, S, false>(s, d, W, H);
}

// ---------------------------------------------------------------------------
// Packed 4:2:2 -> packed 4:2:2 in another byte order.

template <C2Order From, C2Order To, Nt N = Nt::None>
void drv_reorder(const Src& s, const Dst& d, ImageSize r, int) {
    const int W = r.width, H = r.height;
    if constexpr (N == Nt::Own) {
        if (nt_own(d.p[0], d.s[0], 2 * s64(W) * H)) {
            drive(H, reorder_row<From, To, true>, W, s.rows_of(0), d.rows_of(0));
            _mm_sfence();
            return;
        }
    }
    drive(H, reorder_row<From, To, false>, W, s.rows_of(0), d.rows_of(0));
}

// The luma of a packed 4:2:2 image as a one-channel image: any width.
void drv_gray(const Src& s, const Dst& d, ImageSize r, int);

// ---------------------------------------------------------------------------
// Planar and semi-planar sides: luma rows by the row copy, then the chroma rows by
// Chroma(s, d, W, H). With N == Nt::Own the luma rows stream when the call, whose
// destination has sampling Out, writes past the cache.

using ChromaRows = void (*)(const Src&, const Dst&, int W, int H);

template <ChromaRows Chroma, Nt N = Nt::None, Sampling Out = Sampling::S420>
void drv_planar(const Src& s, const Dst& d, ImageSize r, int) {
    const int W = r.width, H = r.height;
    copy_rows(s.p[0], s.s[0], d.p[0], d.s[0], W, H, N == Nt::Own && streams(image_bytes(Out, W, H)));
    Chroma(s, d, W, H);
}

// Chroma row walks, one per sample mapping (planes as the Src / Dst say).
void rows_422p_to_420sp(const Src&, const Dst&, int W, int H);  // P3 4:2:2 -> P2 4:2:0
void rows_422p_to_420p(const Src&, const Dst&, int W, int H);   // P3 4:2:2 -> P3 4:2:0
void rows_420sp_to_422p(const Src&, const Dst&, int W, int H);  // P2 4:2:0 -> P3 4:2:2
void rows_420p_to_422p(const Src&, const Dst&, int W, int H);   // P3 4:2:0 -> P3 4:2:2
void rows_411sp_to_420p(const Src&, const Dst&, int W, int H);  // P2 4:1:1 -> P3 4:2:0
void rows_411p_to_420sp(const Src&, const Dst&, int W, int H);  // P3 4:1:1 -> P2 4:2:0
void rows_411p_to_420p(const Src&, const Dst&, int W, int H);   // P3 4:1:1 -> P3 4:2:0
void rows_420sp_to_411p(const Src&, const Dst&, int W, int H);  // P2 4:2:0 -> P3 4:1:1
void rows_420p_to_411sp(const Src&, const Dst&, int W, int H);  // P3 4:2:0 -> P2 4:1:1
void rows_411sp_to_422p(const Src&, const Dst&, int W, int H);  // P2 4:1:1 -> P3 4:2:2
void rows_411p_to_422p(const Src&, const Dst&, int W, int H);   // P3 4:1:1 -> P3 4:2:2
void rows_422p_to_411sp(const Src&, const Dst&, int W, int H);  // P3 4:2:2 -> P2 4:1:1
void rows_422p_to_411p(const Src&, const Dst&, int W, int H);   // P3 4:2:2 -> P3 4:1:1
void rows_411sp_to_411p(const Src&, const Dst&, int W, int H);  // P2 4:1:1 -> P3 4:1:1
void rows_411p_to_411sp(const Src&, const Dst&, int W, int H);  // P3 4:1:1 -> P2 4:1:1
void rows_420sp_to_420p(const Src&, const Dst&, int W, int H);  // P2 4:2:0 -> P3 4:2:0
void rows_420p_to_420sp(const Src&, const Dst&, int W, int H);  // P3 4:2:0 -> P2 4:2:0

}  // namespace kvr::cc
