// Two-lane double-precision cube root (see cbrt53.h).
#include "models/cbrt53.h"

using namespace kvr;
using namespace kvr::models;

// Lane arithmetic stays in vector registers; only the table lookups go through general registers,
// one index per lane.
KVR_IMPL __m128d q4__my_cbrt53_pd(__m128d x) {
    using namespace cbrt53_detail;
    const __m128i b = _mm_castpd_si128(x);
    const __m128i e = _mm_and_si128(_mm_srli_epi64(b, 52), _mm_set1_epi64x(0x7FF));
    const __m128i i = _mm_and_si128(_mm_srli_epi64(b, 47), _mm_set1_epi64x(31));
    const __m128i mb = _mm_or_si128(_mm_and_si128(b, _mm_set1_epi64x(0x000FFFFFFFFFFFFFll)),
                                    _mm_set1_epi64x(0x3FF0000000000000ll));
    // Clearing the low 47 bits and setting bit 46 gives the midpoint: m = 1 yields c = 1 + 1/64.
    const __m128i cb = _mm_or_si128(_mm_and_si128(mb, _mm_set1_epi64x(~((int64_t(1) << 47) - 1))),
                                    _mm_set1_epi64x(int64_t(1) << 46));
    // The multiply and shift give exactly e / 3 rounded down for every 11-bit e, so k stays in
    // 0..2; x = 8 has e = 1026, q = 342, k = 0 and scale 2.
    const __m128i q = _mm_srli_epi64(_mm_mul_epu32(e, _mm_set1_epi64x(5462)), 14);
    const __m128i k = _mm_sub_epi64(e, _mm_add_epi64(q, _mm_add_epi64(q, q)));
    // 682 is 1023 - 341, which rebiases the exponent; the sign of x travels in scale alone.
    const __m128i sb = _mm_or_si128(_mm_and_si128(b, _mm_set1_epi64x(int64_t(0x8000000000000000ull))),
                                    _mm_slli_epi64(_mm_add_epi64(q, _mm_set1_epi64x(682)), 52));
    const int64_t i0 = _mm_cvtsi128_si64(i), i1 = _mm_extract_epi64(i, 1);
    // Flat index of [k][i], at most 2 * 32 + 31 = 95.
    const int64_t t0 = _mm_cvtsi128_si64(k) * 32 + i0, t1 = _mm_extract_epi64(k, 1) * 32 + i1;
    const double* hi = &cbrt_data::s_dwCbrtHi[0][0];
    const double* lo = &cbrt_data::s_dwCbrtLo[0][0];
    const D2 rcp = _mm_setr_pd(cbrt_data::s_dwRcp[i0], cbrt_data::s_dwRcp[i1]);
    const D2 scale = _mm_castsi128_pd(sb);
    // c - m is exact, as both lie in one 32nd, and |v| is at most 1/65.
    const D2 v = (D2(_mm_castsi128_pd(cb)) - D2(_mm_castsi128_pd(mb))) * rcp;
    return finish(v, D2(_mm_setr_pd(hi[t0], hi[t1])) * scale, D2(_mm_setr_pd(lo[t0], lo[t1])) * scale).v;
}
