// The x87 control and status words as the processor holds them, for tests of
// code that reads, sets or gives back the floating-point environment.
#pragma once

#include <cstdint>
#include <fpu_control.h>

namespace kvt {

inline uint16_t x87_cw() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    return uint16_t(cw);
}
inline void x87_load_cw(uint16_t cw) {
    fpu_control_t c = cw;
    _FPU_SETCW(c);
}
inline uint16_t x87_sw() {
    uint16_t sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw;
}
inline void x87_clear() { __asm__ volatile("fnclex"); }
// Raises the divide-by-zero flag (masked: no trap).
inline void x87_raise_zero_divide() { __asm__ volatile("fld1\n\tfldz\n\tfdivrp\n\tfstp %%st(0)" ::: "memory", "st"); }

// Gives back the control word held on entry, flags cleared, when the scope ends.
struct X87Restore {
    uint16_t saved = x87_cw();
    ~X87Restore() {
        x87_clear();
        x87_load_cw(saved);
    }
};

}  // namespace kvt
