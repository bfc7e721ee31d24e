// Colour-twist row kernels (internal). The column block is 16 floats, four
// columns of four: column j holds the matrix's column j (its fourth lane 0 in the
// 3x4 forms), column 3 the offsets. Kernels load it without alignment.
#pragma once

#include "frame/base.h"

// The 3x4 kernels are named constant pointers to the row functions.
namespace kvr::twist {
template <class T>
using RowKernel = void (*)(const T* src, T* dst, size_t count, const float* block);
template <class T>
using PlaneKernel = void (*)(const T* src0, T* dst0, const int64_t offsets[4], size_t width, const float* block);
}  // namespace kvr::twist

// 3x4 interleaved kernels: count elements (width * 3 for C3, width * 4 for AC4) of
// one row; the source may be the destination. The _Nt kernel stores
// non-temporally and fences before it returns; it and the _Ahead kernel fetch
// the source ahead, for calls past the cache.
KVR_IMPL const kvr::twist::RowKernel<float> q4_owniTwist_32f_C3_R2, q4_owniTwist_32f_C3_Nt_R2, q4_owniTwist_32f_C3I_R2,
    q4_owniTwist_32f_C3I_Ahead_R2, q4_owniTwist_32f_AC4_R2;
KVR_IMPL const kvr::twist::RowKernel<kvr::u8> q4_owniTwist32f_8u_C3_R2, q4_owniTwist32f_8u_AC4_R2;
KVR_IMPL const kvr::twist::RowKernel<kvr::u16> q4_owniTwist32f_16u_C3_R2, q4_owniTwist32f_16u_AC4_R2;
KVR_IMPL const kvr::twist::RowKernel<kvr::s16> q4_owniTwist32f_16s_C3_R2, q4_owniTwist32f_16s_C3I_R2, q4_owniTwist32f_16s_AC4_R2;

// 3x4 planar kernels: width pixels; plane k of each side is reached at the plane-0
// address plus a byte distance: offsets = {src1 - src0, src2 - src0, dst1 - dst0,
// dst2 - dst0}.
KVR_IMPL const kvr::twist::PlaneKernel<float> q4_owniTwist_32f_P3_R2;
KVR_IMPL const kvr::twist::PlaneKernel<kvr::u8> q4_owniTwist32f_8u_P3_R2;
KVR_IMPL const kvr::twist::PlaneKernel<kvr::u16> q4_owniTwist32f_16u_P3_R2;
KVR_IMPL const kvr::twist::PlaneKernel<kvr::s16> q4_owniTwist32f_16s_P3_R2;

// 4x4 on four-channel float data: the column block is the transposed matrix.
KVR_IMPL void q4_ownSetMatrix(const float twist[4][4], float block[16]);
// count pixels; dst 16-byte aligned; non-temporal stores, fenced before it returns.
KVR_IMPL void q4_innerColorTwist_32f_C4R(const float* src, float* dst, int64_t count, const float* block);
// count pixels, no alignment needed, ordinary stores.
KVR_IMPL void q4_innerColorTwist_32f_C4R_N(const float* src, float* dst, int64_t count, const float* block);
