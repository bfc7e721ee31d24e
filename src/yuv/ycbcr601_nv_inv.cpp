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

// Three-byte destinations: the same without an alpha.
template <const BlockForm& F, bool CrFirst, class O>
void pair_row_c3(const u8* y0, const u8* y1, const u8* c, u8* d0, u8* d1, int pairs) {
    pair_row<F, CrFirst, O, 3>(y0, y1, c, d0, d1, pairs, 0);
}

using PairKernel = void (*)(const u8*, const u8*, const u8*, u8*, u8*, int, u8);
using PairKernelC3 = void (*)(const u8*, const u8*, const u8*, u8*, u8*, int);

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

// The row-pair kernels (luma rows, chroma row, destination rows, pairs[, alpha]),
// each with its folded set, its chroma pair order (Cr first or not) and its
// destination order.
KVR_IMPL constinit const PairKernelC3 q4_innerYCbCr420ToBGR_8u_P2C3R = pair_row_c3<kFolded12, false, OrderBGR>;
KVR_IMPL constinit const PairKernel q4_innerYCbCr420ToBGR_8u_P2C4R = pair_row<kFolded12, false, OrderBGR, 4>;
KVR_IMPL constinit const PairKernelC3 q4_innerYCbCr420ToRGB_8u_P2C3R = pair_row_c3<kFolded12, false, OrderRGB>;
KVR_IMPL constinit const PairKernel q4_innerYCbCr420ToRGB_8u_P2C4R = pair_row<kFolded12, false, OrderRGB, 4>;
KVR_IMPL constinit const PairKernelC3 q4_innerYCrCb420ToBGR_8u_P2C3R = pair_row_c3<kFolded12_CrCbPairs, true, OrderBGR>;
KVR_IMPL constinit const PairKernel q4_innerYCrCb420ToBGR_8u_P2C4R = pair_row<kFolded12_CrCbPairs, true, OrderBGR, 4>;
KVR_IMPL constinit const PairKernelC3 q4_innerYCrCb420ToRGB_8u_P2C3R = pair_row_c3<kFolded12_CrCbPairs, true, OrderRGB>;
KVR_IMPL constinit const PairKernel q4_innerYCrCb420ToRGB_8u_P2C4R = pair_row<kFolded12_CrCbPairs, true, OrderRGB, 4>;

namespace {

// A three-byte kernel called as the driver calls every kernel: the alpha unused.
template <const PairKernelC3& K>
void no_alpha(const u8* y0, const u8* y1, const u8* c, u8* d0, u8* d1, int pairs, u8) {
    K(y0, y1, c, d0, d1, pairs);
}

// The export forms over the row-pair kernel: three-byte destinations check the
// pointers first, four-byte ones in the order given.
constexpr bool kPointersFirst = false, kSizesFirst = true;

template <const PairKernelC3& K>
Status c3_export(const u8* srcY, int srcYStep, const u8* srcC, int srcCStep, u8* dst, int dstStep, ImageSize roi) {
    return convert<kPointersFirst>(no_alpha<K>, srcY, srcYStep, srcC, srcCStep, dst, dstStep, roi, 0);
}

template <bool SizesFirst, const PairKernel& K>
Status c4_export(const u8* srcY, int srcYStep, const u8* srcC, int srcCStep, u8* dst, int dstStep, ImageSize roi,
                 u8 alpha) {
    return convert<SizesFirst>(K, srcY, srcYStep, srcC, srcCStep, dst, dstStep, roi, alpha);
}

}  // namespace

#include "bind/yuv/exports_ycbcr601_nv_inv.inc"
