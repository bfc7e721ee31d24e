/* kvrcc: RGB to BT.601 studio-range YCbCr (4:4:4, planar 4:2:0 and 4:1:1,
 * semi-planar 4:2:0) and semi-planar 4:2:0 YCbCr back to RGB. */
#ifndef KVRCC_YCBCR601_FWD_H
#define KVRCC_YCBCR601_FWD_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RGB -> YCbCr 4:4:4: Y 16..235, Cb and Cr 16..240. AC4 sources ignore byte 3;
 * the AC4 destination keeps byte 3 of every pixel. Planar destinations share dstStep. */
Status kvriRGBToYCbCr_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCbCr_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriRGBToYCbCr_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], int dstStep, ImageSize roiSize);
Status kvriRGBToYCbCr_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], int dstStep, ImageSize roiSize);
Status kvriRGBToYCbCr_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3], int dstStep,
                             ImageSize roiSize);

/* RGB / BGR -> planar YCbCr 4:2:0 (planes Y, Cb, Cr; YCrCb: Y, Cr, Cb) and 4:1:1,
 * one step per plane. An odd width or height (4:1:1: a width not a multiple of 4)
 * gives WarningOddSize with the leftover row and column untouched. */
Status kvriRGBToYCbCr420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                  ImageSize roiSize);
Status kvriBGRToYCbCr420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                  ImageSize roiSize);
Status kvriBGRToYCrCb420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                  ImageSize roiSize);
Status kvriBGRToYCbCr420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                   ImageSize roiSize);
Status kvriBGRToYCrCb420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                   ImageSize roiSize);
Status kvriRGBToYCrCb420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                   ImageSize roiSize);
Status kvriBGRToYCbCr411_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                   ImageSize roiSize);
Status kvriBGRToYCbCr411_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3], const int dstSteps[3],
                                  ImageSize roiSize);

/* RGB / BGR -> semi-planar YCbCr 4:2:0: a luma plane and a plane of Cb,Cr pairs. */
Status kvriBGRToYCbCr420_8u_AC4P2R(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                   int dstCbCrStep, ImageSize roiSize);
Status kvriBGRToYCbCr420_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                  int dstCbCrStep, ImageSize roiSize);
Status kvriRGBToYCbCr420_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                  int dstCbCrStep, ImageSize roiSize);
Status kvriRGBToYCbCr420_8u_C4P2R(const uint8_t* src, int srcStep, uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                  int dstCbCrStep, ImageSize roiSize);

/* Semi-planar YCbCr 4:2:0 (Cb,Cr pairs; YCrCb420: Cr,Cb pairs) -> RGB / BGR pixels;
 * C4 destinations receive alpha in byte 3. */
Status kvriYCbCr420ToBGR_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr, int srcCbCrStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCr420ToBGR_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr, int srcCbCrStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize, uint8_t alpha);
Status kvriYCbCr420ToRGB_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr, int srcCbCrStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCbCr420ToRGB_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr, int srcCbCrStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize, uint8_t alpha);
Status kvriYCrCb420ToBGR_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb, int srcCrCbStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCrCb420ToBGR_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb, int srcCrCbStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize, uint8_t alpha);
Status kvriYCrCb420ToRGB_8u_P2C3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb, int srcCrCbStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize);
Status kvriYCrCb420ToRGB_8u_P2C4R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCrCb, int srcCrCbStep,
                                  uint8_t* dst, int dstStep, ImageSize roiSize, uint8_t alpha);

#ifdef __cplusplus
}
#endif

#endif
