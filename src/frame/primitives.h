// Support primitives of the library frame that other families call.
// All are internal (hidden); none is exported.
#pragma once

#include "frame/base.h"

// Plane copy and fill.
KVR_IMPL Status q4_kvriCopy_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
KVR_IMPL Status q4_kvriCopy_8u_C1R_L(const uint8_t* src, int64_t srcStep, uint8_t* dst, int64_t dstStep,
                                     ImageSize64 roiSize);
KVR_IMPL Status q4_kvriSet_8u_C1R(uint8_t value, uint8_t* dst, int dstStep, ImageSize roiSize);
// Row copy kernel: len bytes, non-temporal stores when nonTemporal != 0 (no fence).
KVR_IMPL void q4_owniCopy_8u_C1_R2(const uint8_t* src, uint8_t* dst, uint32_t len, int nonTemporal);
// The same kernel under the name the chroma layout conversions use.
KVR_IMPL void q4_ownccCopy_8u_C1_R2(const uint8_t* src, uint8_t* dst, uint32_t len, int nonTemporal);

// Vector primitives.
KVR_IMPL Status q4_kvrsCopy_8u(const uint8_t* src, uint8_t* dst, int len);
KVR_IMPL Status q4_kvrsAddC_32f(const float* src, float* dst, int len, float value);
KVR_IMPL Status q4_kvrsSubC_32f(const float* src, float* dst, int len, float value);
KVR_IMPL Status q4_kvrsSet_32f(float value, float* dst, int len);

// Float statistics.
KVR_IMPL Status q4_kvriMax_32f_C1R(const float* src, int srcStep, ImageSize roiSize, float* max);
KVR_IMPL Status q4_kvriMean_32f_C1R(const float* src, int srcStep, ImageSize roiSize, double* mean, int hint);

// Uniform random generators (state of the size GetSize reports, in caller memory).
KVR_IMPL Status q4_kvrsRandUniformGetSize_16s(int* size);
KVR_IMPL Status q4_kvrsRandUniformGetSize_32f(int* size);
KVR_IMPL Status q4_kvrsRandUniformInit_16s(void* state, int16_t low, int16_t high, uint32_t seed);
KVR_IMPL Status q4_kvrsRandUniformInit_32f(void* state, float low, float high, uint32_t seed);
KVR_IMPL Status q4_kvrsRandUniform_16s(int16_t* dst, int len, void* state);
KVR_IMPL Status q4_kvrsRandUniform_32f(float* dst, int len, void* state);

// Rounding-mode helpers (SSE control and status register).
KVR_IMPL uint32_t kvr_set_rc_ssx(int64_t rc);
KVR_IMPL void kvr_set_cw_ssx(int64_t cw);
