// 1/x for a float vector.
#include "vmath/vm_frame.h"

namespace {

using namespace kvr::vm;

uint32_t _ZFL_THISFUNC_NAME_sInv_T1LAynn = 0;
uint32_t _ZFL_THISFUNC_NAME_sInv_Q4HAynn = 0;
uint32_t _ZFL_THISFUNC_NAME_sInv_T1EPnnn = 0;

// Zero, denormal, magnitude above 0x7E7FE800, infinity or NaN: the sign plays no part.
inline int inv_special(__m128 x) {
    const __m128i b = _mm_castps_si128(x);
    const __m128i a = _mm_and_si128(_mm_sub_epi32(b, _mm_set1_epi32(0x00800000)), _mm_set1_epi32(0x7FFFFFFF));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(a, _mm_set1_epi32(0x7DFFE800))));
}

// A special lane: the division itself; a zero is a pole.
inline int inv_lane(float x, float* r) {
    *r = 1.0f / x;
    return x == 0.0f ? kWarningPole : 0;
}

struct InvLA {
    static constexpr int kBlock = 8;
    static constexpr bool kHead = false;
    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const {
        special = inv_special(x);
        const __m128 r = _mm_rcp_ps(x);
        return _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(_mm_mul_ps(r, x), r));
    }
    int lane(float x, float* r) const { return inv_lane(x, r); }
};

// The estimate alone.
struct InvEP {
    static constexpr int kBlock = 8;
    static constexpr bool kHead = false;
    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const {
        special = inv_special(x);
        return _mm_rcp_ps(x);
    }
    int lane(float x, float* r) const { return inv_lane(x, r); }
};

// The division itself; only zeros are special.
struct InvHA {
    static constexpr int kBlock = 8;
    static constexpr bool kHead = false;
    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const {
        special = _mm_movemask_ps(_mm_cmpeq_ps(x, _mm_setzero_ps()));
        return _mm_div_ps(_mm_set1_ps(1.0f), x);
    }
    int lane(float x, float* r) const { return inv_lane(x, r); }
};

}  // namespace

KVR_IMPL Status own_kvrs_sInv_T1LAynn(const float* src, float* dst, int len) {
    return run_kernel(InvLA{}, src, dst, len, &_ZFL_THISFUNC_NAME_sInv_T1LAynn);
}

KVR_IMPL Status own_kvrs_sInv_Q4HAynn(const float* src, float* dst, int len) {
    return run_kernel(InvHA{}, src, dst, len, &_ZFL_THISFUNC_NAME_sInv_Q4HAynn);
}

KVR_IMPL Status own_kvrs_sInv_T1EPnnn(const float* src, float* dst, int len) {
    return run_kernel(InvEP{}, src, dst, len, &_ZFL_THISFUNC_NAME_sInv_T1EPnnn);
}
