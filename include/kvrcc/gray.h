/* kvrcc: colour to gray, gray to colour, and YCoCg / YCoCg-R planes.
 *
 * Colour to gray: gray = w0*c0 + w1*c1 + w2*c2 over channels 0, 1 and 2 (the
 * fourth channel of an AC4 source is never read). RGBToGray uses the weights
 * 0.299f, 0.587f, 0.114f; ColorToGray takes three caller weights, or those
 * defaults when the weight pointer is null.
 *  - 8u: Q15 fixed point, w = trunc(coeff * 32768 + 0.5). The first
 *    width & ~3 pixels (C3) or width & ~7 pixels (AC4) of a row take the
 *    vector form (floor(c0*w0/256) + floor(c1*w1/256) + floor(c2*w2/256) + 64) >> 7,
 *    the last pixels the exact form (c0*w0 + c1*w1 + c2*w2 + 16384) >> 15; the
 *    vector form is the exact one or one less, so a pixel's gray can depend
 *    on its position in the row.
 *  - 16u, 16s, 32f: single precision, ((c0*w0 + c1*w1) + c2*w2), rounded to
 *    an integer in the calling thread's rounding mode (never changed here).
 *    The 16s forms bias every channel by +32768 and the result by -32768, so
 *    weights that do not sum to 1 shift the result: weights (0.5, 0, 0) give
 *    -16384 for a pixel of zeros. This is deliberate.
 *  - Integer results saturate to the destination range on every path, for
 *    any weights (negative, or summing above 1) and in any rounding mode.
 *  - 32f results are not clamped; 64f computes in double with the caller's
 *    weights (the C3 form adds the terms of every second pixel of its blocks
 *    as (c1*w1 + c2*w2) + c0*w0, so the last bit can differ by position).
 *  - Steps are in bytes. The 16-bit and float forms convert them to elements
 *    by an arithmetic shift (a 16-bit step of 7 bytes addresses rows 6 bytes
 *    apart); the 8u and 64f forms use them as they are. Steps are not checked.
 *  Status: StatusNullPointer for a null image pointer, then StatusSizeError
 *  for a width or height below 1.
 *
 * Gray to colour: the gray value copied bit for bit into channels 0..2, the
 * alpha value into channel 3 of the C4 forms. Same statuses as above.
 *
 * YCoCg (BGR order; planes Y, Co, Cg in one pointer array with one step):
 *   Y = (R + 2G + B + 2) >> 2, Co = (R - B + 1) >> 1, Cg = (2G - R - B + 2) >> 2;
 *   inverse: t = Y - Cg, G = Y + Cg, R = t + Co, B = t - Co.
 * YCoCg-R (_Rev, exactly reversible):
 *   Co = R - B, t = B + (Co >> 1), Cg = G - t, Y = t + (Cg >> 1);
 *   inverse: t = Y - (Cg >> 1), G = Cg + t, B = t - (Co >> 1), R = B + Co.
 *  - 16s YCoCg planes saturate; 16s YCoCg-R planes and the inverse 16s and
 *    32s16s pixels keep the low 16 bits (arithmetic modulo 65536); 8u pixels
 *    clamp to 0..255.
 *  - Forward: StatusNullPointer for the plane array, then the source, then
 *    each plane pointer; inverse: the plane array, then the destination, then
 *    each plane pointer. Forms marked "size checked" then return
 *    StatusSizeError for a height or width below 1; the others treat such a
 *    region as empty and return StatusOk.
 * Offset YCoCg, 8u RGB order: Co and Cg planes hold the chroma plus 128,
 *   each value clamped to 0..255. The inverse gives the same bytes when its
 *   destination row overlaps a plane row as converting pixel by pixel from
 *   left to right. */
#ifndef KVRCC_GRAY_H
#define KVRCC_GRAY_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Colour to gray with caller weights (null: the default weights) */
Status kvriColorToGray_8u_C3C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                const float coeffs[3]);
Status kvriColorToGray_8u_AC4C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                 const float coeffs[3]);
Status kvriColorToGray_16u_C3C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                                 const float coeffs[3]);
Status kvriColorToGray_16u_AC4C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                                  const float coeffs[3]);
Status kvriColorToGray_16s_C3C1R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                 const float coeffs[3]);
Status kvriColorToGray_16s_AC4C1R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                  const float coeffs[3]);
Status kvriColorToGray_32f_C3C1R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize,
                                 const float coeffs[3]);
Status kvriColorToGray_32f_AC4C1R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize,
                                  const float coeffs[3]);
Status kvriColorToGray_64f_C3C1R(const double* pSrc, int srcStep, double* pDst, int dstStep, ImageSize roiSize,
                                 const double coeffs[3]);
Status kvriColorToGray_64f_AC4C1R(const double* pSrc, int srcStep, double* pDst, int dstStep, ImageSize roiSize,
                                  const double coeffs[3]);

