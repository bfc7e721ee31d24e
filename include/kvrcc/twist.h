/* kvrcc: colour twist, a caller's matrix applied to every pixel.
 *
 * 3x4 form: for channels s0, s1, s2 of a pixel, output channel k is
 *   (t[k][3] + t[k][0]*s0) + (t[k][2]*s2 + t[k][1]*s1)
 * in single precision, each product and sum rounded on its own in exactly this
 * order (no fused multiply-add). Column 3 is an offset in the units of the data.
 *
 * Float data is stored as computed (NaN and infinities included) and follows the
 * calling thread's rounding mode. The ColorTwist32f forms on 8u, 16u and 16s data
 * clamp each result to the type's range first (NaN and +inf give the maximum,
 * -inf the minimum) and then round to nearest, ties to even: the call selects
 * round-to-nearest in MXCSR for its duration. If the caller had another rounding
 * mode, the caller's whole MXCSR (exception flags included) is loaded back on
 * return; if the caller was already in round-to-nearest, MXCSR is not written
 * and the exception flags the arithmetic raised stay set. Flush-to-zero and
 * denormals-are-zero stay as the caller set them.
 *
 * Layouts: C3 three interleaved channels; AC4 four, the fourth neither used nor
 * written (it keeps its contents, also in a separate destination); P3 three
 * planes sharing one step per side, placed anywhere in memory. I forms work in
 * place. Steps are in bytes and must be at least 1.
 *
 * Statuses, in this order: StatusNullPointer (an image pointer, a plane pointer
 * array or one of its planes, or the matrix), StatusSizeError (width or height
 * below 1), StatusStepError (a step below 1). Nothing is written on failure.
 *
 * Large float C3 regions (more than 34992 elements) are written with
 * non-temporal stores; kvriColorTwist_32f_C4R writes 16-byte-aligned rows with
 * non-temporal stores at any size. Both fence their stores before returning. */
#ifndef KVRCC_TWIST_H
#define KVRCC_TWIST_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 32-bit float, 3x4 matrix. */
Status kvriColorTwist_32f_C3R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize,
                              const float twist[3][4]);
Status kvriColorTwist_32f_C3IR(float* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist_32f_AC4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize,
                               const float twist[3][4]);
Status kvriColorTwist_32f_AC4IR(float* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist_32f_P3R(const float* const pSrc[3], int srcStep, float* const pDst[3], int dstStep,
                              ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist_32f_IP3R(float* const pSrcDst[3], int srcDstStep, ImageSize roiSize,
                               const float twist[3][4]);

/* Unsigned 8-bit data, 3x4 float matrix. */
Status kvriColorTwist32f_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                const float twist[3][4]);
Status kvriColorTwist32f_8u_C3IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                 const float twist[3][4]);
Status kvriColorTwist32f_8u_AC4IR(uint8_t* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_8u_P3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* const pDst[3], int dstStep,
                                ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_8u_IP3R(uint8_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize,
                                 const float twist[3][4]);

/* Unsigned 16-bit data, 3x4 float matrix. */
Status kvriColorTwist32f_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                                 const float twist[3][4]);
Status kvriColorTwist32f_16u_C3IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                  ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_16u_AC4IR(uint16_t* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_16u_P3R(const uint16_t* const pSrc[3], int srcStep, uint16_t* const pDst[3], int dstStep,
                                 ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_16u_IP3R(uint16_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize,
                                  const float twist[3][4]);

/* Signed 16-bit data, 3x4 float matrix. */
Status kvriColorTwist32f_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                 const float twist[3][4]);
Status kvriColorTwist32f_16s_C3IR(int16_t* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                  const float twist[3][4]);
Status kvriColorTwist32f_16s_AC4IR(int16_t* pSrcDst, int srcDstStep, ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_16s_P3R(const int16_t* const pSrc[3], int srcStep, int16_t* const pDst[3], int dstStep,
                                 ImageSize roiSize, const float twist[3][4]);
Status kvriColorTwist32f_16s_IP3R(int16_t* const pSrcDst[3], int srcDstStep, ImageSize roiSize,
                                  const float twist[3][4]);

/* Four-channel float data, 4x4 matrix, all four channels in and out, no offset:
 *   d[k] = ((t[k][0]*s0 + t[k][1]*s1) + t[k][2]*s2) + t[k][3]*s3
 * in the calling thread's rounding mode, without clamping. */
Status kvriColorTwist_32f_C4R(const float* pSrc, int srcStep, float* pDst, int dstStep, ImageSize roiSize,
                              const float twist[4][4]);

#ifdef __cplusplus
}
#endif

#endif
