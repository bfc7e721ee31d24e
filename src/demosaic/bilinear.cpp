// Bilinear demosaicing to R, G, B: the entries, the mirrored frame and the
// interior kernel. The interior kernel takes the pattern of the cell at its first
// pixel and needs two samples of neighbourhood on every side.
#include "demosaic/bayer.h"
#include "demosaic/lanes.h"
#include "frame/drivers.h"
#include "frame/simd.h"

#include <smmintrin.h>

#include <algorithm>
#include <cstdlib>

namespace kvr::bilin {

using bayer::Colour;
using bayer::colour_at;

// ---- Per-pixel rules (frame and the kernels' scalar tail) ----

inline int mean2(int a, int b) { return (a + b + 1) >> 1; }
inline int mean4(int a, int b, int c, int d) { return (a + b + c + d + 2) >> 2; }

// Interior pixel at column c of the window rows w (w[2] is the pixel's row): the
// site's own sample, edge-directed green at red and blue sites.
template <class T>
inline void interior_px(const std::array<const T*, 5>& w, ptrdiff_t c, Colour site, Colour horiz, T* out) {
    const T* m1 = w[1];
    const T* z = w[2];
    const T* p1 = w[3];
    int rgb[3];
    if (site != bayer::G) {
        const int h = std::abs(int(z[c - 2]) - int(z[c + 2]));
        const int v = std::abs(int(w[0][c]) - int(w[4][c]));
        const int g = h < v   ? mean2(z[c - 1], z[c + 1])
                      : v < h ? mean2(m1[c], p1[c])
                              : mean4(z[c - 1], z[c + 1], m1[c], p1[c]);
        rgb[site] = z[c];
        rgb[bayer::G] = g;
        rgb[2 - site] = mean4(m1[c - 1], m1[c + 1], p1[c - 1], p1[c + 1]);
    } else {
        rgb[bayer::G] = z[c];
        rgb[horiz] = mean2(z[c - 1], z[c + 1]);
        rgb[2 - horiz] = mean2(m1[c], p1[c]);
    }
    for (int k = 0; k < 3; ++k) out[k] = T(rgb[k]);
}

// Frame pixel at column c of the rows w (w[1] is the pixel's row, w[0] and w[2]
// the rows above and below it after mirroring): bilinear on the image mirrored
// at every edge, green at red and blue sites the mean of four. cl and cr are the
// columns left and right of c after mirroring.
template <class T>
inline void frame_px(const std::array<const T*, 3>& w, int grid, ptrdiff_t cl, ptrdiff_t c, ptrdiff_t cr,
                     ptrdiff_t r, T* out) {
    const T* u = w[0];
    const T* z = w[1];
    const T* d = w[2];
    const Colour site = colour_at(grid, c, r);
    int rgb[3];
    rgb[site] = z[c];
    if (site != bayer::G) {
        rgb[bayer::G] = mean4(z[cl], z[cr], u[c], d[c]);
        rgb[2 - site] = mean4(u[cl], u[cr], d[cl], d[cr]);
    } else {
        const Colour horiz = colour_at(grid, c + 1, r);
        rgb[horiz] = mean2(z[cl], z[cr]);
        rgb[2 - horiz] = mean2(u[c], d[c]);
    }
    for (int k = 0; k < 3; ++k) out[k] = T(rgb[k]);
}

// The frame pixels of the clipped region (x, y, w, h) of a W x H image: rows 0,
// 1, H-2, H-1 across the region, columns 0, 1, W-2, W-1 on the rows between.
// The source is read only, so the order of the pixels does not matter.
template <class T>
void frame_pass(const T* src, ptrdiff_t srcStep, int W, int H, int x, int y, int w, int h, T* dst,
                ptrdiff_t dstStep, int grid) {
    auto col = [&](ptrdiff_t c) { return BorderMirror::at(c, W); };
    auto is_frame_col = [&](int c) { return c < 2 || c >= W - 2; };
    auto frame_row = [&](ptrdiff_t r, const std::array<const T*, 3>& around) {
        T* out = row_at(dst, dstStep, r - y);
        auto px = [&](int c) { frame_px(around, grid, col(c - 1), c, col(c + 1), r, out + 3 * ptrdiff_t(c - x)); };
        if (r < 2 || r >= H - 2) {
            for (int c = x; c < x + w; ++c) px(c);
        } else {
            for (int c = x; c < x + w; ++c) {
                if (!is_frame_col(c)) {
                    c = W - 3;  // on to column W-2
                    continue;
                }
                px(c);
            }
        }
    };
    drive_window_rows<1, BorderMirror>(y, y + h, H, rows(src, srcStep), frame_row);
}

// ---- SIMD blocks ----
// A block of N pixels starting at column c of a row: NG is the parity of the
// columns that hold red or blue sites, RowR tells that this row's non-green colour
// is red. The block's columns are split by parity into wide lanes (16-bit for
// 8-bit data, 32-bit for 16-bit data): each red or blue site q and the green site
// beside it share the column sums they read.

// Three vectors of eight 16-bit words a, b, c -> the 24 words a0 b0 c0 a1 b1 c1
// ... at p: each input is shuffled once so that its words sit where the outputs
// take them (word i of a at 3i mod 8, of b at 3i+1 mod 8, of c at 3i+2 mod 8),
// and each output blends the three.
constexpr std::array<int8_t, 16> spread3_mask(int ch) {
    std::array<int8_t, 16> m{};
    for (int i = 0; i < 8; ++i) {
        const int pos = (3 * i + ch) % 8;
        m[size_t(2 * pos)] = int8_t(2 * i);
        m[size_t(2 * pos + 1)] = int8_t(2 * i + 1);
    }
    return m;
}
constexpr int blend3_imm(int vec, int ch) {  // the words of output `vec` that channel `ch` fills
    int imm = 0;
    for (int j = 0; j < 8; ++j)
        if ((8 * vec + j) % 3 == ch) imm |= 1 << j;
    return imm;
}
inline void store_words3(void* p, __m128i a, __m128i b, __m128i c) {
    static constexpr auto ma = spread3_mask(0), mb = spread3_mask(1), mc = spread3_mask(2);
    a = _mm_shuffle_epi8(a, loadu(ma.data()));
    b = _mm_shuffle_epi8(b, loadu(mb.data()));
    c = _mm_shuffle_epi8(c, loadu(mc.data()));
    auto* q = static_cast<uint8_t*>(p);
    storeu(q, _mm_blend_epi16(_mm_blend_epi16(a, b, blend3_imm(0, 1)), c, blend3_imm(0, 2)));
    storeu(q + 16, _mm_blend_epi16(_mm_blend_epi16(a, b, blend3_imm(1, 1)), c, blend3_imm(1, 2)));
    storeu(q + 32, _mm_blend_epi16(_mm_blend_epi16(a, b, blend3_imm(2, 1)), c, blend3_imm(2, 2)));
}

// R, G, B of one group of lanes, in wide lanes.
struct Rgb {
    __m128i r, g, b;
};

struct Lanes8 : demosaic::Wide<u8> {
    static constexpr int N = 16;
    static __m128i load(const T* p) { return loadu(p); }
    // The R, G, B words of the pixels at even (first) and odd (second) columns.
    static void store(T* out, const Rgb& f, const Rgb& s) {
        store_words3(out, join(f.r, f.g), join(f.b, s.r), join(s.g, s.b));
    }
};

struct Lanes16 : demosaic::Wide<u16> {
    static constexpr int N = 8;
    static __m128i load(const T* p) { return loadu(p); }
    static void store(T* out, const Rgb& f, const Rgb& s) {
        store_words3(out, join(f.r, s.r), join(f.g, s.g), join(f.b, s.b));
    }
};

template <class L, int NG, bool RowR>
[[gnu::always_inline]] inline void block(const std::array<const typename L::T*, 5>& w, ptrdiff_t c, typename L::T* out) {
    constexpr int GP = NG ^ 1;  // parity of the green lanes
    const auto* m1 = w[1] + c;
    const auto* z = w[2] + c;
    const auto* p1 = w[3] + c;
    auto E = [](__m128i v) { return L::template parity<NG>(v); };  // red or blue site q
    auto O = [](__m128i v) { return L::template parity<GP>(v); };  // the other lanes
    const __m128i one = L::one(), two = L::add(one, one);
    // Samples at the red or blue site q, and its neighbours in the row.
    const __m128i zl2 = E(L::load(z - 2)), z0 = L::load(z), own = E(z0), zr2 = E(L::load(z + 2));
    const __m128i hsum = L::add(E(L::load(z - 1)), E(L::load(z + 1)));
    // Sums of the rows above and below at q-1 and q+1 (the diagonals of q, and the
    // vertical sum of the green site beside it), and at q.
    const __m128i ml = L::load(m1 - 1), pl = L::load(p1 - 1), mr = L::load(m1 + 1), pr = L::load(p1 + 1);
    const __m128i sL = L::add(E(ml), E(pl)), sR = L::add(E(mr), E(pr));
    const __m128i sQ = NG == 0 ? L::add(O(ml), O(pl)) : L::add(O(mr), O(pr));
    // Green at q along the direction of the smaller difference.
    const __m128i h = L::absdiff(zl2, zr2);
    const __m128i v = L::absdiff(E(L::load(w[0] + c)), E(L::load(w[4] + c)));
    const __m128i four = L::shr(L::add(L::add(hsum, sQ), two), 2);
    __m128i g = _mm_blendv_epi8(four, L::shr(L::add(hsum, one), 1), L::lt(h, v));
    g = _mm_blendv_epi8(g, L::shr(L::add(sQ, one), 1), L::lt(v, h));
    const __m128i diag = L::shr(L::add(L::add(sL, sR), two), 2);
    // The green site beside q (right of it for NG 0, left for NG 1).
    const __m128i gRow = L::shr(L::add(L::add(own, NG == 0 ? zr2 : zl2), one), 1);
    const __m128i gCross = L::shr(L::add(NG == 0 ? sR : sL, one), 1);
    const Rgb site = RowR ? Rgb{own, g, diag} : Rgb{diag, g, own};
    const Rgb beside = RowR ? Rgb{gRow, O(z0), gCross} : Rgb{gCross, O(z0), gRow};
    if constexpr (NG == 0) L::store(out, site, beside);
    else L::store(out, beside, site);
}

// One row: NG is the parity of its red or blue columns, RowR tells that they are red.
template <class L, int NG, bool RowR>
[[gnu::flatten]] void row_of(const std::array<const typename L::T*, 5>& rows, ptrdiff_t width, typename L::T* out) {
    const std::array<const typename L::T*, 5> w = rows;  // in registers, apart from the stores
    drive_columns_back<L::N>(
        width,
        [&](ptrdiff_t c) {
            if ((c & 1) == 0) block<L, NG, RowR>(w, c, out + 3 * c);
            else block<L, NG ^ 1, RowR>(w, c, out + 3 * c);
        },
        [&](ptrdiff_t c) {
            interior_px(w, c, (c & 1) == NG ? (RowR ? bayer::R : bayer::B) : bayer::G, RowR ? bayer::R : bayer::B,
                        out + 3 * c);
        });
}

// The interior kernel of pattern `code`: blocks of N pixels, single pixels in
// rows narrower than a block.
template <class L>
void rect(int code, const typename L::T* src, ptrdiff_t srcStep, int width, int height, typename L::T* dst,
          ptrdiff_t dstStep) {
    using T = typename L::T;
    using RowFn = void (*)(const std::array<const T*, 5>&, ptrdiff_t, T*);
    static constexpr RowFn kRows[2][2] = {{row_of<L, 0, false>, row_of<L, 0, true>},
                                          {row_of<L, 1, false>, row_of<L, 1, true>}};
    drive_window_rows<2, BorderNone>(
        0, height, height, rows(src, srcStep), [&](ptrdiff_t r, const std::array<const T*, 5>& w) {
            const int ng = colour_at(code, 0, r) == bayer::G ? 1 : 0;
            kRows[ng][colour_at(code, ng, r) == bayer::R](w, width, row_at(dst, dstStep, r));
        });
}

// Steps of the 16-bit form arrive in bytes and are used in whole elements.
constexpr ptrdiff_t element_bytes(int step) { return ptrdiff_t(step >> 1) * 2; }

template <class L>
Status entry(const typename L::T* src, ImageRect region, ImageSize srcSize, ptrdiff_t srcStep,
             typename L::T* dst, ptrdiff_t dstStep, int grid) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (srcSize.width < 2 || srcSize.height < 2) return StatusSizeError;
    if (grid < 0 || grid > 3) return StatusBadArgument;
    const int W = srcSize.width, H = srcSize.height;
    const int x = region.x, y = region.y;
    if (x < 0 || y < 0) return StatusSizeError;
    if (x >= W || y >= H || region.width < 1 || region.height < 1) return StatusOk;
    const int w = std::min(region.width, W - x), h = std::min(region.height, H - y);
    frame_pass(src, srcStep, W, H, x, y, w, h, dst, dstStep, grid);
    const int x0 = std::max(x, 2), x1 = std::min(x + w - 1, W - 3);
    const int y0 = std::max(y, 2), y1 = std::min(y + h - 1, H - 3);
    if (x1 < x0 || y1 < y0) return StatusOk;
    rect<L>(bayer::phase_at(grid, x0, y0), row_at(src, srcStep, y0) + x0, srcStep, x1 - x0 + 1, y1 - y0 + 1,
            row_at(dst, dstStep, y0 - y) + 3 * (x0 - x), dstStep);
    return StatusOk;
}

}  // namespace kvr::bilin

KVR_IMPL Status q4_kvriCFAToRGB_8u_C1C3R(const uint8_t* src, ImageRect region, ImageSize srcSize, int srcStep,
                                         uint8_t* dst, int dstStep, BayerGrid grid) {
    return kvr::bilin::entry<kvr::bilin::Lanes8>(src, region, srcSize, srcStep, dst, dstStep, int(grid));
}

KVR_IMPL Status q4_kvriCFAToRGB_16u_C1C3R(const uint16_t* src, ImageRect region, ImageSize srcSize, int srcStep,
                                          uint16_t* dst, int dstStep, BayerGrid grid) {
    using kvr::bilin::element_bytes;
    return kvr::bilin::entry<kvr::bilin::Lanes16>(src, region, srcSize, element_bytes(srcStep), dst,
                                                  element_bytes(dstStep), int(grid));
}
