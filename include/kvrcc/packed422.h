/* kvrcc: BT.601 packing into 4:2:2 and its unpacker.
 *
 * Studio range: luma 16..235, chroma 16..240 around 128. Each horizontal pixel
 * pair shares one Cb and one Cr. Byte orders: YCbCr422 is Y0,Cb,Y1,Cr; YCrCb422
 * is Y0,Cr,Y1,Cb; CbYCr422 is Cb,Y0,Cr,Y1. Planar destinations are Y (full
 * width), Cb and Cr (half width), each with its own step; planar sources are R,
 * G, B sharing one step. */
#ifndef KVRCC_PACKED422_H
#define KVRCC_PACKED422_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pair chroma from the mean of the pair. An odd last column is neither read nor
 * written. The BGR and the planar-destination forms need a width of at least 2. */
Status kvriBGRToYCbCr422_8u_AC4C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToYCbCr422_8u_AC4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3],
                                   ImageSize roiSize);
Status kvriBGRToYCbCr422_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriBGRToYCbCr422_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3],
                                  ImageSize roiSize);
Status kvriRGBToYCbCr422_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCbCr422_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], const int dstStep[3],
                                  ImageSize roiSize);
Status kvriRGBToYCbCr422_8u_P3C2R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                  ImageSize roiSize);
Status kvriRGBToYCrCb422_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCrCb422_8u_P3C2R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                  ImageSize roiSize);

/* Four-byte BGR (fourth byte ignored) to Cb,Y0,Cr,Y1. An odd last pixel gets its
 * own Cb and its Y, so every row writes 2 * width bytes. */
Status kvriBGRToCbYCr422_8u_AC4C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);

/* RGB to Cb,Y0,Cr,Y1 with chroma filtered 1/4, 1/2, 1/4 around the pair's first
 * pixel (the left neighbour of a row's first pair counts as gray). The Gamma form
 * first passes R, G and B through the BT.709 transfer function. An odd last pixel
 * gets its own Cb and its Y. */
Status kvriRGBToCbYCr422_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);
Status kvriRGBToCbYCr422Gamma_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize);

/* Cb,Y0,Cr,Y1 to B,G,R,alpha. An odd last pixel (Cb, Y) takes the Cr of the pair
 * before it; a row of width 1 uses its Cb as Cr. Nothing past 2 * width bytes of a
 * row is read. */
Status kvriCbYCr422ToBGR_8u_C2C4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                  uint8_t alpha);

#ifdef __cplusplus
}
#endif

#endif
