// Support primitives of the library frame that other families call.
// All are internal (hidden); none is exported.
#pragma once

#include "frame/base.h"

// The type of a kernel over one run of elements: the source run, the destination
// run, their length, then the kernel's own parameters. Kernels of one shape are
// declared through it together, and tables of them hold pointers to it.
template <class R, class S, class D, class N, class... P>
using RunFn = R(const S* src, D* dst, N len, P... params);

// ---- Plane copy and fill ----
// Copies width bytes of each of height rows; null pointers, then sizes below 1, are
// refused. Contiguous regions are copied as one run; large regions stream.
KVR_IMPL Status q4_kvriCopy_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roiSize);
KVR_IMPL Status q4_kvriCopy_8u_C1R_L(const uint8_t* src, int64_t srcStep, uint8_t* dst, int64_t dstStep,
                                     ImageSize64 roiSize);
KVR_IMPL Status q4_kvriSet_8u_C1R(uint8_t value, uint8_t* dst, int dstStep, ImageSize roiSize);
// The plane copy after its checks (width and height at least 1).
KVR_IMPL void q4_owniCopy8uas(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width, int height);
// Row copy kernel (src, dst, len, nonTemporal): len bytes; with nonTemporal != 0 the
// block stores stream and are fenced before it returns. Source and destination must
// not overlap. q4_ownccCopy_8u_C1_R2 is the same kernel under the name the chroma
// layout conversions use.
KVR_IMPL RunFn<void, uint8_t, uint8_t, uint32_t, int> q4_owniCopy_8u_C1_R2, q4_ownccCopy_8u_C1_R2;
// Row fill kernel: len bytes of the 16-byte-aligned 16-byte pattern.
KVR_IMPL void q4_owniSet_8u_C1_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);

// ---- Vector primitives (len elements, at least 1) ----
// (src, dst, len) copies.
template <class T>
using VecCopyFn = RunFn<Status, T, T, int>;
KVR_IMPL VecCopyFn<uint8_t> q4_kvrsCopy_8u;
KVR_IMPL VecCopyFn<int32_t> q4_kvrsCopy_32s;
KVR_IMPL VecCopyFn<float> q4_kvrsCopy_32f;
KVR_IMPL Status q4_kvrsSet_32f(float value, float* dst, int len);
// (src, dst, len, value): dst = src + value or src - value. src and dst may be the
// same vector; a zero value copies. The own_ engines below do the same without checks.
using VecConstFn = RunFn<Status, float, float, int, float>;
KVR_IMPL VecConstFn q4_kvrsAddC_32f, q4_kvrsSubC_32f;
// Engines and kernels (no checks).
KVR_IMPL uint8_t* q4_ownsCopy_8u(const uint8_t* src, uint8_t* dst, int len);
KVR_IMPL void q4_ownsSet_32s(uint32_t pattern, void* dst, uint32_t len);
KVR_IMPL void* q4_ownsSet_32s_R2(const uint32_t* pattern, void* dst, uint32_t len);
KVR_IMPL RunFn<void, float, float, int, float> q4_ownsAddC_32f, q4_ownsSubC_32f;

// ---- Float statistics ----
KVR_IMPL Status q4_kvriMax_32f_C1R(const float* src, int srcStep, ImageSize roiSize, float* max);
KVR_IMPL Status q4_kvriSum_32f_C1R(const float* src, int srcStep, ImageSize roiSize, double* sum, int hint);
// hint 2 sums in double precision; any other hint sums each row in single precision.
KVR_IMPL Status q4_kvriMean_32f_C1R(const float* src, int srcStep, ImageSize roiSize, double* mean, int hint);

// ---- Uniform random generators (state of the size GetSize reports, in caller memory) ----
KVR_IMPL Status q4_kvrsRandUniformGetSize_16s(int* size);
KVR_IMPL Status q4_kvrsRandUniformGetSize_32f(int* size);
KVR_IMPL Status q4_kvrsRandUniformInit_16s(void* state, int16_t low, int16_t high, uint32_t seed);
KVR_IMPL Status q4_kvrsRandUniformInit_32f(void* state, float low, float high, uint32_t seed);
KVR_IMPL Status q4_kvrsRandUniform_16s(int16_t* dst, int len, void* state);
KVR_IMPL Status q4_kvrsRandUniform_32f(float* dst, int len, void* state);

// ---- Rounding-mode helpers (SSE control and status register) ----
// kvr_set_rc_ssx sets the rounding-control field (0, 0x2000, 0x4000 or 0x6000) and
// returns the register as it was; kvr_set_cw_ssx loads a value it returned.
KVR_IMPL uint32_t kvr_set_rc_ssx(uint32_t rc);
KVR_IMPL void kvr_set_cw_ssx(uint32_t value);
