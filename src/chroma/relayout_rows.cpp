// Chroma row walks of the planar and semi-planar conversions, and the gray
// extraction driver.
#include "chroma/relayout_drivers.h"

namespace kvr::cc {

void drv_gray(const Src& s, const Dst& d, ImageSize r, int) {
    for (ptrdiff_t y = 0; y < r.height; ++y) luma_row<kYCbCr422>(s.row(0, y), d.row(0, y), r.width);
}

// 4:2:2 -> 4:2:0: the chroma of every even row is kept.
void rows_422p_to_420sp(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t k = 0; k < H / 2; ++k) zip_row(s.row(1, 2 * k), s.row(2, 2 * k), d.row(1, k), W / 2);
}
void rows_422p_to_420p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i)
        for (ptrdiff_t k = 0; k < H / 2; ++k) q4_ownccCopy_8u_C1_R2(s.row(i, 2 * k), d.row(i, k), u32(W / 2), 0);
}

// 4:2:0 -> 4:2:2: every chroma row serves two rows.
void rows_420sp_to_422p(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t y = 0; y < H; ++y) unzip_row(s.row(1, y / 2), d.row(1, y), d.row(2, y), W / 2);
}
void rows_420p_to_422p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i)
        for (ptrdiff_t y = 0; y < H; ++y) q4_ownccCopy_8u_C1_R2(s.row(i, y / 2), d.row(i, y), u32(W / 2), 0);
}

// 4:1:1 -> 4:2:0: chroma row k takes the samples of rows 2k and 2k+1 alternately.
void rows_411sp_to_420p(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t k = 0; k < H / 2; ++k)
        transpose_pairs_rows(s.row(1, 2 * k), s.row(1, 2 * k + 1), d.row(1, k), d.row(2, k), W / 4);
}
void rows_411p_to_420sp(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t k = 0; k < H / 2; ++k)
        zip4_row(s.row(1, 2 * k), s.row(2, 2 * k), s.row(1, 2 * k + 1), s.row(2, 2 * k + 1), d.row(1, k), W / 4);
}
void rows_411p_to_420p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i)
        for (ptrdiff_t k = 0; k < H / 2; ++k) zip_row(s.row(i, 2 * k), s.row(i, 2 * k + 1), d.row(i, k), W / 4);
}

// 4:2:0 -> 4:1:1: the inverse re-pack.
void rows_420sp_to_411p(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t k = 0; k < H / 2; ++k)
        unzip4_row(s.row(1, k), d.row(1, 2 * k), d.row(2, 2 * k), d.row(1, 2 * k + 1), d.row(2, 2 * k + 1), W / 4);
}
void rows_420p_to_411sp(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t k = 0; k < H / 2; ++k)
        transpose_pairs_rows(s.row(1, k), s.row(2, k), d.row(1, 2 * k), d.row(1, 2 * k + 1), W / 4);
}

// 4:1:1 -> 4:2:2: every sample twice.
void rows_411sp_to_422p(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t y = 0; y < H; ++y) unzip_twice_row(s.row(1, y), d.row(1, y), d.row(2, y), W / 4);
}
void rows_411p_to_422p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i)
        for (ptrdiff_t y = 0; y < H; ++y) twice_row(s.row(i, y), d.row(i, y), W / 4);
}

// 4:2:2 -> 4:1:1: every second sample.
void rows_422p_to_411sp(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t y = 0; y < H; ++y) zip_even_row(s.row(1, y), s.row(2, y), d.row(1, y), W / 4);
}
void rows_422p_to_411p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i)
        for (ptrdiff_t y = 0; y < H; ++y) even_row(s.row(i, y), d.row(i, y), W / 4);
}

// Same sampling, semi-planar <-> planar.
void rows_411sp_to_411p(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t y = 0; y < H; ++y) unzip_row(s.row(1, y), d.row(1, y), d.row(2, y), W / 4);
}
void rows_411p_to_411sp(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t y = 0; y < H; ++y) zip_row(s.row(1, y), s.row(2, y), d.row(1, y), W / 4);
}
void rows_420sp_to_420p(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t k = 0; k < H / 2; ++k) unzip_row(s.row(1, k), d.row(1, k), d.row(2, k), W / 2);
}
void rows_420p_to_420sp(const Src& s, const Dst& d, int W, int H) {
    for (ptrdiff_t k = 0; k < H / 2; ++k) zip_row(s.row(1, k), s.row(2, k), d.row(1, k), W / 2);
}

}  // namespace kvr::cc
