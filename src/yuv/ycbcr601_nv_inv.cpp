// BT.601 YCbCr 4:2:0 semi-planar (a luma plane and one plane of Cb,Cr or Cr,Cb
// pairs) -> RGB / BGR, 3-byte pixels or 4-byte pixels with a given alpha. Every
// pixel takes the 12-bit folded form: 16-pixel vector blocks, one 8-pixel block,
// and the same form per pixel for the last pairs; each chroma pair serves its 2x2 block.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "yuv/ycbcr601_inv_simd.h"

namespace kvr::ycc {
namespace {

// The Cr,Cb family's own folded set: luma 4768, Cb weights 1606 and 8262, and the
// green and blue offsets 1084 and -2210 (the Cb,Cr family uses kFolded12).
inline constexpr BlockForm kFolded12_CrCbPairs{0, 0, 4768, 6537, 1606, 3330, 8262, true, -1779, 1084, -2210, 3};
static_assert(block_fits(kFolded12_CrCbPairs));

// Two luma rows and the interleaved chroma row they share.
template <bool CrFirst>
struct SemiPlanarSource {
    static constexpr int kRows = 2;
    const u8* y[2];
    const u8* c;
    int Y(int r, int x) const { return y[r][x]; }
    int Cb(int x) const { return c[(x & ~1) + (CrFirst ? 1 : 0)]; }
    int Cr(int x) const { return c[(x & ~1) + (CrFirst ? 0 : 1)]; }
    // N pixels (16 or 8) of both rows and their N / 2 chroma pairs.
    template <const BlockForm& F, int N>
    void block(int x, Block<2>& b) const {
        using L = Lanes<F>;
        for (int r = 0; r < 2; ++r) luma_ops<L, N, 2>(load_bytes<N>(y[r] + x), b.ylo[r], b.yhi[r], F.yOff);
        const __m128i v = load_bytes<N>(c + x);
        const __m128i first = L::first64(v, F.cOff), second = L::second64(v, F.cOff);
        dup2(L::chroma_ops(CrFirst ? second : first, CrFirst ? first : second), b.lo, b.hi);
    }
};

static_assert(kHalfBlocks<kFolded12, SemiPlanarSource<false>, Block<2>>, "takes the 8-pixel step");

template <const BlockForm& F, bool CrFirst, class O, int Bytes>
void pair_row(const u8* y0, const u8* y1, const u8* c, u8* d0, u8* d1, int pairs, u8 alpha) {
    const SemiPlanarSource<CrFirst> s{{y0, y1}, c};
    const PixelSink<O, Bytes, 2> o{{d0, d1}, alpha};
    block_span<F>(s, o, 0, 2 * pairs);
}

using PairKernel = void (*)(const u8*, const u8*, const u8*, u8*, u8*, int, u8);

// Checks in the given order, then one kernel call per row pair.
template <bool SizesFirst>
Status convert(PairKernel k, const u8* y, int yStep, const u8* c, int cStep, u8* dst, int dstStep, ImageSize roi,
               u8 alpha) {
    const Status st = SizesFirst ? check_size_ptrs(roi, 1, 1, y, c, dst) : check_ptrs_size(roi, 1, 1, y, c, dst);
    if (st != StatusOk) return st;
    const int pairs = roi.width / 2;
    drive(
        roi.height / 2,
        [k, alpha](const u8* y0, const u8* y1, const u8* cc, u8* d0, u8* d1, int n) {
            k(y0, y1, cc, d0, d1, n, alpha);
        },
        pairs, kvr::pairs(y, yStep), rows(c, cStep), kvr::pairs(dst, dstStep));
    return odd420_status(roi);
}

}  // namespace
}  // namespace kvr::ycc

using namespace kvr;
using namespace kvr::ycc;

namespace {
// The three-byte kernels take no alpha.
template <void (*K)(const u8*, const u8*, const u8*, u8*, u8*, int)>
void no_alpha(const u8* y0, const u8* y1, const u8* c, u8* d0, u8* d1, int pairs, u8) {
    K(y0, y1, c, d0, d1, pairs);
}
}  // namespace

// Each export with its folded set, its chroma pair order (Cr first or not) and its
// destination order, the four-byte ones also with their check order (the size
// first or the pointers first): q4_inner<name> converts a row pair (luma rows,
// chroma row, destination rows, pairs, alpha), q4_kvri<name> checks the arguments
// and walks the row pairs.
#define KVR_NV_INV_C3(name, F, CrFirst, O)                                                                          \
    KVR_IMPL void q4_inner##name(const u8* y0, const u8* y1, const u8* c, u8* d0, u8* d1, int pairs) {              \
        pair_row<F, CrFirst, O, 3>(y0, y1, c, d0, d1, pairs, 0);                                                    \
    }                                                                                                               \
    KVR_IMPL Status q4_kvri##name(const u8* srcY, int srcYStep, const u8* srcC, int srcCStep, u8* dst, int dstStep, \
                                  ImageSize roi) {                                                                  \
        return convert<false>(no_alpha<q4_inner##name>, srcY, srcYStep, srcC, srcCStep, dst, dstStep, roi, 0);      \
    }
#define KVR_NV_INV_C4(name, F, CrFirst, O, SizesFirst)                                                              \
    KVR_IMPL void q4_inner##name(const u8* y0, const u8* y1, const u8* c, u8* d0, u8* d1, int pairs, u8 a) {        \
        pair_row<F, CrFirst, O, 4>(y0, y1, c, d0, d1, pairs, a);                                                    \
    }                                                                                                               \
    KVR_IMPL Status q4_kvri##name(const u8* srcY, int srcYStep, const u8* srcC, int srcCStep, u8* dst, int dstStep, \
                                  ImageSize roi, u8 alpha) {                                                        \
        return convert<SizesFirst>(q4_inner##name, srcY, srcYStep, srcC, srcCStep, dst, dstStep, roi, alpha);       \
    }
KVR_NV_INV_C3(YCbCr420ToBGR_8u_P2C3R, kFolded12, false, OrderBGR)
KVR_NV_INV_C4(YCbCr420ToBGR_8u_P2C4R, kFolded12, false, OrderBGR, false)
KVR_NV_INV_C3(YCbCr420ToRGB_8u_P2C3R, kFolded12, false, OrderRGB)
KVR_NV_INV_C4(YCbCr420ToRGB_8u_P2C4R, kFolded12, false, OrderRGB, false)
KVR_NV_INV_C3(YCrCb420ToBGR_8u_P2C3R, kFolded12_CrCbPairs, true, OrderBGR)
KVR_NV_INV_C4(YCrCb420ToBGR_8u_P2C4R, kFolded12_CrCbPairs, true, OrderBGR, true)
KVR_NV_INV_C3(YCrCb420ToRGB_8u_P2C3R, kFolded12_CrCbPairs, true, OrderRGB)
KVR_NV_INV_C4(YCrCb420ToRGB_8u_P2C4R, kFolded12_CrCbPairs, true, OrderRGB, true)
#undef KVR_NV_INV_C3
#undef KVR_NV_INV_C4
