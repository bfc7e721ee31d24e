// AHD demosaicing of 16-bit Bayer mosaics to R, G, B: the entry and the kernels
// (the checks and the driver are shared with the 8-bit form, ahd_driver.h). One
// row pipeline serves every kernel: it takes the source through a policy,
// reflected at the image edges for the strips and read directly for the
// interior, so both compute identical values for the same pixel.
//
// The pipeline steps and the work buffer's rows are those of ahd_rules.h
// (pipeline, Work): green candidates (stage a), red and blue (stage b), the
// homogeneity map and the output. Window column j is image column x-3+j of a
// kernel rectangle (x, y, w, h), j = 0..w+5.
#include "demosaic/ahd16_rows.h"
#include "demosaic/ahd_driver.h"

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
