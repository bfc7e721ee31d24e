// AHD demosaicing, 8-bit: the interior kernel. Its rectangle lies five pixels
// inside every edge, starts on a red site and has even sizes, so the source is
// read directly.
#include "demosaic/ahd8_rows.h"

namespace kvr::ahd8 {

void q4_localIntAHD_8u(const uint8_t* pSrc, ptrdiff_t srcStep, const Rect& rect, uint8_t* pDst, ptrdiff_t dstStep,
                       uint8_t* pTmpBuf, ptrdiff_t tmpStep) {
    const Direct src{pSrc, srcStep};
    run_rows(src, rect, 0, pDst, dstStep, pTmpBuf, tmpStep);
}

}  // namespace kvr::ahd8
