// The frame every kernel runs in: argument checks and their order, and the
// floating-point environment each call sets up and gives back.
#include "vmath/kernels.h"
#include "vmath/model_vmath.h"
#include "vmath/vectors.h"
#include "support/x87.h"

#include <cfenv>
#include <cmath>
#include <xmmintrin.h>

namespace {

using kvt::x87_cw;
using kvt::x87_load_cw;
using kvt::x87_raise_zero_divide;
using kvt::x87_sw;
// Clears the x87 status word and the MXCSR flags.
void x87_clear() { feclearexcept(FE_ALL_EXCEPT); }

float flt_denorm() { return mvm::flt(0x00000123); }

// Inputs that make every kernel raise flags: denormals, zeros, negatives, huge values.
std::vector<float> stress_input(int n) {
    const float pool[] = {flt_denorm(), 0.0f, -1.0f, 3e38f, 1e-30f, 0.3f, 7.5f, 1e-40f};
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = pool[i % 8];
    return v;
}

struct Env {
    uint32_t csr;
    uint16_t cw;
};
Env enter(uint32_t csr, uint16_t cw) {
    x87_clear();
    x87_load_cw(cw);
    _mm_setcsr(csr);
    return {csr, cw};
}
void leave() {
    _mm_setcsr(0x1F80);
    x87_clear();
    x87_load_cw(0x037F);
}

}  // namespace

TEST(VmFrame, ArgumentChecksInOrderTouchNothing) {
    float a[4] = {1, 2, 3, 4}, b[4] = {9, 9, 9, 9};
    for (const auto& k : tvm::all_kernels()) {
        SCOPED_TRACE(k.name);
        const struct {
            const char* row;
            const float* s;
            float* d;
            int n;
            Status st;
        } rows[] = {
            {"len 0, both null", nullptr, nullptr, 0, StatusSizeError},
            {"len -1, both null", nullptr, nullptr, -1, StatusSizeError},
            {"len INT_MIN", a, b, INT32_MIN, StatusSizeError},
            {"src null", nullptr, b, 4, StatusNullPointer},
            {"dst null", a, nullptr, 4, StatusNullPointer},
            {"both null", nullptr, nullptr, 4, StatusNullPointer},
        };
        for (const auto& r : rows) {
            // A caller with flags set and a non-default mode: a failed check changes nothing.
            enter(0x5F80 | 0x3F, 0x037F);
            x87_raise_zero_divide();
            x87_load_cw(0x0373);
            const uint16_t sw = x87_sw();
            const Status st = k.call(r.s, r.d, r.n);
            const uint32_t csr = _mm_getcsr();
            const uint16_t cw = x87_cw(), sw2 = x87_sw();
            leave();
            EXPECT_EQ(st, r.st) << r.row;
            EXPECT_EQ(csr, 0x5F80u | 0x3F) << r.row;
            EXPECT_EQ(cw, 0x0373) << r.row;
            EXPECT_EQ(sw2 & 0x3F, sw & 0x3F) << r.row;
            EXPECT_TRUE(tvm::same_bits(std::vector<float>(b, b + 4), {9, 9, 9, 9})) << r.row;
        }
    }
}

// A caller in the default mode: the five exception flags are cleared, set before
// the call or raised by it; the inexact flag stays as it was or as the call made it.
TEST(VmFrame, DefaultModeClearsFlagsButInexact) {
    const std::vector<float> x = stress_input(37);
    std::vector<float> out(x.size());
    for (const auto& k : tvm::all_kernels()) {
        SCOPED_TRACE(k.name);
        for (uint32_t before : {0x1F80u, 0x1F80u | 0x1Fu, 0x1F80u | 0x20u, 0x1F80u | 0x09u}) {
            enter(before, 0x037F);
            k.call(x.data(), out.data(), int(x.size()));
            const uint32_t csr = _mm_getcsr();
            leave();
            EXPECT_EQ(csr & ~0x20u, 0x1F80u) << std::hex << "before 0x" << before << " after 0x" << csr;
            if (before & 0x20) {
                EXPECT_TRUE(csr & 0x20) << "inexact kept";
            }
        }
        // An inexact result leaves the inexact flag set.
        const float third = 1.0f / 3.0f;
        float r;
        enter(0x1F80, 0x037F);
        k.call(&third, &r, 1);
        const uint32_t csr = _mm_getcsr();
        leave();
        // (the fill of y = 0 and the bare reciprocal estimate round nothing)
        if (k.name != "Powx LA y=0" && k.name != "Inv EP") {
            EXPECT_TRUE(csr & 0x20) << "inexact raised by the call";
        }
    }
}

// A caller with flush-to-zero, denormals-are-zero or another rounding mode gets
// the results of the default mode and its MXCSR back exactly, flags included.
TEST(VmFrame, OtherModesComputeAsDefaultAndAreRestored) {
    const std::vector<float> x = stress_input(45);
    for (const auto& k : tvm::all_kernels()) {
        SCOPED_TRACE(k.name);
        std::vector<float> want(x.size()), got(x.size());
        enter(0x1F80, 0x037F);
        const Status wantSt = k.call(x.data(), want.data(), int(x.size()));
        leave();
        for (uint32_t mode : {0x9F80u, 0x1FC0u, 0x5F80u, 0x3F80u, 0x7F80u, 0xDFC0u | 0x21u, 0x1F00u | 0x3u}) {
            enter(mode, 0x037F);
            const Status st = k.call(x.data(), got.data(), int(x.size()));
            const uint32_t csr = _mm_getcsr();
            leave();
            EXPECT_EQ(csr, mode) << std::hex << "mode 0x" << mode;
            EXPECT_EQ(st, wantSt);
            EXPECT_TRUE(tvm::same_bits(got, want)) << std::hex << "mode 0x" << mode;
        }
    }
}

// Unmasked x87 exceptions are masked for the call and restored; the x87 flags
// are clear after every call that passed the checks.
TEST(VmFrame, X87ControlWordAndFlags) {
    const std::vector<float> x = stress_input(21);
    std::vector<float> out(x.size());
    for (const auto& k : tvm::all_kernels()) {
        SCOPED_TRACE(k.name);
        for (uint16_t cw : {uint16_t(0x037F), uint16_t(0x0373), uint16_t(0x0240), uint16_t(0x0F7F)}) {
            enter(0x1F80, 0x037F);
            x87_raise_zero_divide();  // a pending flag, raised while masked
            x87_load_cw(cw);          // loading does not trap; the next x87 op would
            k.call(x.data(), out.data(), int(x.size()));
            const uint16_t after = x87_cw(), sw = x87_sw();
            leave();
            EXPECT_EQ(after, cw) << std::hex << "cw 0x" << cw;
            EXPECT_EQ(sw & 0x3F, 0) << std::hex << "cw 0x" << cw << " sw 0x" << sw;
        }
    }
}
