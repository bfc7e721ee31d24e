// AHD demosaicing of 8-bit Bayer mosaics to R, G, B: the entry. The checks and
// the driver are shared with the 16-bit form (ahd_driver.h); the kernels live in
// ahd8_kernels.cpp.
#include "demosaic/ahd8_rows.h"
#include "demosaic/ahd_driver.h"

#include <kvrcc_impl.h>

namespace kvr::ahd8 {

// A null work buffer is refused only for a region with pixels: an empty region
// never touches it.
using Form = ahd::Form<uint8_t, Rect, false, &q4_localIntAHD_8u, &q4_localAHD_8u>;

}  // namespace kvr::ahd8

KVR_IMPL Status q4_kvriDemosaicAHD_8u_C1C3R(const uint8_t* pSrc, ImageRect roi, ImageSize srcSize, int srcStep,
                                            uint8_t* pDst, int dstStep, BayerGrid grid, uint8_t* pTmpBuf,
                                            int tmpBufStep) {
    return kvr::ahd::demosaic<kvr::ahd8::Form>(pSrc, roi, srcSize, srcStep, pDst, dstStep, grid, pTmpBuf, tmpBufStep);
}
