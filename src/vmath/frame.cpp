// Vector-math frame: the entry other families call, the dispatch tables and the
// error hooks.
#include "vmath/vmath.h"

// Goes through slot 0 of the table, so it returns the lower-accuracy kernel's status unchanged and
// follows whatever that slot holds.
KVR_IMPL Status q4_kvrsPowx_32f_A21(const float* src, float* dst, int len, float y) {
    return own_kvrs_sPowx_Q4_ttab[0](src, dst, len, y);
}

// Slot order is fixed: 0 lower accuracy, 1 higher accuracy, 2 enhanced performance. route_power
// indexes the other tables with its own slot, so y = 0.5 from slot 2 runs
// own_kvrs_sSqrt_Q4_ttab[2].
KVR_IMPL const VmPowKernel own_kvrs_sPowx_Q4_ttab[3] = {own_kvrs_sPowx_Q4LAynn, own_kvrs_sPowx_Q4HAynn,
                                                        own_kvrs_sPowx_Q4EPnnn};
// Slots 0 and 2 must work in place: for y = -2, -3 and -4 route_power stores the product in dst,
// then inverts dst onto itself.
KVR_IMPL const VmKernel own_kvrs_sInv_Q4_ttab[3] = {own_kvrs_sInv_T1LAynn, own_kvrs_sInv_Q4HAynn, own_kvrs_sInv_T1EPnnn};
KVR_IMPL const VmKernel own_kvrs_sSqrt_Q4_ttab[3] = {own_kvrs_sSqrt_T1LAynn, own_kvrs_sSqrt_T1HAynn, own_kvrs_sSqrt_T1EPnnn};
// Slots 0 and 2 run the same evaluation, invsqrt_la.
KVR_IMPL const VmKernel own_kvrs_sInvSqrt_Q4_ttab[3] = {own_kvrs_sInvSqrt_T1LAynn, own_kvrs_sInvSqrt_T1HAynn,
                                                        own_kvrs_sInvSqrt_T1EPnnn};
// route_power reaches this table only from slot 2, when y has the exact bits 0x3EAAAAAB.
KVR_IMPL const VmKernel own_kvrs_sCbrt_Q4_ttab[3] = {own_kvrs_sCbrt_T1LAynn, own_kvrs_sCbrt_T1HAynn, own_kvrs_sCbrt_T1EPnnn};
KVR_IMPL const VmKernel own_kvrs_sInvCbrt_Q4_ttab[3] = {own_kvrs_sInvCbrt_T1LAynn, own_kvrs_sInvCbrt_T1HAynn,
                                                        own_kvrs_sInvCbrt_T1EPnnn};
KVR_IMPL const VmKernel own_kvrs_sPow2o3_Q4_ttab[3] = {own_kvrs_sPow2o3_T1LAynn, own_kvrs_sPow2o3_T1HAynn,
                                                       own_kvrs_sPow2o3_T1EPnnn};
KVR_IMPL const VmKernel own_kvrs_sPow3o2_Q4_ttab[3] = {own_kvrs_sPow3o2_T1LAynn, own_kvrs_sPow3o2_B6HAynn,
                                                       own_kvrs_sPow3o2_B6EPnnn};

KVR_IMPL const float own_kvrs_sPowx_Q4_ctab[3] = {17.451f, 21.378f, 17.351f};
KVR_IMPL const float own_kvrs_sInv_Q4_ctab[3] = {2.934f, 3.1f, 1.946f};
KVR_IMPL const float own_kvrs_sSqrt_Q4_ctab[3] = {3.373f, 5.01f, 2.206f};
KVR_IMPL const float own_kvrs_sInvSqrt_Q4_ctab[3] = {2.927f, 3.85f, 1.28f};
KVR_IMPL const float own_kvrs_sCbrt_Q4_ctab[3] = {12.683f, 13.66f, 12.121f};
KVR_IMPL const float own_kvrs_sInvCbrt_Q4_ctab[3] = {11.909f, 13.363f, 11.613f};
KVR_IMPL const float own_kvrs_sPow2o3_Q4_ctab[3] = {7.51f, 10.2f, 6.875f};
KVR_IMPL const float own_kvrs_sPow3o2_Q4_ctab[3] = {3.53f, 6.81f, 2.28f};

// Empty, so no pointer is read. Unlike own_kvrs_sError, these hooks share an object with the
// dispatch tables.
KVR_IMPL void own_kvrs_dError(int, int, const double*, const double*, double*, double*, uint32_t*) {}
KVR_IMPL void own_kvrs_cError(int, int, const float*, const float*, float*, float*, uint32_t*) {}
KVR_IMPL void own_kvrs_zError(int, int, const double*, const double*, double*, double*, uint32_t*) {}
