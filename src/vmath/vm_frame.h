// The frame every vector-math kernel runs in: argument checks, the private
// floating-point environment, and the head / block / tail walk with the
// special-lane protocol.
#pragma once

#include "frame/cpu.h"
#include "vmath/vm_bits.h"
#include "vmath/vmath.h"

#include <smmintrin.h>

namespace kvr::vm {

inline __m128 splat_bits(uint32_t u) { return _mm_castsi128_ps(_mm_set1_epi32(int32_t(u))); }

// Lane mask of the lanes whose bits b satisfy b - bias > limit as signed integers.
inline int biased_above(__m128 x, uint32_t bias, uint32_t limit) {
    const __m128i b = _mm_sub_epi32(_mm_castps_si128(x), _mm_set1_epi32(int32_t(bias)));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(b, _mm_set1_epi32(int32_t(limit)))));
}

// Nearest integer to sqrt(num / den), exactly (no ties occur for integer operands
// unless num / den is a square plus 1/4).
constexpr long long round_sqrt_ratio(long long num, long long den) {
    long long n = 0;
    while ((n + 1) * (n + 1) * den <= num) ++n;
    return (2 * n + 1) * (2 * n + 1) * den < 4 * num ? n + 1 : n;
}

inline Status check_args(const float* src, const float* dst, int len) {
    if (len < 1) return StatusSizeError;
    if (!src || !dst) return StatusNullPointer;
    return StatusOk;
}

// The kernels' floating-point environment, for the lifetime of the object.
// On entry: the six x87 exception masks set (flags cleared first) and MXCSR at
// all exceptions masked, round to nearest, no flush-to-zero or denormals-are-zero,
// each only if the caller's differs. On exit: x87 flags cleared; a changed control
// word or MXCSR is reloaded as the caller had it (MXCSR flags included); an
// unchanged MXCSR loses its invalid, denormal, divide-by-zero, overflow and
// underflow flags, the inexact flag stays.
class FpEnv {
public:
    static constexpr uint32_t kX87Masks = 0x3F;
    static constexpr uint32_t kCsrControl = 0xFFC0;
    static constexpr uint32_t kCsrDefault = 0x1F80;
    static constexpr uint32_t kCsrFlagsCleared = 0x1F;

    FpEnv() {
        cw_ = ps_get_cw_fpu();
        cwChanged_ = (cw_ & kX87Masks) != kX87Masks;
        if (cwChanged_) {
            ps_clear_fpu();
            ps_set_cw_fpu(kX87Masks, kX87Masks);
        }
        csr_ = ps_get_ssx();
        csrChanged_ = (csr_ & kCsrControl) != kCsrDefault;
        if (csrChanged_) ps_set_ssx((csr_ & 0xFFFF003Fu) + kCsrDefault, 0xFFFFFFFFu);
    }
    ~FpEnv() {
        ps_clear_fpu();
        if (cwChanged_) ps_set_cw_fpu(cw_, 0xFFFF);
        if (csrChanged_) {
            ps_set_ssx(csr_, 0xFFFFFFFFu);
        } else {
            const uint32_t now = ps_get_ssx();
            if (now & kCsrFlagsCleared) ps_set_ssx(now & ~kCsrFlagsCleared, 0xFFFFFFFFu);
        }
    }
    FpEnv(const FpEnv&) = delete;
    FpEnv& operator=(const FpEnv&) = delete;

private:
    uint32_t cw_, csr_;
    bool cwChanged_, csrChanged_;
};

// Lanes of a partial head or tail group that hold no element.
inline constexpr float kFiller = 0.75f;

// The walk over one vector. A kernel policy K provides
//   static constexpr int kBlock;        // elements per block, a multiple of 4
//   static constexpr bool kHead;        // whether a head aligns the source to 16 bytes
//   __m128 eval(__m128 x, int& special) const;  // four lanes; special: bit per lane
//   int lane(float x, float* r) const;          // one special lane: result, lane code
// and optionally, to interleave the vectors of a block whose formula is one long
// dependency chain,
//   template <int N> void eval_n(const __m128* x, __m128* r, int& special) const;
// (special: bit 4v + l for lane l of vector v). Walk calls own_kvrs_sError for
// every lane whose code is not 0.
template <class K>
class Walk {
public:
    Walk(const K& k, const float* src, float* dst, int len, uint32_t* name)
        : k_(k), src_(src), dst_(dst), len_(len), name_(name) {}

