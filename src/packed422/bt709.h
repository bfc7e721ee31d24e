// Internal entry points of the BT.709 conversions: row drivers and row kernels
// (the implementations q4_kvri* are declared from the export list, through base.h).
#pragma once

#include "frame/base.h"

// Studio range: B, G, R to 4:2:0.
KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_AC4P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep,
                                                   uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
// Same work as the AC4 form on 3-byte source pixels. Neither tests its arguments; the q4_kvri*
// entry points do that first. Rows are taken in pairs, so an odd last row is neither read nor
// written.
KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_C3P2R(const uint8_t* pSrc, int srcStep, uint8_t* pDstY, int dstYStep,
                                                  uint8_t* pDstCbCr, int dstCbCrStep, ImageSize roiSize);
// pDst and dstStep hold Y, Cb, Cr in that order. The Y, Cr, Cb entry points swap entries 1 and 2
// before they call this.
KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_AC4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                   const int dstStep[3], ImageSize roiSize);
// Must keep the parameter list of the AC4 form, because both are passed as the same template
// argument type.
KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                  const int dstStep[3], ImageSize roiSize);

// Studio range: planar 4:2:0 and 4:4:4 to B, G, R.
KVR_IMPL void q4_myYCbCr420ToBGR_709CSC_8u_P3C3R(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                                                 int n, int m, int yStep, int cbStep, int crStep, int dstStep);
// n counts chroma samples, not pixels: n = 5 writes 10 pixels to d0 and 10 to d1.
KVR_IMPL void q4_innerYCbCr420ToBGR_709CSC_8u_P3C3R(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb,
                                                    const uint8_t* cr, uint8_t* d0, uint8_t* d1, int n);
// One srcStep serves all three planes, so they must share a row pitch.
KVR_IMPL void q4_ownYCbCrToBGR_709CSC_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                               ImageSize roiSize);
// Green is formed by subtracting floored products instead of adding negated ones, so it can differ
// slightly from the 3-byte form.
KVR_IMPL void q4_ownYCbCrToBGR_709CSC_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                               ImageSize roiSize, uint8_t alpha);

// Full-range luma: B, G, R to Cb, Y0, Cr, Y1 and to planar 4:2:0.
KVR_IMPL void q4_myAlBGRToCbYCr422_709HDTV_8u_AC4C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height,
                                                     int srcStep, int dstStep);
// Unaligned twin of the Al form above; the parameter lists must match because one call site picks
// between them.
KVR_IMPL void q4_myBGRToCbYCr422_709HDTV_8u_AC4C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height,
                                                   int srcStep, int dstStep);
// Has no Al twin, and takes its block column count from a different split than the 4-byte forms.
KVR_IMPL void q4_myBGRToCbYCr422_709HDTV_8u_C3C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height,
                                                  int srcStep, int dstStep);
KVR_IMPL void q4_ownBGRToYCbCr420_709HDTV_8u_AC4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                    const int dstStep[3], ImageSize roiSize);

// Full-range luma: Cb, Y0, Cr, Y1 and planar 4:2:0 to B, G, R.
KVR_IMPL void q4_myCbYCr422ToBGR_709HDTV_8u_C2C3R(const uint8_t* pSrc, uint8_t* pDst, int width, int height,
                                                  int srcStep, int dstStep);
// Uses aligned access for both source and destination, so every row start has to be aligned, not
// just the first.
KVR_IMPL void q4_myAlCbYCr422ToBGR_709HDTV_8u_C2C4R(const uint8_t* pSrc, uint8_t* pDst, int width, int height,
                                                    int srcStep, int dstStep, uint8_t alpha);
KVR_IMPL void q4_myCbYCr422ToBGR_709HDTV_8u_C2C4R(const uint8_t* pSrc, uint8_t* pDst, int width, int height,
                                                  int srcStep, int dstStep, uint8_t alpha);
// n and m count pixel pairs and row pairs: a 7x5 image arrives as n = 3, m = 2, and 6x4 pixels are
// written.
KVR_IMPL void q4_myYCbCr420ToBGR_709HDTV_8u_P3C4R(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* dst,
                                                  int n, int m, int yStep, int cbStep, int crStep, int dstStep,
                                                  uint8_t alpha);
// With n = 7, pixels 0 to 7 take the block arithmetic and 8 to 13 the exact one.
KVR_IMPL void q4_innerYCbCr420ToBGR_709HDTV_8u_P3C4R(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb,
                                                     const uint8_t* cr, uint8_t* d0, uint8_t* d1, int n, uint8_t alpha);
