// Implementations and drivers of the BT.601 4:2:2 packers and the CbYCr
// unpacker (internal; the exported entries jump to the q4_ implementations).
#pragma once

#include <array>

#include "frame/base.h"

// Four-byte BGR to Cb,Y0,Cr,Y1, with its aligned and general drivers.
KVR_IMPL Status q4_kvriBGRToCbYCr422_8u_AC4C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                               ImageSize roiSize);
KVR_IMPL void q4_myAlBGRToCbYCr422_8u_AC4C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                             int dstStep);
KVR_IMPL void q4_myBGRToCbYCr422_8u_AC4C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                           int dstStep);

// RGB to Cb,Y0,Cr,Y1 with chroma filtered 1/4, 1/2, 1/4; plain and gamma-corrected.
KVR_IMPL Status q4_kvriRGBToCbYCr422_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                              ImageSize roiSize);
KVR_IMPL Status q4_kvriRGBToCbYCr422Gamma_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                                   ImageSize roiSize);
KVR_IMPL void q4_myRGBToCbYCr422Gamma_8u_C3C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                               int dstStep);
// The BT.709 transfer function on 8-bit values (255 * V(v / 255), rounded).
KVR_IMPL const std::array<int32_t, 256> tableFwd8u;

// Cb,Y0,Cr,Y1 to B,G,R,alpha, with its aligned and general drivers.
KVR_IMPL Status q4_kvriCbYCr422ToBGR_8u_C2C4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                              ImageSize roiSize, uint8_t alpha);
KVR_IMPL void q4_myAlCbYCr422ToBGR_8u_C2AC4R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                             int dstStep, uint8_t alpha);
KVR_IMPL void q4_myCbYCr422ToBGR_8u_C2AC4R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                           int dstStep, uint8_t alpha);
