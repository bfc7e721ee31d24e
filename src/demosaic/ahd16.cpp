// AHD demosaicing of 16-bit Bayer mosaics to R, G, B: the entry and the kernels
// (the checks and the driver are shared with the 8-bit form, ahd_driver.h). One
// row pipeline serves every kernel: it takes the source through a policy,
// reflected at the image edges for the strips and read directly for the
// interior, so both compute identical values for the same pixel.
//
// Pipeline step r (source rows y-3 .. y+h+2 of a kernel rectangle (x, y, w, h)):
// green candidates of row r (stage a), red and blue of row r-1 (stage b), the
// homogeneity map of row r-2, the output of row r-3. The work buffer holds 30
// rows: five green pairs (rows 2p: G_V, 2p+1: G_H) and four colour slots (rows
// 10+5s+q, q = 0..4: R_V, R_H, B_V, B_H, map). Image row r uses pair
// (r-y+3) mod 5 and slot (r-y+2) mod 4; the map of row r lies in the slot of
// row r+1. Window column j is image column x-3+j, j = 0..w+5.
#include "demosaic/ahd16_rows.h"
#include "demosaic/ahd_driver.h"
#include "demosaic/window.h"

#include <kvrcc_impl.h>

namespace kvr::ahd16 {

// The strip kernels: any rectangle, any phase code, every index reflected at the
// image edges (repeatedly, so that 5-pixel images stay inside).
void q4_localAHD_16u(const uint16_t* pSrc, ptrdiff_t srcStep, const Rect& rect, uint16_t* pDst,
                     ptrdiff_t dstStep, uint16_t* pTmpBuf, ptrdiff_t tmpStep, int phase, int64_t W, int64_t H) {
    if (phase < 0 || phase > 3) return;
    const Reflected src{reinterpret_cast<const char*>(pSrc), srcStep, W, H};
    run_rows(src, rect, phase, reinterpret_cast<char*>(pDst), dstStep, reinterpret_cast<char*>(pTmpBuf), tmpStep);
}

// The interior kernel: a rectangle five pixels inside every edge with a red
// origin and even sizes; the source is read without index mapping.
void q4_localIntAHD_16u(const uint16_t* pSrc, ptrdiff_t srcStep, const Rect& rect, uint16_t* pDst,
                        ptrdiff_t dstStep, uint16_t* pTmpBuf, ptrdiff_t tmpStep) {
    const Direct src{reinterpret_cast<const char*>(pSrc), srcStep};
    run_interior(src, rect, reinterpret_cast<char*>(pDst), dstStep, reinterpret_cast<char*>(pTmpBuf), tmpStep);
}

// The null work buffer is refused with the image pointers, before any other check.
using Form = ahd::Form<uint16_t, Rect, true, &q4_localIntAHD_16u, &q4_localAHD_16u>;

}  // namespace kvr::ahd16

KVR_IMPL Status q4_kvriDemosaicAHD_16u_C1C3R(const uint16_t* pSrc, ImageRect roi, ImageSize srcSize, int srcStep,
                                             uint16_t* pDst, int dstStep, BayerGrid grid, uint16_t* pTmpBuf,
                                             int tmpBufStep) {
    return kvr::ahd::demosaic<kvr::ahd16::Form>(pSrc, roi, srcSize, srcStep, pDst, dstStep, grid, pTmpBuf, tmpBufStep);
}
