/* kvrcc: Full-range YUV conversions.
 *
 * Y = 0.299R + 0.587G + 0.114B over 0..255, U = 0.492(B - Y) + 128,
 * V = 0.877(R - Y) + 128, and back. Planar 4:2:2 chroma rows hold
 * width/2 + (width & 1) samples; 4:2:0 chroma planes width/2 by height/2 and
 * only whole 2x2 blocks are converted (WarningOddSize for an odd width or
 * height, the odd row or column left unwritten). Functions without R take a
 * contiguous image and derive the steps from the width. */
#ifndef KVRCC_YUV_FULL_H
#define KVRCC_YUV_FULL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RGB to YUV 4:4:4 */
Status kvriRGBToYUV_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYUV_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
/* The three planes share one dstStep because 4:4:4 chroma is as wide as luma; the subsampled forms
   below take a step per plane instead. */
Status kvriRGBToYUV_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriRGBToYUV_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep,
                           ImageSize roiSize);
/* pDst must hold four plane pointers here, not three. An array bound in a parameter is not
   enforced by the language, so a three-element array would still compile. */
Status kvriRGBToYUV_8u_AC4P4R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[4], int dstStep, ImageSize roiSize);

/* RGB to YUV 4:2:2 (C2: Y0, U, Y1, V) and 4:2:0 */
Status kvriRGBToYUV422_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
/* Each plane has its own step because the chroma rows are shorter: at width 5 a Y row holds 5
   samples and a U or V row 5/2 + 1 = 3. */
Status kvriRGBToYUV422_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstSteps[3],
                                ImageSize roiSize);
/* With no step arguments, rows must follow each other without padding: at width 5 the source rows
   lie 15 bytes apart. Padded images need the R form. */
Status kvriRGBToYUV422_8u_C3P3(const uint8_t* pSrc, uint8_t* const pDst[3], ImageSize roiSize);
Status kvriRGBToYUV422_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], const int dstSteps[3],
                              ImageSize roiSize);
Status kvriRGBToYUV422_8u_P3(const uint8_t* const pSrc[3], uint8_t* const pDst[3], ImageSize roiSize);
/* A 5x5 region converts as 4x4 with 2x2 chroma samples and returns 35, which is positive although
   output was written. Callers should therefore test for status < 0 rather than != 0 to detect
   failure. */
Status kvriRGBToYUV420_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstSteps[3],
                                ImageSize roiSize);
Status kvriRGBToYUV420_8u_C3P3(const uint8_t* pSrc, uint8_t* const pDst[3], ImageSize roiSize);
Status kvriRGBToYUV420_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], const int dstSteps[3],
                              ImageSize roiSize);
Status kvriRGBToYUV420_8u_P3(const uint8_t* const pSrc[3], uint8_t* const pDst[3], ImageSize roiSize);
/* Only the source byte order changes to B, G, R; the formulas still weight each colour by its own
   factor. */
Status kvriBGRToYUV420_8u_AC4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstSteps[3],
                                 ImageSize roiSize);

/* YUV 4:4:4 to RGB */
Status kvriYUVToRGB_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
/* Solving the forward formulas gives R = Y + 1.140(V - 128), B = Y + 2.033(U - 128) and G = Y -
   0.395(U - 128) - 0.581(V - 128), so U = V = 128 yields a grey with R = G = B = Y. */
Status kvriYUVToRGB_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYUVToRGB_8u_C3C4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                             uint8_t alpha);
Status kvriYUVToRGB_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYUVToRGB_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep,
                           ImageSize roiSize);

/* YUV 4:2:0 and 4:2:2 to RGB (P3AC4R writes 0 into the fourth byte) */
Status kvriYUV420ToRGB_8u_P3(const uint8_t* const pSrc[3], uint8_t* const pDst[3], ImageSize roiSize);
Status kvriYUV420ToRGB_8u_P3C3(const uint8_t* const pSrc[3], uint8_t* pDst, ImageSize roiSize);
/* One U and one V sample serve a 2x2 block of pixels, so two luma rows go with each chroma row. */
Status kvriYUV420ToRGB_8u_P3C3R(const uint8_t* const pSrc[3], const int srcSteps[3], uint8_t* pDst, int dstStep,
                                ImageSize roiSize);
Status kvriYUV420ToRGB_8u_P3R(const uint8_t* const pSrc[3], const int srcSteps[3], uint8_t* const pDst[3], int dstStep,
                              ImageSize roiSize);
Status kvriYUV420ToBGR_8u_P3C3R(const uint8_t* const pSrc[3], const int srcSteps[3], uint8_t* pDst, int dstStep,
                                ImageSize roiSize);
/* The zero fourth byte means a caller needing opaque pixels must fill it afterwards, as there is
   no alpha parameter. */
Status kvriYUV420ToRGB_8u_P3AC4R(const uint8_t* const pSrc[3], const int srcSteps[3], uint8_t* pDst, int dstStep,
                                 ImageSize roiSize);
/* Four source bytes carry two pixels that share one U and one V. */
Status kvriYUV422ToRGB_8u_C2C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriYUV422ToRGB_8u_P3(const uint8_t* const pSrc[3], uint8_t* const pDst[3], ImageSize roiSize);
Status kvriYUV422ToRGB_8u_P3C3(const uint8_t* const pSrc[3], uint8_t* pDst, ImageSize roiSize);
/* Chroma width rounds up here, so at width 5 the last column has its own sample, index 2, unlike
   in 4:2:0. */
Status kvriYUV422ToRGB_8u_P3C3R(const uint8_t* const pSrc[3], const int srcSteps[3], uint8_t* pDst, int dstStep,
                                ImageSize roiSize);
Status kvriYUV422ToRGB_8u_P3R(const uint8_t* const pSrc[3], const int srcSteps[3], uint8_t* const pDst[3], int dstStep,
                              ImageSize roiSize);
Status kvriYUV422ToRGB_8u_P3AC4R(const uint8_t* const pSrc[3], const int srcSteps[3], uint8_t* pDst, int dstStep,
                                 ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif
