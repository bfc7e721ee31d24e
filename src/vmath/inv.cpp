// 1/x for a float vector.
#include "vmath/vm_frame.h"

namespace {

using namespace kvr::vm;

// Zero, denormal, magnitude above 0x7E7FE800, infinity or NaN: the sign plays no part.
inline int inv_special(__m128 x) {
    const __m128i b = _mm_castps_si128(x);
    const __m128i a = _mm_and_si128(_mm_sub_epi32(b, _mm_set1_epi32(0x00800000)), _mm_set1_epi32(0x7FFFFFFF));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(a, _mm_set1_epi32(0x7DFFE800))));
}

// A special lane: the division itself; a zero is a pole.
inline int inv_lane(const float* x, float* r) {
    *r = 1.0f / *x;
    return *x == 0.0f ? kWarningPole : 0;
}

[[gnu::always_inline]] inline __m128 inv_la(__m128 x, int& special) {
    special = inv_special(x);
    const __m128 r = _mm_rcp_ps(x);
    return _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(_mm_mul_ps(r, x), r));
}

// The estimate alone.
[[gnu::always_inline]] inline __m128 inv_ep(__m128 x, int& special) {
    special = inv_special(x);
    return _mm_rcp_ps(x);
}

// The division itself; only zeros are special.
[[gnu::always_inline]] inline __m128 inv_ha(__m128 x, int& special) {
    special = _mm_movemask_ps(_mm_cmpeq_ps(x, _mm_setzero_ps()));
    return _mm_div_ps(_mm_set1_ps(1.0f), x);
}

template <__m128 (*Eval)(__m128, int&)>
using Inv = Policy<8, false, Eval, inv_lane>;

}  // namespace

KVR_VM_KERNEL(own_kvrs_sInv_T1LAynn, Inv<inv_la>)
KVR_VM_KERNEL(own_kvrs_sInv_Q4HAynn, Inv<inv_ha>)
KVR_VM_KERNEL(own_kvrs_sInv_T1EPnnn, Inv<inv_ep>)
