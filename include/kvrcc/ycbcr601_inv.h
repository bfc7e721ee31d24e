/* kvrcc: BT.601 studio-range YCbCr to RGB.
 *
 * Y 16..235 and Cb, Cr 16..240 (every byte value accepted) to 8-bit RGB or BGR,
 * saturated to 0..255. Chroma 4:4:4, planar 4:2:0 and 4:1:1, and packed or planar
 * 4:2:2. src[3] holds the Y, Cb, Cr planes (Y, Cr, Cb for YCrCb420); dst[3] the
 * R, G, B planes. C4 destinations receive `alpha` in byte 3; AC4 destinations keep
 * their byte 3. 4:2:0 conversions of an odd width or height convert the whole 2x2
 * blocks, leave the last row or column as it was and return WarningOddSize. */
#ifndef KVRCC_YCBCR601_INV_H
#define KVRCC_YCBCR601_INV_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 4:4:4 */
Status kvriYCbCrToBGR_8u_P3C4R(const uint8_t* const src[3], int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize,
                               uint8_t alpha);
Status kvriYCbCrToRGB_8u_P3C4R(const uint8_t* const src[3], int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize,
                               uint8_t alpha);
Status kvriYCbCrToBGR_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCrToRGB_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCrToRGB_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCrToRGB_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3], int dstStep,
                             ImageSize roiSize);
Status kvriYCbCrToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);

/* Planar 4:2:0 and 4:1:1; one step per plane. */
Status kvriYCbCr420ToBGR_8u_P3C4R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize, uint8_t alpha);
Status kvriYCrCb420ToRGB_8u_P3C4R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize, uint8_t alpha);
Status kvriYCbCr420ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize);
Status kvriYCbCr420ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize);
/* Chroma interpolated along the row (odd pixels take the rounded-up mean of their
 * sample and the next). */
Status kvriYCrCb420ToBGR_Filter_8u_P3C4R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                         ImageSize roiSize, uint8_t alpha);
/* Width at least 4; the last width % 4 pixels take the last whole group's chroma. */
Status kvriYCbCr411ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize);
Status kvriYCbCr411ToBGR_8u_P3C4R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize, uint8_t alpha);

/* Packed 4:2:2 (YCbCr422: Y0 Cb Y1 Cr; YCrCb422: Y0 Cr Y1 Cb; CbYCr422: Cb Y0 Cr Y1).
 * An odd last pixel takes the chroma byte of its half group and the second chroma
 * byte of the pair before it. */
Status kvriYCbCr422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize,
                                  uint8_t alpha);
Status kvriYCbCr422ToRGB_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize,
                                  uint8_t alpha);
Status kvriYCrCb422ToBGR_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCrCb422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize,
                                  uint8_t alpha);
Status kvriYCrCb422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCrCb422ToRGB_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize,
                                  uint8_t alpha);
Status kvriCbYCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCr422ToBGR_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCr422ToRGB_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], int dstStep,
                                  ImageSize roiSize);
Status kvriYCrCb422ToRGB_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], int dstStep,
                                  ImageSize roiSize);
/* Planar 4:2:2, width at least 2; an odd last column is left as it was. */
Status kvriYCbCr422ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize);
Status kvriYCbCr422ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcSteps[3], uint8_t* dst, int dstStep,
                                  ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif
