// AHD demosaicing of 8-bit Bayer mosaics to R, G, B: the entry and the driver.
// The kernels live in ahd8_kernels.cpp.
#include "demosaic/ahd8_rows.h"
#include "demosaic/ahd_plan.h"

#include <kvrcc_impl.h>

namespace kvr::ahd8 {

static Status q4_ownAHD_8u_j3(const uint8_t* pSrc, ImageRect roi, ImageSize srcSize, int srcStep, uint8_t* pDst,
                              int dstStep, BayerGrid grid, uint8_t* pTmpBuf, int tmpBufStep) {
    const int g = int(grid);
    if (g < 0 || g > 3) return StatusBadArgument;
    const ahd::Plan pl = ahd::make_plan(roi.x, roi.y, roi.width, roi.height, srcSize.width, srcSize.height,
                                        ahd::phase_of_grid(g));
    if (pl.empty()) return StatusOk;
    // A region with pixels needs its work buffer, with rows far enough apart
    // not to overlap.
    if (!pTmpBuf) return StatusNullPointer;
    if (int64_t(tmpBufStep) < pl.w + 6) return StatusStepError;
    ahd::run_plan(
        pl, pDst, dstStep,
        [&](const ahd::Call& c, uint8_t* at) {
            q4_localIntAHD_8u(pSrc, srcStep, Rect{c.x, c.y, c.w, c.h}, at, dstStep, pTmpBuf, tmpBufStep);
        },
        [&](const ahd::Call& c, uint8_t* at) {
            q4_localAHD_8u(pSrc, srcStep, Rect{c.x, c.y, c.w, c.h}, at, dstStep, pTmpBuf, tmpBufStep, c.phase,
                           srcSize.width, srcSize.height);
        });
    return StatusOk;
}

}  // namespace kvr::ahd8

KVR_IMPL Status q4_kvriDemosaicAHD_8u_C1C3R(const uint8_t* pSrc, ImageRect roi, ImageSize srcSize, int srcStep,
                                            uint8_t* pDst, int dstStep, BayerGrid grid, uint8_t* pTmpBuf,
                                            int tmpBufStep) {
    if (!pSrc || !pDst) return StatusNullPointer;
    if (srcSize.width < 5 || srcSize.height < 5) return StatusSizeError;
    if (int(grid) < 0 || int(grid) > 3) return StatusBadArgument;
    return kvr::ahd8::q4_ownAHD_8u_j3(pSrc, roi, srcSize, srcStep, pDst, dstStep, grid, pTmpBuf, tmpBufStep);
}
