// Implementations of the exported interlaced, deinterlacing, interpolating and
// 16:2:0 chroma conversions (reached through the entry table), and the kernels
// that can be called on their own.
#pragma once

#include "frame/base.h"

KVR_IMPL Status q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                             const int dstStep[3], ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr422To420_Interlace_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr420To422_Interlace_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* const pDst[3], const int dstStep[3], ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                             uint8_t* pDst, int dstStep, ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr,
                                                          int srcCbCrStep, uint8_t* pDst, int dstStep,
                                                          ImageSize roiSize, int sliceCode);
KVR_IMPL Status q4_kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr,
                                                          int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3],
                                                          ImageSize roiSize, int sliceCode);
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R(const uint8_t* pSrcY, int srcYStep, const uint8_t* pSrcCbCr,
                                                          int srcCbCrStep, uint8_t* const pDst[3], const int dstStep[3],
                                                          ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_Filter_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                        uint8_t* const pDst[3], const int dstStep[3],
                                                        ImageSize roiSize);
KVR_IMPL Status q4_kvriYCrCb420ToYCbCr422_Filter_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                        uint8_t* const pDst[3], const int dstStep[3],
                                                        ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr1620To420_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                             const int dstStep[3], ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr411To420_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                            const int dstStep[3], ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr420To1620_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                             const int dstStep[3], ImageSize roiSize);
KVR_IMPL Status q4_kvriYCbCr420To411_8u_P3R(const uint8_t* const pSrc[3], const int srcStep[3], uint8_t* const pDst[3],
                                            const int dstStep[3], ImageSize roiSize);
