// Chroma row walks of the planar and semi-planar conversions, and the gray
// extraction driver.
#include "chroma/relayout_drivers.h"

namespace kvr::cc {

namespace {
// One chroma plane copied row by row, rows taken and written as the planes say.
void copy_row(const u8* s, u8* d, int n) { q4_ownccCopy_8u_C1_R2(s, d, u32(n), 0); }
}  // namespace

void drv_gray(const Src& s, const Dst& d, ImageSize r, int) {
    drive(r.height, luma_row<kYCbCr422>, r.width, s.rows_of(0), d.rows_of(0));
}

// 4:2:2 -> 4:2:0: the chroma of every even row is kept.
void rows_422p_to_420sp(const Src& s, const Dst& d, int W, int H) {
    drive(H / 2, zip_row, W / 2, s.even_rows_of(1), s.even_rows_of(2), d.rows_of(1));
}
void rows_422p_to_420p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i) drive(H / 2, copy_row, W / 2, s.even_rows_of(i), d.rows_of(i));
}

// 4:2:0 -> 4:2:2: every chroma row serves two rows.
void rows_420sp_to_422p(const Src& s, const Dst& d, int W, int H) {
    drive(H, unzip_row, W / 2, s.halves_of(1), d.rows_of(1), d.rows_of(2));
}
void rows_420p_to_422p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i) drive(H, copy_row, W / 2, s.halves_of(i), d.rows_of(i));
}

// 4:1:1 -> 4:2:0: chroma row k takes the samples of rows 2k and 2k+1 alternately.
void rows_411sp_to_420p(const Src& s, const Dst& d, int W, int H) {
    drive(H / 2, transpose_pairs_rows, W / 4, s.pairs_of(1), d.rows_of(1), d.rows_of(2));
}
void rows_411p_to_420sp(const Src& s, const Dst& d, int W, int H) {
    drive(
        H / 2, [](const u8* a0, const u8* a1, const u8* b0, const u8* b1, u8* o, int n) { zip4_row(a0, b0, a1, b1, o, n); },
        W / 4, s.pairs_of(1), s.pairs_of(2), d.rows_of(1));
}
void rows_411p_to_420p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i) drive(H / 2, zip_row, W / 4, s.pairs_of(i), d.rows_of(i));
}

// 4:2:0 -> 4:1:1: the inverse re-pack.
void rows_420sp_to_411p(const Src& s, const Dst& d, int W, int H) {
    drive(
        H / 2, [](const u8* c, u8* a0, u8* a1, u8* b0, u8* b1, int n) { unzip4_row(c, a0, b0, a1, b1, n); }, W / 4,
        s.rows_of(1), d.pairs_of(1), d.pairs_of(2));
}
void rows_420p_to_411sp(const Src& s, const Dst& d, int W, int H) {
    drive(H / 2, transpose_pairs_rows, W / 4, s.rows_of(1), s.rows_of(2), d.pairs_of(1));
}

// 4:1:1 -> 4:2:2: every sample twice.
void rows_411sp_to_422p(const Src& s, const Dst& d, int W, int H) {
    drive(H, unzip_twice_row, W / 4, s.rows_of(1), d.rows_of(1), d.rows_of(2));
}
void rows_411p_to_422p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i) drive(H, twice_row, W / 4, s.rows_of(i), d.rows_of(i));
}

// 4:2:2 -> 4:1:1: every second sample.
void rows_422p_to_411sp(const Src& s, const Dst& d, int W, int H) {
    drive(H, zip_even_row, W / 4, s.rows_of(1), s.rows_of(2), d.rows_of(1));
}
void rows_422p_to_411p(const Src& s, const Dst& d, int W, int H) {
    for (int i = 1; i <= 2; ++i) drive(H, even_row, W / 4, s.rows_of(i), d.rows_of(i));
}

// Same sampling, semi-planar <-> planar.
void rows_411sp_to_411p(const Src& s, const Dst& d, int W, int H) {
    drive(H, unzip_row, W / 4, s.rows_of(1), d.rows_of(1), d.rows_of(2));
}
void rows_411p_to_411sp(const Src& s, const Dst& d, int W, int H) {
    drive(H, zip_row, W / 4, s.rows_of(1), s.rows_of(2), d.rows_of(1));
}
void rows_420sp_to_420p(const Src& s, const Dst& d, int W, int H) {
    drive(H / 2, unzip_row, W / 2, s.rows_of(1), d.rows_of(1), d.rows_of(2));
}
void rows_420p_to_420sp(const Src& s, const Dst& d, int W, int H) {
    drive(H / 2, zip_row, W / 2, s.rows_of(1), s.rows_of(2), d.rows_of(1));
}

}  // namespace kvr::cc
