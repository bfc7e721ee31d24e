// Bilinear demosaicing to R, G, B: the entries, the mirrored frame and the
// interior kernel. The interior kernel takes the pattern of the cell at its first
// pixel and needs two samples of neighbourhood on every side.
#include "demosaic/bayer.h"
#include "demosaic/window.h"
#include "frame/simd.h"
#include "yuv/yuv_simd.h"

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

// Frame pixel (c, r): bilinear on the image mirrored at every edge, green at red
// and blue sites the mean of four.
template <class T>
inline void frame_px(const Window<const T, 2, border::Mirror>& img, int grid, ptrdiff_t c, ptrdiff_t r, T* out) {
    auto s = [&](ptrdiff_t dc, ptrdiff_t dr) { return int(img.sample(c + dc, r + dr)); };
    const Colour site = colour_at(grid, c, r);
    int rgb[3];
    rgb[site] = s(0, 0);
    if (site != bayer::G) {
        rgb[bayer::G] = mean4(s(-1, 0), s(1, 0), s(0, -1), s(0, 1));
        rgb[2 - site] = mean4(s(-1, -1), s(1, -1), s(-1, 1), s(1, 1));
    } else {
        const Colour horiz = colour_at(grid, c + 1, r);
        rgb[horiz] = mean2(s(-1, 0), s(1, 0));
        rgb[2 - horiz] = mean2(s(0, -1), s(0, 1));
    }
    for (int k = 0; k < 3; ++k) out[k] = T(rgb[k]);
}

// The frame pixels of the clipped region (x, y, w, h) of a W x H image: rows 0,
// 1, H-2, H-1 across the region, columns 0, 1, W-2, W-1 on the rows between.
// The source is read only, so the order of the pixels does not matter.
template <class T>
void frame_pass(const T* src, ptrdiff_t srcStep, int W, int H, int x, int y, int w, int h, T* dst,
                ptrdiff_t dstStep, int grid) {
    const Window<const T, 2, border::Mirror> img{src, srcStep, H, W};
    auto is_frame_row = [&](int r) { return r < 2 || r >= H - 2; };
    auto is_frame_col = [&](int c) { return c < 2 || c >= W - 2; };
    for (int r = y; r < y + h; ++r) {
        T* out = row_at(dst, dstStep, r - y);
        if (is_frame_row(r)) {
            for (int c = x; c < x + w; ++c) frame_px(img, grid, c, r, out + 3 * (c - x));
        } else {
            for (int c = x; c < x + w; ++c) {
                if (!is_frame_col(c)) {
                    c = W - 3;  // on to column W-2
                    continue;
                }
                frame_px(img, grid, c, r, out + 3 * (c - x));
            }
        }
    }
}

// ---- SIMD blocks ----
// A block of N pixels starting at column c of a row: NG is the parity of the
// lanes that hold red or blue sites, RowR tells that this row's non-green colour
// is red. Green lanes take their own sample and two-sample means; red and blue
// lanes are worked in wider lanes (16-bit for 8-bit data, 32-bit for 16-bit data).

struct Lanes8 {
    using T = u8;
    static constexpr int N = 16;
    static __m128i load(const T* p) { return loadu(p); }
    static __m128i avg(__m128i a, __m128i b) { return _mm_avg_epu8(a, b); }
    template <int P>
    static __m128i wide(__m128i v) {  // the lanes of parity P, widened
        if constexpr (P == 0) return _mm_and_si128(v, _mm_set1_epi16(0x00FF));
        else return _mm_srli_epi16(v, 8);
    }
    template <int P>
    static __m128i narrow(__m128i rest, __m128i w) {  // w into the lanes of parity P of rest
        if constexpr (P == 0) return _mm_or_si128(_mm_andnot_si128(_mm_set1_epi16(0x00FF), rest), w);
        else return _mm_or_si128(_mm_and_si128(rest, _mm_set1_epi16(0x00FF)), _mm_slli_epi16(w, 8));
    }
    static __m128i add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
    static __m128i absdiff(__m128i a, __m128i b) { return _mm_abs_epi16(_mm_sub_epi16(a, b)); }
    static __m128i lt(__m128i a, __m128i b) { return _mm_cmplt_epi16(a, b); }
    static __m128i round4(__m128i s) { return _mm_srli_epi16(_mm_add_epi16(s, _mm_set1_epi16(2)), 2); }
    static void store(T* out, __m128i r, __m128i g, __m128i b) { px::store_px<3, 16>(out, {{r, g, b}}); }
};

// Shuffle placing element j of channel `ch` of 8 16-bit pixels into output vector
// `vec` of their R, G, B interleave.
constexpr std::array<int8_t, 16> c3w_mask(int ch, int vec) {
    std::array<int8_t, 16> m{};
    for (int j = 0; j < 8; ++j) {
        const int e = 8 * vec + j, px = e / 3;
        const bool mine = e % 3 == ch;
        m[size_t(2 * j)] = mine ? int8_t(2 * px) : int8_t(-128);
        m[size_t(2 * j + 1)] = mine ? int8_t(2 * px + 1) : int8_t(-128);
    }
    return m;
}
template <int Ch, int Vec>
inline __m128i c3w_part(__m128i v) {
    static constexpr auto m = c3w_mask(Ch, Vec);
    return _mm_shuffle_epi8(v, loadu(m.data()));
}
template <int Vec>
inline __m128i c3w_out(__m128i r, __m128i g, __m128i b) {
    return _mm_or_si128(_mm_or_si128(c3w_part<0, Vec>(r), c3w_part<1, Vec>(g)), c3w_part<2, Vec>(b));
}

