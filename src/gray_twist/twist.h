// Colour-twist row kernels (internal). The column block is 16 floats, four
// columns of four: column j holds the matrix's column j (its fourth lane 0 in the
// 3x4 forms), column 3 the offsets. Kernels load it without alignment.
#pragma once

#include "frame/base.h"

// The 3x4 kernels stay out of line: an export calls its kernel once a row, as a
// function, whatever it is bound to.
//
// 3x4 interleaved kernels: count elements (width * 3 for C3, width * 4 for AC4) of
// one row; the source may be the destination.
KVR_IMPL __attribute__((noinline)) void q4_owniTwist_32f_C3_R2(const float* src, float* dst, size_t count, const float* block);
// Non-temporal stores, fenced before it returns.
KVR_IMPL __attribute__((noinline)) void q4_owniTwist_32f_C3_Nt_R2(const float* src, float* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist_32f_C3I_R2(const float* src, float* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist_32f_AC4_R2(const float* src, float* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_8u_C3_R2(const uint8_t* src, uint8_t* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_8u_AC4_R2(const uint8_t* src, uint8_t* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_16u_C3_R2(const uint16_t* src, uint16_t* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_16u_AC4_R2(const uint16_t* src, uint16_t* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_16s_C3_R2(const int16_t* src, int16_t* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_16s_C3I_R2(const int16_t* src, int16_t* dst, size_t count, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_16s_AC4_R2(const int16_t* src, int16_t* dst, size_t count, const float* block);

// 3x4 planar kernels: width pixels; plane k of each side is reached at the plane-0
// address plus a byte distance: offsets = {src1 - src0, src2 - src0, dst1 - dst0,
// dst2 - dst0}.
KVR_IMPL __attribute__((noinline)) void q4_owniTwist_32f_P3_R2(const float* src0, float* dst0, const int64_t offsets[4], size_t width,
                                     const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_8u_P3_R2(const uint8_t* src0, uint8_t* dst0, const int64_t offsets[4], size_t width,
                                       const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_16u_P3_R2(const uint16_t* src0, uint16_t* dst0, const int64_t offsets[4],
                                        size_t width, const float* block);
KVR_IMPL __attribute__((noinline)) void q4_owniTwist32f_16s_P3_R2(const int16_t* src0, int16_t* dst0, const int64_t offsets[4], size_t width,
                                        const float* block);

// 4x4 on four-channel float data: the column block is the transposed matrix.
KVR_IMPL void q4_ownSetMatrix(const float twist[4][4], float block[16]);
// count pixels; dst 16-byte aligned; non-temporal stores, fenced before it returns.
KVR_IMPL void q4_innerColorTwist_32f_C4R(const float* src, float* dst, int64_t count, const float* block);
// count pixels, no alignment needed, ordinary stores.
KVR_IMPL void q4_innerColorTwist_32f_C4R_N(const float* src, float* dst, int64_t count, const float* block);
