// Bit-depth reduction front end: argument checks in their documented order, the
// step conversion each method expects, dispatch to the method drivers, and the
// scratch-buffer size query.
#include "reduce/diffusion.h"
#include "reduce/no_dither.h"
#include "reduce/ordered.h"

#include "frame/checks.h"

namespace {

using namespace kvr::reduce;
using kvr::check_ptrs_size;

// The implementation of the export of one type pair and layout.
template <Pair P, Lay Y>
Status reduce_bits(const typename Traits<P>::Src* src, int srcStep, typename Traits<P>::Dst* dst, int dstStep,
                   ImageSize roi, int noise, int ditherType, int levels, uint8_t* buffer) {
    using S = typename Traits<P>::Src;
    using D = typename Traits<P>::Dst;
    if (const Status st = check_ptrs_size(roi, 1, 1, src, dst)) return st;
    if (uint32_t(noise) > 100u) return StatusNoiseError;
    if (uint32_t(levels) - 2u > (sizeof(D) == 1 ? 254u : 65534u)) return StatusLevelsError;
    const int L = levels - 1;
    // Error diffusion walks rows in whole elements, the ordered dither too except
    // in C4; quantisation without dithering takes the byte steps as they are.
    const ptrdiff_t se = elem_step<S>(srcStep), de = elem_step<D>(dstStep);
    switch (ditherType) {
        case 0: return no_dither<P, Y>(src, srcStep, dst, dstStep, roi, L);
        case 4:
            if (Y == Lay::C4) {
                if (noise == 0) return ordered<P, Y>(src, srcStep, dst, dstStep, roi, L);
                return ordered_noise<P, Y>(src, srcStep, dst, dstStep, roi, L, noise, buffer);
            }
            if (noise == 0) return ordered<P, Y>(src, se, dst, de, roi, L);
            return ordered_noise<P, Y>(src, se, dst, de, roi, L, noise, buffer);
        case 1:
        case 2:
        case 3: return diffuse<P, Y>(src, se, dst, de, roi, L, noise, ditherType, buffer);
        default: return StatusDitherTypeError;
    }
}

}  // namespace

// The scratch buffer: error rows for error diffusion, plus 64 bytes of alignment
// slack, plus with noise two generator states (each rounded up to 16 bytes) and
// the two noise tables. Formed in 64 bits: a size that does not fit the int the
// caller receives is a size error, not a wrapped value.
KVR_IMPL Status q4_kvriReduceBitsGetBufferSize(int channelCode, ImageSize roi, int noise, int ditherType,
                                               int* bufferSize) {
    if (bufferSize == nullptr) return StatusNullPointer;
    if (roi.width < 1) return StatusSizeError;
    if (channelCode != 1 && channelCode != 3 && channelCode != 4 && channelCode != 9) return StatusChannelsError;
    if (uint32_t(noise) > 100u) return StatusNoiseError;
    constexpr int64_t kNoiseBlock = 64 + 64 + 6144;  // two states rounded to 16, two tables
    constexpr int64_t kSlack = 64;
    const int64_t w = roi.width;
    int64_t size = 0;
    switch (ditherType) {
        case 0: size = 0; break;
        case 4: size = noise == 0 ? 0 : kNoiseBlock + kSlack; break;
        case 1: size = (2 * w + 4) * 4 + kSlack + (noise == 0 ? 0 : kNoiseBlock); break;
        case 2:
        case 3: size = (3 * w + 12) * 4 + kSlack + (noise == 0 ? 0 : kNoiseBlock); break;
        default: return StatusDitherTypeError;
    }
    if (size > INT32_MAX) return StatusSizeError;
    *bufferSize = int(size);
    return StatusOk;
}

#include "bind/reduce/exports_reduce.inc"
