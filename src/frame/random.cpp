// Uniform random generators: a 32-bit linear congruential sequence plus a lag-3
// subtract-with-borrow sequence, mapped linearly onto the caller's range. The whole
// state lives in a 56-byte record in caller memory.
#include "frame/primitives.h"

#include <cstddef>
#include <emmintrin.h>

namespace {

// Each form's init stores its own mark in the record and draw compares it, so a state set up for
// 16-bit output is refused by the float call, and the reverse, with StatusContextError.
constexpr int32_t kMark16s = 36;
constexpr int32_t kMark32f = 37;
constexpr uint32_t kLcgStart = 1131199209u;
constexpr uint32_t kMul = 69069u, kInc = 1013904243u;
constexpr double kTwoToMinus32 = 2.3283064365386963e-10;
static_assert(kTwoToMinus32 == 1.0 / 4294967296.0);

// The record, in the layout callers may rely on.
struct RandUniformState {
    int32_t mark;
    uint32_t seed;
    // Kept as given by the init calls; draw reads only mean and scale, so changing the bounds in
    // place does not change the output range.
    union {
        struct {
            int16_t low, high;
        } s16;  // 16-bit form: offsets 8 and 10
        struct {
            float low, high;
        } f32;  // float form: offsets 8 and 12
    } bounds;
    double mean;
    double scale;
    uint32_t lcg, lag1, lag2, lag3;
    int32_t borrow;
    uint32_t unused;
};
static_assert(sizeof(RandUniformState) == 56);
static_assert(offsetof(RandUniformState, seed) == 4 && offsetof(RandUniformState, bounds) == 8);
static_assert(offsetof(RandUniformState, mean) == 16 && offsetof(RandUniformState, scale) == 24);
static_assert(offsetof(RandUniformState, lcg) == 32 && offsetof(RandUniformState, lag1) == 36);
static_assert(offsetof(RandUniformState, lag2) == 40 && offsetof(RandUniformState, lag3) == 44);
static_assert(offsetof(RandUniformState, borrow) == 48);

// Unsigned arithmetic gives the reduction modulo 2^32 by wrapping.
constexpr uint32_t next_lcg(uint32_t x) { return kMul * x + kInc; }

// Step values span -2^31 to 2^31 - 1, so scale = diff / 2^32 and mean = sum / 2 map them onto low
// up to just under high. For 0 and 10: mean is 5, -2^31 gives -5 + 5 = 0, and 2^31 - 1 gives
// slightly less than 10. The seed sets only the three lags; the LCG word starts from the same
// constant for every seed.
void start(RandUniformState* s, int32_t mark, uint32_t seed, double sum, double diff) {
    s->seed = seed;
    s->mean = sum * 0.5;
    s->scale = diff * kTwoToMinus32;
    s->mark = mark;
    s->lcg = kLcgStart;
    s->lag1 = seed;
    s->lag2 = next_lcg(seed);
    s->lag3 = next_lcg(s->lag2);
    s->borrow = -1;
}

// The generator's words, kept in locals for the length of a draw.
struct Words {
    uint32_t lcg, lag1, lag2, lag3;
    int32_t borrow;
    explicit Words(const RandUniformState* s)
        : lcg(s->lcg), lag1(s->lag1), lag2(s->lag2), lag3(s->lag3), borrow(s->borrow) {}
    void store(RandUniformState* s) const {
        s->lcg = lcg, s->lag1 = lag1, s->lag2 = lag2, s->lag3 = lag3, s->borrow = borrow;
    }
    // One step: the signed sum of the new subtract-with-borrow and LCG words.
    int32_t step() {
        // borrow is 0 or -1, and bit 31 of the wrapped difference decides the next one. With
        // borrow 0, lag2 5 and lag3 7, t is 0xFFFFFFFE, so it becomes 0xFFFFFFEC and borrow
        // becomes -1.
        uint32_t t = uint32_t(borrow) + lag2 - lag3;
        if (t & 0x80000000u) {
            t -= 18;
            borrow = -1;
        } else {
            borrow = 0;
        }
        // Oldest first: each lag must be copied before it is overwritten.
        lag3 = lag2;
        lag2 = lag1;
        lag1 = t;
        lcg = next_lcg(lcg);
        return int32_t(t + lcg);
    }
};

// Current rounding mode, as the conversion instructions apply it.
inline int16_t to_16s(double r) { return int16_t(_mm_cvtsd_si32(_mm_set_sd(r))); }
inline float to_32f(double r) { return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(r))); }

// Takes one step per element and writes the words back at the end, so drawing 2 and then 3 values
// gives the same sequence as drawing 5. A refused call leaves the state as it was.
template <class T, class Map>
Status draw(T* dst, int len, void* state, int32_t mark, Map map) {
    if (dst == nullptr || state == nullptr) return StatusNullPointer;
    if (len < 1) return StatusSizeError;
    auto* s = static_cast<RandUniformState*>(state);
    if (s->mark != mark) return StatusContextError;
    const double mean = s->mean, scale = s->scale;
    Words w(s);
    int i = 0;
    for (; i + 2 <= len; i += 2) {
        dst[i] = map(double(w.step()) * scale + mean);
        dst[i + 1] = map(double(w.step()) * scale + mean);
    }
    if (i < len) dst[i] = map(double(w.step()) * scale + mean);
    w.store(s);
    return StatusOk;
}

// Both forms share one record size.
Status state_size(int* size) {
    if (size == nullptr) return StatusNullPointer;
    *size = int(sizeof(RandUniformState));
    return StatusOk;
}

}  // namespace

KVR_IMPL Status q4_kvrsRandUniformGetSize_16s(int* size) { return state_size(size); }
KVR_IMPL Status q4_kvrsRandUniformGetSize_32f(int* size) { return state_size(size); }

KVR_IMPL Status q4_kvrsRandUniformInit_16s(void* state, int16_t low, int16_t high, uint32_t seed) {
    if (state == nullptr) return StatusNullPointer;
    auto* s = static_cast<RandUniformState*>(state);
    s->bounds.s16.low = low;
    s->bounds.s16.high = high;
    // The sum and difference are exact in 32 bits, at most 65535 in size for the difference. Under
    // round-to-nearest, values just below high convert to high itself.
    start(s, kMark16s, seed, double(int32_t(low) + int32_t(high)), double(int32_t(high) - int32_t(low)));
    return StatusOk;
}

KVR_IMPL Status q4_kvrsRandUniformInit_32f(void* state, float low, float high, uint32_t seed) {
    if (state == nullptr) return StatusNullPointer;
    auto* s = static_cast<RandUniformState*>(state);
    s->bounds.f32.low = low;
    s->bounds.f32.high = high;
    // Both are rounded to float before widening, so mean and scale carry that rounding; computing
    // them in double could change the values drawn from a given seed.
    const float sum = low + high, diff = high - low;
    start(s, kMark32f, seed, double(sum), double(diff));
    return StatusOk;
}

KVR_IMPL Status q4_kvrsRandUniform_16s(int16_t* dst, int len, void* state) {
    return draw(dst, len, state, kMark16s, to_16s);
}

KVR_IMPL Status q4_kvrsRandUniform_32f(float* dst, int len, void* state) {
    return draw(dst, len, state, kMark32f, to_32f);
}
