// The per-call noise tables of bit-depth reduction, drawn into the caller's
// scratch buffer from the frame's uniform generators.
#include "reduce/reduce_drivers.h"

#include "frame/primitives.h"

namespace kvr::reduce {

// From the buffer's first 64-byte boundary A: 1024 float noise values at A,
// 1024 16-bit indices at A + 4096, then the 16-bit and the float generator states.
Noise draw_noise(uint8_t* buffer, float low, float high) {
    uint8_t* a = align64(buffer);
    auto* value = reinterpret_cast<float*>(a);
    auto* index = reinterpret_cast<int16_t*>(a + 4096);
    int g16 = 0, g32 = 0;
    q4_kvrsRandUniformGetSize_16s(&g16);
    q4_kvrsRandUniformInit_16s(a + 6144, 0, 1024, 0);
    q4_kvrsRandUniform_16s(index, 1024, a + 6144);
    q4_kvrsRandUniformGetSize_32f(&g32);
    q4_kvrsRandUniformInit_32f(a + 6144 + g16, low, high, 0);
    q4_kvrsRandUniform_32f(value, 1024, a + 6144 + g16);
    return {{value, index}, a + 6144 + g16 + g32};
}

}  // namespace kvr::reduce
