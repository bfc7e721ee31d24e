/* kvrcc: gamma correction and tone mapping.
 *
 * The curve is the BT.709 transfer function on a normalised value v:
 *   forward F(v) = 4.5 v below 0.018, 1.099 v^0.45 - 0.099 from 0.018 on;
 *   inverse G(v) = v / 4.5 below 0.0812, ((v + 0.099) / 1.099)^(1/0.45) from 0.0812 on.
 * A value at a threshold takes the power segment. The inverse threshold is 0.0812
 * (not 0.081): it lies above the point where the two inverse segments meet, so
 * the inverse curve steps down slightly where its power segment begins (16-bit:
 * 5321 -> 1182, 5322 -> 1179). This is kept on purpose; the tables pin it.
 *
 * Layouts: C3 is three interleaved channels; AC4 is four, of which only the first
 * three are read and written (the fourth is left as it is); P3 is three planes
 * sharing one step per side; I is in place. Steps are in bytes and must be at
 * least 1 (StatusStepError); they are not compared with the row's width.
 * Statuses: StatusNullPointer for a null pointer, plane-pointer array or plane,
 * then StatusSizeError for a width or height below 1, then StatusStepError. */
#ifndef KVRCC_GAMMA_H
#define KVRCC_GAMMA_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 8- and 16-bit data: each element is replaced by its entry in a fixed table of
 * the curve (entry i is N * F(i / N) or N * G(i / N), N = 255 or 65535, rounded
 * through single precision to the nearest integer, ties to even). */
Status kvriGammaFwd_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaFwd_8u_C3IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaFwd_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaFwd_8u_AC4IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaFwd_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriGammaFwd_8u_IP3R(uint8_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize);
Status kvriGammaInv_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaInv_8u_C3IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaInv_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaInv_8u_AC4IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaInv_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriGammaInv_8u_IP3R(uint8_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize);

Status kvriGammaFwd_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaFwd_16u_C3IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaFwd_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaFwd_16u_AC4IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaFwd_16u_P3R(const uint16_t* const pSrc[3], int srcStep, uint16_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriGammaFwd_16u_IP3R(uint16_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize);
Status kvriGammaInv_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaInv_16u_C3IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaInv_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize);
Status kvriGammaInv_16u_AC4IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize);
Status kvriGammaInv_16u_P3R(const uint16_t* const pSrc[3], int srcStep, uint16_t* const pDst[3], int dstStep, ImageSize roiSize);
Status kvriGammaInv_16u_IP3R(uint16_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize);
/* Float data over the value range [vMin, vMax]: each value x becomes
 * vMin + range * F((x - vMin) / range) (or G), range = vMax - vMin in single
 * precision. Values outside the range are not clipped: below the threshold the
 * linear segment continues (so values below vMin map linearly), above it the
 * power segment does. StatusRangeError, before any other check, when range is
 * not greater than 0 or is NaN (a NaN vMin or vMax). The normalised value is
 * formed in double precision by GammaFwd_32f_AC4IR, GammaFwd_32f_P3R,
 * GammaFwd_32f_IP3R, GammaInv_32f_AC4R, GammaInv_32f_AC4IR, GammaInv_32f_P3R and
 * GammaInv_32f_IP3R, in single precision by the others, and always in double
 * precision when the range is so small that its single-precision reciprocal
 * overflows; in-place and not-in-place twins of different precision can differ
 * in the last bits. */
Status kvriGammaFwd_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaFwd_32f_C3IR(float* pSrcDst, int srcDstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaFwd_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaFwd_32f_AC4IR(float* pSrcDst, int srcDstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaFwd_32f_P3R(const float* const pSrc[3], int srcStep, float* const pDst[3], int dstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaFwd_32f_IP3R(float* const pSrcDst[3], int srcDstStep, ImageSize roiSize, float vMin, float vMax);

Status kvriGammaInv_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaInv_32f_C3IR(float* pSrcDst, int srcDstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaInv_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaInv_32f_AC4IR(float* pSrcDst, int srcDstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaInv_32f_P3R(const float* const pSrc[3], int srcStep, float* const pDst[3], int dstStep, ImageSize roiSize, float vMin, float vMax);
Status kvriGammaInv_32f_IP3R(float* const pSrcDst[3], int srcDstStep, ImageSize roiSize, float vMin, float vMax);
/* Tone mapping of one float channel to 8 bits, with one scale for the region.
 * Linear: the region's maximum m maps to 255 (scale 255 / m, product truncated);
 * values below 0 give 0. Mean: twice the region's mean maps to 255 (the mean to
 * 127 or 128); products are truncated and clamped to 0..255. Both return
 * WarningNoOperation and write nothing when the statistic is negative, fill the
 * destination with 0 when it is 0, NaN or below the smallest normal float, and
 * give 0 for NaN pixels. Linear: when the maximum is so small that 255 / m
 * overflows, each value maps as x / m * 255, so the maximum still gives 255.
 * StatusNullPointer for a null pointer, then StatusSizeError for a width or
 * height below 1; the steps are not checked. The destination may be the source
 * itself (same address and step), which converts the image in place. */
Status kvriToneMapLinear_32f8u_C1R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriToneMapMean_32f8u_C1R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif
