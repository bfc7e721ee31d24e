/* kvrcc: Chroma re-sampling and re-layout.
 *
 * Byte-moving conversions of 8-bit YCbCr between 4:2:2, 4:2:0 and 4:1:1 chroma in
 * packed (C2), planar (P3) and semi-planar (P2) layouts: every byte written is a
 * copy of one byte read. Luma is copied unchanged.
 *
 * Layouts: C2 YCbCr422 is Y0, Cb, Y1, Cr; CbYCr422 is Cb, Y0, Cr, Y1; YCrCb422 is
 * Y0, Cr, Y1, Cb. A P3 side is a plane-pointer array and an array of one row step
 * per plane: Y, Cb, Cr, or Y, Cr, Cb where its word is YCrCb (except the
 * destination of YCbCr420ToYCrCb420_8u_P2P3R, below). A P2 side is a luma plane
 * and one plane of interleaved Cb, Cr pairs (Cr, Cb for the destination of
 * YCbCr422ToYCrCb420_8u_C2P2R); a 4:1:1 P2 chroma plane has W/2 bytes and H rows.
 *
 * The size is rounded down to the chroma block (see each group) and the status is
 * StatusOk; nothing beyond the reduced size is written. StatusNullPointer for a
 * null pointer, plane-pointer array or plane, StatusSizeError below the minimum
 * size, then StatusNullPointer for a null step array; YCbCr422_8u_C2P3R and
 * YCrCb422ToYCbCr422_8u_C2P3R, whose destination steps choose how the rows are
 * copied, test their step array with the pointers, before the size. Steps are
 * signed and not tested. Large images may be written with non-temporal stores (fenced before
 * the function returns). */
#ifndef KVRCC_CHROMA_H
#define KVRCC_CHROMA_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 4:2:2 <-> 4:2:0. Minimum 2 x 2; width and height rounded down to even. Going to 4:2:0 the
 * chroma of the even rows is kept; going to 4:2:2 every chroma row serves two rows. */
Status kvriCbYCr422ToYCbCr420_8u_C2P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriCbYCr422ToYCbCr420_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriCbYCr422ToYCrCb420_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422ToYCbCr420_8u_C2P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
/* The chroma plane holds Cr, Cb pairs. */
Status kvriYCbCr422ToYCrCb420_8u_C2P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCbCr422ToYCbCr420_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCrCb422ToYCbCr420_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422ToYCrCb420_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422ToYCbCr420_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCbCr422ToYCbCr420_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420ToCbYCr422_8u_P2C2R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr420ToYCbCr422_8u_P2C2R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCrCb420ToCbYCr422_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCrCb420ToYCbCr422_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr420ToYCbCr422_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420ToYCbCr422_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCrCb420ToYCbCr422_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);

/* 4:1:1 <-> 4:2:0 (lossless re-pack: 4:2:0 chroma row k takes the samples of 4:1:1 rows 2k and
 * 2k+1 alternately; minimum 4 x 2, width to a multiple of 4, height to even) and 4:1:1 <-> 4:2:2
 * (each sample twice / every second sample; minimum width 4, any height: 0 or less writes
 * nothing, except YCbCr422ToYCbCr411_8u_C2P3R, whose height must be at least 1). */
Status kvriYCbCr411ToYCbCr420_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr411ToYCrCb420_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr411ToYCbCr420_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCbCr411ToYCbCr420_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420ToYCbCr411_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420ToYCbCr411_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCrCb420ToYCbCr411_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCbCr411ToYCbCr422_8u_P2C2R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr411ToYCbCr422_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr411ToYCbCr422_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr411ToYCrCb422_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr411ToYCbCr422_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr411ToYCrCb422_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriCbYCr422ToYCbCr411_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422ToYCbCr411_8u_C2P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCbCr422ToYCbCr411_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCrCb422ToYCbCr411_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422ToYCbCr411_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCbCr422ToYCbCr411_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);

/* Same sampling, other layout. 4:2:2: minimum width 2, width rounded down to even, height at
 * least 1 (any height for the two ToYCrCb422 forms); 4:1:1: minimum width 4, any height;
 * 4:2:0: minimum 2 x 2, both rounded down to even. */
Status kvriCbYCr422ToYCbCr422_8u_C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr422ToCbYCr422_8u_C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr422ToYCrCb422_8u_C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriCbYCr422ToYCbCr422_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCrCb422ToYCbCr422_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr422_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep, ImageSize roiSize);
/* Returns WarningOddSize when the width is odd (the even part is converted). */
Status kvriYCbCr422ToCbYCr422_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr422ToYCrCb422_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYCbCr411_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr411_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriYCbCr420_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCbCr420_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
/* NOTE: in spite of its name the destination planes are Y, Cb, Cr: plane 1 receives Cb
 * (the even chroma bytes) and plane 2 Cr. Tests pointers and array, then width and height
 * of at least 1, then the destination planes, then the 2 x 2 minimum. */
Status kvriYCbCr420ToYCrCb420_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr, int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
Status kvriYCrCb420ToYCbCr420_8u_P3P2R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDstY, int dstYStep, uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);

/* Luma extraction. */
/* Luma of a Y0, Cb, Y1, Cr image as one byte per pixel; any width and height of at least 1. */
Status kvriYCbCr422ToGray_8u_C2C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif
