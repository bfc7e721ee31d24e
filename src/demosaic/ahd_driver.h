// AHD demosaicing: the argument checks and the driver shared by the 8- and
// 16-bit forms, which differ here only in the sample width and in where the
// null work buffer is refused (see Form).
#pragma once

#include "demosaic/ahd_plan.h"
#include "frame/base.h"

#include <cstddef>
#include <cstdint>

namespace kvr::ahd {

// A form: its sample type, its kernels' rectangle, its interior kernel
// interior(src, srcStep, rect, dst, dstStep, tmp, tmpStep), its strip kernel
// strip(src, srcStep, rect, dst, dstStep, tmp, tmpStep, phase, W, H), and
// whether a null work buffer is refused together with a null source or
// destination, before any other check (else only once the clipped region has
// pixels).
template <class Sample, class KernelRect, bool WorkBufferWithImages, auto Interior, auto Strip>
struct Form {
    using T = Sample;
    using Rect = KernelRect;
    static constexpr bool kWorkBufferWithImages = WorkBufferWithImages;
    static constexpr auto interior = Interior;
    static constexpr auto strip = Strip;
};

// The driver: assumes the checks of demosaic() below; maps the grid to the
// phase of pixel (0, 0), plans the region and runs the kernels. The work
// buffer's rows must lie at least w + 6 samples apart for a clipped region w
// pixels wide, or they would overlap; an odd 16-bit step is used rounded down
// to whole samples.
template <class Form>
Status drive(const typename Form::T* pSrc, ImageRect roi, ImageSize srcSize, int srcStep, typename Form::T* pDst,
             int dstStep, BayerGrid grid, typename Form::T* pTmpBuf, int tmpBufStep) {
    using T = typename Form::T;
    const int g = int(grid);
    if (g < 0 || g > 3) return StatusBadArgument;
    const Plan pl = make_plan(roi.x, roi.y, roi.width, roi.height, srcSize.width, srcSize.height, phase_of_grid(g));
    if (pl.empty()) return StatusOk;
    if (!pTmpBuf) return StatusNullPointer;
    if (int64_t(tmpBufStep) < int64_t(sizeof(T)) * (pl.w + 6)) return StatusStepError;
    const ptrdiff_t tmpStep = ptrdiff_t(tmpBufStep) & ~ptrdiff_t(sizeof(T) - 1);
    run_plan(
        pl, pDst, dstStep,
        [&](const Call& c, T* at) {
            Form::interior(pSrc, srcStep, typename Form::Rect{c.x, c.y, c.w, c.h}, at, dstStep, pTmpBuf, tmpStep);
        },
        [&](const Call& c, T* at) {
            Form::strip(pSrc, srcStep, typename Form::Rect{c.x, c.y, c.w, c.h}, at, dstStep, pTmpBuf, tmpStep, c.phase,
                        srcSize.width, srcSize.height);
        });
    return StatusOk;
}

// The entry's checks in their order: null pointers, the image size (at least
// 5x5), the grid; then the driver.
template <class Form>
Status demosaic(const typename Form::T* pSrc, ImageRect roi, ImageSize srcSize, int srcStep, typename Form::T* pDst,
                int dstStep, BayerGrid grid, typename Form::T* pTmpBuf, int tmpBufStep) {
    if (!pSrc || !pDst || (Form::kWorkBufferWithImages && !pTmpBuf)) return StatusNullPointer;
    if (srcSize.width < 5 || srcSize.height < 5) return StatusSizeError;
    if (int(grid) < 0 || int(grid) > 3) return StatusBadArgument;
    return drive<Form>(pSrc, roi, srcSize, srcStep, pDst, dstStep, grid, pTmpBuf, tmpBufStep);
}

}  // namespace kvr::ahd