    Status run() {
        int h = 0;
        if constexpr (K::kHead) {
            const uintptr_t a = reinterpret_cast<uintptr_t>(src_);
            h = int(((16 - a % 16) % 16) / 4);
            if (h > len_) h = len_;
        }
        if (h > 0) group(0, h);
        int i = h;
        for (; len_ - i >= K::kBlock; i += K::kBlock) block(i);
        while (i < len_) {  // (counted down from len, so i never passes it)
            const int n = len_ - i < 4 ? len_ - i : 4;
            group(i, n);
            i += n;
        }
        return status_;
    }

private:
    // Special lanes of results res[] for the elements base + lane, lowest first.
    void specials(int base, int mask, const float* xs, float* res) {
        for (int l = 0; mask >> l; ++l) {  // (a bit scan would need more than SSE4.1)
            if (!(mask >> l & 1)) continue;
            const int code = k_.lane(xs[l], &res[l]);
            if (code != 0) {
                const int idx = base + l;
                dst_[idx] = res[l];
                own_kvrs_sError(code, idx, src_, src_, dst_, dst_, name_);
                res[l] = dst_[idx];
                status_ = code;
            }
        }
    }

    void block(int i) {
        constexpr int n = K::kBlock / 4;
        __m128 x[n], r[n];
        for (int v = 0; v < n; ++v) x[v] = _mm_loadu_ps(src_ + i + 4 * v);
        int mask = 0;
        if constexpr (requires { k_.template eval_n<n>(x, r, mask); }) {
            k_.template eval_n<n>(x, r, mask);
        } else {
            for (int v = 0; v < n; ++v) {
                int s = 0;
                r[v] = k_.eval(x[v], s);
                mask |= s << (4 * v);
            }
        }
        if (__builtin_expect(mask != 0, 0)) {
            // The source is read again rather than keeping x live across the
            // evaluation: nothing has been written to the block yet.
            alignas(16) float xs[K::kBlock], res[K::kBlock];
            for (int v = 0; v < n; ++v) {
                _mm_store_ps(xs + 4 * v, _mm_loadu_ps(src_ + i + 4 * v));
                _mm_store_ps(res + 4 * v, r[v]);
            }
            specials(i, mask, xs, res);
            for (int v = 0; v < n; ++v) r[v] = _mm_load_ps(res + 4 * v);
        }
        for (int v = 0; v < n; ++v) _mm_storeu_ps(dst_ + i + 4 * v, r[v]);
    }

    void group(int i, int n) {
        alignas(16) float xs[4] = {kFiller, kFiller, kFiller, kFiller};
        for (int l = 0; l < n; ++l) xs[l] = src_[i + l];
        int s = 0;
        alignas(16) float res[4];
        _mm_store_ps(res, k_.eval(_mm_load_ps(xs), s));
        s &= (1 << n) - 1;  // absent lanes never store or report
        if (s) specials(i, s, xs, res);
        for (int l = 0; l < n; ++l) dst_[i + l] = res[l];
    }

    const K& k_;
    const float* src_;
    float* dst_;
    int len_;
    uint32_t* name_;
    Status status_ = StatusOk;
};

// A whole kernel call: checks, environment, then the walk of the policy K built
// from the kernel's parameters (inside the environment: building it may compute).
template <class K, class... P>
Status run_kernel(const float* src, float* dst, int len, uint32_t* name, const P&... params) {
    if (const Status st = check_args(src, dst, len); st != StatusOk) return st;
    FpEnv env;
    const K k(params...);
    return Walk<K>(k, src, dst, len, name).run();
}

// The policy of a kernel whose lanes are a function of x alone: Block elements a
// block, a head that aligns the source or not, Eval the four-lane formula with
// its special lanes, Lane the handler of a special lane.
template <int Block, bool Head, __m128 (*Eval)(__m128 x, int& special), VmLaneFn* Lane>
struct Policy {
    static constexpr int kBlock = Block;
    static constexpr bool kHead = Head;
    [[gnu::always_inline]] __m128 eval(__m128 x, int& special) const { return Eval(x, special); }
    int lane(float x, float* r) const { return Lane(&x, r); }
};

}  // namespace kvr::vm

// Defines the kernel `symbol` (src, dst, len) as the walk of the policy given after
// it, with the kernel's own name slot for the error hook. One line per kernel.
#define KVR_VM_KERNEL(symbol, ...)                                                   \
    KVR_IMPL Status symbol(const float* src, float* dst, int len) {                  \
        static uint32_t _ZFL_THISFUNC_NAME = 0;                                      \
        return kvr::vm::run_kernel<__VA_ARGS__>(src, dst, len, &_ZFL_THISFUNC_NAME); \
    }