/* Colour to gray with the weights 0.299, 0.587, 0.114 */
Status kvriRGBToGray_8u_C3C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToGray_8u_AC4C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToGray_16u_C3C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToGray_16u_AC4C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToGray_16s_C3C1R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToGray_16s_AC4C1R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToGray_32f_C3C1R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToGray_32f_AC4C1R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);

/* Gray to colour */
Status kvriGrayToRGB_8u_C1C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGrayToRGB_8u_C1C4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                              uint8_t alpha);
Status kvriGrayToRGB_16u_C1C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGrayToRGB_16u_C1C4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                               uint16_t alpha);
Status kvriGrayToRGB_32f_C1C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize);
Status kvriGrayToRGB_32f_C1C4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize,
                               float alpha);

/* BGR to YCoCg / YCoCg-R planes (size checked unless marked "no size check") */
Status kvriBGRToYCoCg_8u16s_C3P3R(const uint8_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                  ImageSize roiSize);
Status kvriBGRToYCoCg_8u16s_C4P3R(const uint8_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                  ImageSize roiSize);
Status kvriBGRToYCoCg_Rev_8u16s_C3P3R(const uint8_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                      ImageSize roiSize);
Status kvriBGRToYCoCg_Rev_8u16s_C4P3R(const uint8_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                      ImageSize roiSize);
Status kvriSBGRToYCoCg_16s32s_C3P3R(const int16_t* pSrc, int srcStep, int32_t* const pDst[3], int dstStep,
                                    ImageSize roiSize);
/* no size check */
Status kvriSBGRToYCoCg_16s32s_C4P3R(const int16_t* pSrc, int srcStep, int32_t* const pDst[3], int dstStep,
                                    ImageSize roiSize);
Status kvriSBGRToYCoCg_16s_C3P3R(const int16_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                 ImageSize roiSize);
Status kvriSBGRToYCoCg_16s_C4P3R(const int16_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                 ImageSize roiSize);
Status kvriSBGRToYCoCg_Rev_16s32s_C3P3R(const int16_t* pSrc, int srcStep, int32_t* const pDst[3], int dstStep,
                                        ImageSize roiSize);
/* no size check */
Status kvriSBGRToYCoCg_Rev_16s32s_C4P3R(const int16_t* pSrc, int srcStep, int32_t* const pDst[3], int dstStep,
                                        ImageSize roiSize);
/* no size check */
Status kvriSBGRToYCoCg_Rev_16s_C3P3R(const int16_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                     ImageSize roiSize);
/* no size check */
Status kvriSBGRToYCoCg_Rev_16s_C4P3R(const int16_t* pSrc, int srcStep, int16_t* const pDst[3], int dstStep,
                                     ImageSize roiSize);

/* YCoCg / YCoCg-R planes to BGR (no size check unless marked "size checked") */
Status kvriYCoCgToBGR_16s8u_P3C3R(const int16_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                  ImageSize roiSize);
Status kvriYCoCgToBGR_16s8u_P3C4R(const int16_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                  ImageSize roiSize, uint8_t alpha);
Status kvriYCoCgToBGR_Rev_16s8u_P3C3R(const int16_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                      ImageSize roiSize);
Status kvriYCoCgToBGR_Rev_16s8u_P3C4R(const int16_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                      ImageSize roiSize, uint8_t alpha);
Status kvriYCoCgToSBGR_16s_P3C3R(const int16_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                 ImageSize roiSize);
/* size checked */
Status kvriYCoCgToSBGR_16s_P3C4R(const int16_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                 ImageSize roiSize, int16_t alpha);
/* size checked */
Status kvriYCoCgToSBGR_32s16s_P3C3R(const int32_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                    ImageSize roiSize);
/* size checked */
Status kvriYCoCgToSBGR_32s16s_P3C4R(const int32_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                    ImageSize roiSize, int16_t alpha);
Status kvriYCoCgToSBGR_Rev_16s_P3C3R(const int16_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                     ImageSize roiSize);
Status kvriYCoCgToSBGR_Rev_16s_P3C4R(const int16_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                     ImageSize roiSize, int16_t alpha);
Status kvriYCoCgToSBGR_Rev_32s16s_P3C3R(const int32_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                        ImageSize roiSize);
Status kvriYCoCgToSBGR_Rev_32s16s_P3C4R(const int32_t* const pSrc[3], int srcStep, int16_t* pDst, int dstStep,
                                        ImageSize roiSize, int16_t alpha);

/* 8u RGB to and from YCoCg planes with chroma offset by 128
 * (forward size checked; the inverse treats an empty region as no work) */
Status kvriRGBToYCoCg_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], int dstStep,
                               ImageSize roiSize);
Status kvriYCoCgToRGB_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                               ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif
