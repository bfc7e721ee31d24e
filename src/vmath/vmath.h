// Vector math: element-wise single-precision functions of a contiguous float
// vector, each in three accuracy variants (LA lower accuracy, HA higher accuracy,
// EP enhanced performance) behind a constant dispatch table of its own.
//
// Nothing here is exported. Other families call q4_kvrsPowx_32f_A21; the kernels
// reach each other only through the tables below.
#pragma once

#include "frame/primitives.h"

namespace kvr::vm {
// Lane codes, which become a kernel's status. Both are warnings: every element
// is still written.
inline constexpr Status kWarningPole = 18;    // a zero met 1/x or 1/sqrt(x): infinity stored
inline constexpr Status kWarningDomain = 19;  // outside the domain: NaN or infinity stored
}  // namespace kvr::vm

// Status (const float* src, float* dst, int len), and the power kernels' form
// with the exponent y after len.
using VmKernelFn = RunFn<Status, float, float, int>;
using VmPowKernelFn = RunFn<Status, float, float, int, float>;
using VmKernel = VmKernelFn*;
using VmPowKernel = VmPowKernelFn*;
// A special-lane handler: int (const float* x, float* r), the result of the lane
// into *r, and its lane code.
using VmLaneFn = int(const float* x, float* r);
// An error hook over elements of type T.
template <class T>
using VmErrorHookFn = void(int code, int index, const T* src, const T* src2, T* dst, T* dst2, uint32_t* name);

// dst[i] = src[i]^y for i in [0, len), through slot 0 (LA) of the power table.
// src and dst may be the same array; other overlaps are not supported.
// StatusSizeError if len < 1, then StatusNullPointer for src, then for dst.
// Returns 19 when some element is a zero with y < 0 or a finite negative value
// with a finite non-integer y (every element is still written).
// The call runs with all exceptions masked, round to nearest and gradual
// underflow, and restores the caller's x87 control word and MXCSR.
KVR_IMPL Status q4_kvrsPowx_32f_A21(const float* src, float* dst, int len, float y);

// Dispatch tables: slot 0 LA, slot 1 HA, slot 2 EP. The entry takes slot 0 of
// the power table; the power kernels reach the other tables through the slot of
// their own variant.
KVR_IMPL const VmPowKernel own_kvrs_sPowx_Q4_ttab[3];
KVR_IMPL const VmKernel own_kvrs_sInv_Q4_ttab[3];
KVR_IMPL const VmKernel own_kvrs_sSqrt_Q4_ttab[3];
KVR_IMPL const VmKernel own_kvrs_sInvSqrt_Q4_ttab[3];
KVR_IMPL const VmKernel own_kvrs_sCbrt_Q4_ttab[3];
KVR_IMPL const VmKernel own_kvrs_sInvCbrt_Q4_ttab[3];
KVR_IMPL const VmKernel own_kvrs_sPow2o3_Q4_ttab[3];
KVR_IMPL const VmKernel own_kvrs_sPow3o2_Q4_ttab[3];
// Relative cost per element of each variant, in slot order. Informative only.
KVR_IMPL const float own_kvrs_sPowx_Q4_ctab[3];
KVR_IMPL const float own_kvrs_sInv_Q4_ctab[3];
KVR_IMPL const float own_kvrs_sSqrt_Q4_ctab[3];
KVR_IMPL const float own_kvrs_sInvSqrt_Q4_ctab[3];
KVR_IMPL const float own_kvrs_sCbrt_Q4_ctab[3];
KVR_IMPL const float own_kvrs_sInvCbrt_Q4_ctab[3];
KVR_IMPL const float own_kvrs_sPow2o3_Q4_ctab[3];
KVR_IMPL const float own_kvrs_sPow3o2_Q4_ctab[3];

// Kernels, in slot order (LA, HA, EP). Each checks len < 1 (StatusSizeError), then
// a null src, then a null dst (StatusNullPointer), before it touches anything.
KVR_IMPL VmPowKernelFn own_kvrs_sPowx_Q4LAynn, own_kvrs_sPowx_Q4HAynn, own_kvrs_sPowx_Q4EPnnn;
KVR_IMPL VmKernelFn own_kvrs_sInv_T1LAynn, own_kvrs_sInv_Q4HAynn, own_kvrs_sInv_T1EPnnn;
KVR_IMPL VmKernelFn own_kvrs_sSqrt_T1LAynn, own_kvrs_sSqrt_T1HAynn, own_kvrs_sSqrt_T1EPnnn;
KVR_IMPL VmKernelFn own_kvrs_sInvSqrt_T1LAynn, own_kvrs_sInvSqrt_T1HAynn, own_kvrs_sInvSqrt_T1EPnnn;
KVR_IMPL VmKernelFn own_kvrs_sPow3o2_T1LAynn, own_kvrs_sPow3o2_B6HAynn, own_kvrs_sPow3o2_B6EPnnn;
KVR_IMPL VmKernelFn own_kvrs_sCbrt_T1LAynn, own_kvrs_sCbrt_T1HAynn, own_kvrs_sCbrt_T1EPnnn;
KVR_IMPL VmKernelFn own_kvrs_sInvCbrt_T1LAynn, own_kvrs_sInvCbrt_T1HAynn, own_kvrs_sInvCbrt_T1EPnnn;
KVR_IMPL VmKernelFn own_kvrs_sPow2o3_T1LAynn, own_kvrs_sPow2o3_T1HAynn, own_kvrs_sPow2o3_T1EPnnn;

// Special-lane handlers; the power's takes the exponent as its second argument.
KVR_IMPL int vspowx_cout_rare(const float* x, const float* y, float* r);
KVR_IMPL VmLaneFn vssqrt_cout_rare, vsinvsqrt_cout_rare, vscbrt_cout_rare, vsinvcbrt_cout_rare;

// Error hooks, called once per reported lane with the lane code, the element
// index, the source and destination pointers (each twice) and the calling
// kernel's name slot. They do nothing.
KVR_IMPL VmErrorHookFn<float> own_kvrs_sError, own_kvrs_cError;
KVR_IMPL VmErrorHookFn<double> own_kvrs_dError, own_kvrs_zError;
