/* kvrcc: BT.709 and v210 conversions. */
#ifndef KVRCC_BT709_H
#define KVRCC_BT709_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* BT.709 studio range (709CSC: luma 16..235, chroma 16..240).
 * B, G, R (or B, G, R, unused) pixels to 4:2:0: semi-planar (a Y plane and one plane
 * of Cb, Cr pairs) or planar (pDst and dstStep ordered Y, Cb, Cr; Y, Cr, Cb for the
 * YCrCb420 names). Odd widths or heights convert the even part and return
 * WarningOddSize. */
Status kvriBGRToYCbCr420_709CSC_8u_AC4P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep,
                                          uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriBGRToYCbCr420_709CSC_8u_C3P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep,
                                         uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
Status kvriBGRToYCbCr420_709CSC_8u_AC4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                          const int dstStep[3], ImageSize roiSize);
Status kvriBGRToYCbCr420_709CSC_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3],
                                         ImageSize roiSize);
Status kvriBGRToYCrCb420_709CSC_8u_AC4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                          const int dstStep[3], ImageSize roiSize);
Status kvriBGRToYCrCb420_709CSC_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3],
                                         ImageSize roiSize);

/* Planar Y, Cb, Cr back to B, G, R: 4:2:0 with one step per plane, and 4:4:4 with one
 * step shared by the three planes (the four-byte form writes alpha to byte 3). */
Status kvriYCbCr420ToBGR_709CSC_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst, int dstStep,
                                         ImageSize roiSize);
Status kvriYCbCrToBGR_709CSC_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                      ImageSize roiSize);
Status kvriYCbCrToBGR_709CSC_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                      ImageSize roiSize, uint8_t alpha);

/* BT.709 with full-range luma (709HDTV): luma is the weighted sum of R, G, B, chroma
 * is centred on 128, and every forward output lies in 1..254.
 * B, G, R pixels to packed Cb, Y0, Cr, Y1 (odd widths end with the last pixel's
 * own Cb and its Y) or to planar 4:2:0 (Y, Cb, Cr). */
Status kvriBGRToCbYCr422_709HDTV_8u_AC4C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                           ImageSize roiSize);
Status kvriBGRToCbYCr422_709HDTV_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                          ImageSize roiSize);
Status kvriBGRToYCbCr420_709HDTV_8u_AC4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                           const int dstStep[3], ImageSize roiSize);

/* Packed Cb, Y0, Cr, Y1 or planar 4:2:0 back to B, G, R (four-byte forms write alpha
 * to byte 3). An odd last pixel of a 4:2:2 row takes the Cr of the pair before it;
 * a row of width 1 uses its Cb as Cr. Nothing past 2 * width bytes of a row is read. */
Status kvriCbYCr422ToBGR_709HDTV_8u_C2C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                          ImageSize roiSize);
Status kvriCbYCr422ToBGR_709HDTV_8u_C2C4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                          ImageSize roiSize, uint8_t alpha);
Status kvriYCbCr420ToBGR_709HDTV_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* pDst,
                                          int dstStep, ImageSize roiSize, uint8_t alpha);

/* 10-bit v210 rows (six pixels in four 32-bit words) to one 16-bit value per pixel:
 * 5-6-5 colour (B or R in the low bits) or the 10-bit luma. srcStep counts 32-bit
 * words and dstStep 16-bit values; both must be at least 1. */
Status kvriYUV422v210ToBGR_709HDTV_32u16u_C3(const uint32_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                             ImageSize roiSize);
Status kvriYUV422v210ToRGB_709HDTV_32u16u_C3(const uint32_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                             ImageSize roiSize);
Status kvriYUV422v210ToGray_709HDTV_32u16u_C3C1(const uint32_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                                ImageSize roiSize);

#ifdef __cplusplus
}
#endif

#endif
