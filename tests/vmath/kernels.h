// The vector-math kernels in one table, for the tests that every kernel must pass.
#pragma once

#include "vmath/vmath.h"

#include <string>
#include <vector>

namespace tvm {

// Puts kernels of two signatures behind one call, so that a test can loop over a single list
// without knowing whether a kernel takes an exponent. An entry sets either `plain` or `pow`; the
// exponent belongs to the entry, so one power kernel appears several times under different
// exponents. The list is built once, on first use, and is read-only afterwards.
struct AnyKernel {
    std::string name;
    VmKernel plain = nullptr;    // (src, dst, len)
    VmPowKernel pow = nullptr;   // (src, dst, len, y)
    float y = 0.0f;
    // A non-null `plain` wins, and `y` is then ignored. Power rows therefore spell out a null
    // first pointer, while two-value rows leave `pow` null and `y` at 0. A row with both pointers
    // null would call through null.
    Status call(const float* s, float* d, int n) const { return plain ? plain(s, d, n) : pow(s, d, n, y); }
};

// Callers may keep references or indices into the list, since it is const and lives until the
// program ends.
inline const std::vector<AnyKernel>& all_kernels() {
    static const std::vector<AnyKernel> k = {
        {"Powx LA y=0.45", nullptr, own_kvrs_sPowx_Q4LAynn, 0.45f},
        {"Powx LA y=2.2222223", nullptr, own_kvrs_sPowx_Q4LAynn, 2.2222223f},
        {"Powx entry y=0.45", nullptr, q4_kvrsPowx_32f_A21, 0.45f},
        {"Powx LA y=0", nullptr, own_kvrs_sPowx_Q4LAynn, 0.0f},
        {"Powx LA y=3", nullptr, own_kvrs_sPowx_Q4LAynn, 3.0f},
        {"Powx LA y=-2", nullptr, own_kvrs_sPowx_Q4LAynn, -2.0f},
        {"Powx HA y=0.45", nullptr, own_kvrs_sPowx_Q4HAynn, 0.45f},
        {"Powx HA y=3", nullptr, own_kvrs_sPowx_Q4HAynn, 3.0f},
        {"Powx EP y=0.45", nullptr, own_kvrs_sPowx_Q4EPnnn, 0.45f},
        {"Powx EP y=-3", nullptr, own_kvrs_sPowx_Q4EPnnn, -3.0f},
        {"Powx EP y=1/3", nullptr, own_kvrs_sPowx_Q4EPnnn, 0.333333343f},
        {"Inv LA", own_kvrs_sInv_T1LAynn},
        {"Inv HA", own_kvrs_sInv_Q4HAynn},
        {"Inv EP", own_kvrs_sInv_T1EPnnn},
        {"Sqrt LA", own_kvrs_sSqrt_T1LAynn},
        {"Sqrt HA", own_kvrs_sSqrt_T1HAynn},
        {"Sqrt EP", own_kvrs_sSqrt_T1EPnnn},
        {"InvSqrt LA", own_kvrs_sInvSqrt_T1LAynn},
        {"InvSqrt HA", own_kvrs_sInvSqrt_T1HAynn},
        {"InvSqrt EP", own_kvrs_sInvSqrt_T1EPnnn},
        {"Pow3o2 LA", own_kvrs_sPow3o2_T1LAynn},
        {"Pow3o2 HA", own_kvrs_sPow3o2_B6HAynn},
        {"Pow3o2 EP", own_kvrs_sPow3o2_B6EPnnn},
        {"Cbrt LA", own_kvrs_sCbrt_T1LAynn},
        {"Cbrt HA", own_kvrs_sCbrt_T1HAynn},
        {"Cbrt EP", own_kvrs_sCbrt_T1EPnnn},
        {"InvCbrt LA", own_kvrs_sInvCbrt_T1LAynn},
        {"InvCbrt HA", own_kvrs_sInvCbrt_T1HAynn},
        {"InvCbrt EP", own_kvrs_sInvCbrt_T1EPnnn},
        {"Pow2o3 LA", own_kvrs_sPow2o3_T1LAynn},
        {"Pow2o3 HA", own_kvrs_sPow2o3_T1HAynn},
        {"Pow2o3 EP", own_kvrs_sPow2o3_T1EPnnn},
    };
    return k;
}

}  // namespace tvm