struct Lanes16 {
    using T = u16;
    static constexpr int N = 8;
    static __m128i load(const T* p) { return loadu(p); }
    static __m128i avg(__m128i a, __m128i b) { return _mm_avg_epu16(a, b); }
    template <int P>
    static __m128i wide(__m128i v) {
        if constexpr (P == 0) return _mm_and_si128(v, _mm_set1_epi32(0xFFFF));
        else return _mm_srli_epi32(v, 16);
    }
    template <int P>
    static __m128i narrow(__m128i rest, __m128i w) {
        if constexpr (P == 0) return _mm_or_si128(_mm_andnot_si128(_mm_set1_epi32(0xFFFF), rest), w);
        else return _mm_or_si128(_mm_and_si128(rest, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(w, 16));
    }
    static __m128i add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
    static __m128i absdiff(__m128i a, __m128i b) { return _mm_abs_epi32(_mm_sub_epi32(a, b)); }
    static __m128i lt(__m128i a, __m128i b) { return _mm_cmplt_epi32(a, b); }
    static __m128i round4(__m128i s) { return _mm_srli_epi32(_mm_add_epi32(s, _mm_set1_epi32(2)), 2); }
    static void store(T* out, __m128i r, __m128i g, __m128i b) {
        storeu(out, c3w_out<0>(r, g, b));
        storeu(out + 8, c3w_out<1>(r, g, b));
        storeu(out + 16, c3w_out<2>(r, g, b));
    }
};

template <class L, int NG, bool RowR>
inline void block(const std::array<const typename L::T*, 5>& w, ptrdiff_t c, typename L::T* out) {
    const auto* m1 = w[1] + c;
    const auto* z = w[2] + c;
    const auto* p1 = w[3] + c;
    const __m128i zl1 = L::load(z - 1), z0 = L::load(z), zr1 = L::load(z + 1);
    const __m128i u0 = L::load(m1), d0 = L::load(p1);
    const __m128i hmean = L::avg(zl1, zr1), vmean = L::avg(u0, d0);
    auto W = [](__m128i v) { return L::template wide<NG>(v); };
    // Red and blue sites: green along the direction of the smaller difference.
    const __m128i h = L::absdiff(W(L::load(z - 2)), W(L::load(z + 2)));
    const __m128i v = L::absdiff(W(L::load(w[0] + c)), W(L::load(w[4] + c)));
    const __m128i four = L::round4(L::add(L::add(W(zl1), W(zr1)), L::add(W(u0), W(d0))));
    __m128i g = _mm_blendv_epi8(four, W(hmean), L::lt(h, v));
    g = _mm_blendv_epi8(g, W(vmean), L::lt(v, h));
    const __m128i diag = L::round4(L::add(L::add(W(L::load(m1 - 1)), W(L::load(m1 + 1))),
                                          L::add(W(L::load(p1 - 1)), W(L::load(p1 + 1)))));
    const __m128i green = L::template narrow<NG>(z0, g);
    const __m128i rowc = L::template narrow<NG>(hmean, W(z0));
    const __m128i cross = L::template narrow<NG>(vmean, diag);
    if constexpr (RowR) L::store(out, rowc, green, cross);
    else L::store(out, cross, green, rowc);
}

template <class L, int NG>
inline void block_at(const std::array<const typename L::T*, 5>& w, ptrdiff_t c, bool rowR, typename L::T* out) {
    if (rowR) block<L, NG, true>(w, c, out);
    else block<L, NG, false>(w, c, out);
}

// The interior kernel of pattern `code`: blocks of N pixels, single pixels in
// rows narrower than a block.
template <class L>
void rect(int code, const typename L::T* src, ptrdiff_t srcStep, int width, int height, typename L::T* dst,
          ptrdiff_t dstStep) {
    using T = typename L::T;
    // Per row: the parity of its red or blue columns, and whether that colour is red.
    auto ng_of = [&](ptrdiff_t r) { return colour_at(code, 0, r) == bayer::G ? 1 : 0; };
    auto block = [&](const std::array<const T*, 5>& w, ptrdiff_t r, ptrdiff_t c, T* out) {
        const int ng = ng_of(r);
        const bool rowR = colour_at(code, ng, r) == bayer::R;
        if (((c & 1) ^ ng) == 0) block_at<L, 0>(w, c, rowR, out + 3 * c);
        else block_at<L, 1>(w, c, rowR, out + 3 * c);
    };
    auto pixel = [&](const std::array<const T*, 5>& w, ptrdiff_t r, ptrdiff_t c, T* out) {
        interior_px(w, c, colour_at(code, c, r), colour_at(code, ng_of(r), r), out + 3 * c);
    };
    drive_blocks<L::N>(Window<const T, 2>{src, srcStep, height, width}, dst, dstStep, width, height, block, pixel);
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
