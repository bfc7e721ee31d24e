/* kvrcc: bit-depth reduction with optional noise and dithering.
 *
 * Every sample of the region is quantised to one of `levels` equally spaced
 * output levels (2..256 for 8-bit destinations, 2..65536 for 16-bit ones).
 * Float sources hold 0.0 (black) to 1.0 (white); signed 16-bit data is treated
 * as the unsigned value plus 32768. Each channel is reduced on its own; AC4
 * reduces the first three elements of a pixel and never writes the fourth.
 *
 * ditherType: 0 none (each sample to the nearest level; an exact half rounds
 * down), 1 Floyd-Steinberg, 2 Jarvis-Judice-Ninke, 3 Stucki error diffusion,
 * 4 ordered 4x4 Bayer dither (tile anchored at the region's first pixel). Any
 * other value gives StatusDitherTypeError. Error diffusion runs each channel as
 * its own pass, left to right on every row; an element that reaches white or
 * falls below black stores that value and its error is dropped, not passed on.
 * noise: 0..100 percent. With dither type 4 a noise of 1..100 adds a
 * pseudo-random offset of at most noise/100 of a level step to each pixel's
 * threshold; with error diffusion it replaces the half-step rounding threshold
 * by a pseudo-random one from (50 - noise)% to (50 + noise)% of a step. The
 * generators are seeded with 0 on every call, so equal calls give equal output.
 * With dither type 0 the noise is checked and ignored.
 *
 * Checks, in this order: StatusNullPointer (pSrc or pDst null), StatusSizeError
 * (width or height below 1), StatusNoiseError (noise outside 0..100),
 * StatusLevelsError, StatusDitherTypeError, then StatusNullPointer when the
 * method needs pBuffer and it is null. Nothing is written on failure.
 *
 * Scratch buffer: dither type 0, and type 4 without noise, never read pBuffer
 * (it may be null). Other methods need at least the bytes that
 * kvriReduceBitsGetBufferSize reports; any alignment is fine, and the buffer's
 * content before and after a call does not matter.
 *
 * Row steps are in bytes. Error diffusion, and dither type 4 in C1, C3 and AC4,
 * turn a step into whole elements (rounding a step that is not a multiple of
 * the element size down); dither type 0 and the C4 forms of type 4 use the byte
 * step as given.
 *
 * Kept as they are, on purpose:
 * - Without dithering the top level of some level counts lies just below full
 *   scale in single precision, so white stores one below the maximum: an 8-bit
 *   white stores 254 for levels - 1 = 41, 47, 55, 61, 82, 83, 94, 97, 107, 109,
 *   110, 115, 121, 122, 123, 141, 159, 164, 165, 166, 188, 189, 194, 209, 214,
 *   218, 219, 220, 227, 230, 235, 237, 242, 243, 244, 245, 246 and 249 (also
 *   from 16u8u, 16s8u and 32f8u); 16u with 65536 levels maps 257 to 256.
 *   Where the ordered dither's top level falls just below full scale (8u with
 *   8 levels, 32f8u with 42), white stores 254 except at the tile's zero
 *   threshold, where it stores the maximum.
 * - The ordered dither with noise rounds its output for 16s8u, 32f8u, 32f16u
 *   and 32f16s in C1, C3 and AC4 and truncates in C4, so the same data can store
 *   128 in C3 and 127 in C4 (32f8u, 3 levels, sample 0.5). Floyd-Steinberg
 *   rounds for 16s8u and the float sources and truncates for the others (16u8u
 *   stores 127 where 16s8u stores 128 for the same level); Jarvis-Judice-Ninke
 *   and Stucki truncate.
 *
 * A float NaN or -infinity stores black, +infinity and values too large to
 * quantise store white, with every method (error diffusion passes no error on
 * from them). Row offsets are formed in 64 bits, so any region whose rows the
 * steps reach can be reduced.
 */
#ifndef KVRCC_REDUCE_H
#define KVRCC_REDUCE_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size in bytes of the scratch buffer for a reduction of a region roiSize.width
 * wide with this noise and dither type (the channel code 1, 3, 4 or 9 and the
 * height do not change it). 0 when no buffer is needed.
 * Statuses, in order: StatusNullPointer (bufferSize null), StatusSizeError
 * (width below 1), StatusChannelsError, StatusNoiseError,
 * StatusDitherTypeError, and last StatusSizeError when the size would exceed
 * 2^31 - 1; *bufferSize is written only on success. */
Status kvriReduceBitsGetBufferSize(int channelCode, ImageSize roiSize, int noise, int ditherType, int* bufferSize);

Status kvriReduceBits_8u_C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                            int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_8u_C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                            int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_8u_AC4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                             int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_8u_C4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                            int noise, int ditherType, int levels, uint8_t* pBuffer);

Status kvriReduceBits_16u_C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                             int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16u_C3R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                             int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16u_AC4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                              int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16u_C4R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                             int noise, int ditherType, int levels, uint8_t* pBuffer);

Status kvriReduceBits_16s_C1R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                             int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16s_C3R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                             int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16s_AC4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                              int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16s_C4R(const int16_t* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                             int noise, int ditherType, int levels, uint8_t* pBuffer);

Status kvriReduceBits_16u8u_C1R(const uint16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16u8u_C3R(const uint16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16u8u_AC4R(const uint16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16u8u_C4R(const uint16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);

Status kvriReduceBits_16s8u_C1R(const int16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16s8u_C3R(const int16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16s8u_AC4R(const int16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_16s8u_C4R(const int16_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);

Status kvriReduceBits_32f8u_C1R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f8u_C3R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f8u_AC4R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f8u_C4R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep, ImageSize roiSize,
                               int noise, int ditherType, int levels, uint8_t* pBuffer);

Status kvriReduceBits_32f16u_C1R(const float* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f16u_C3R(const float* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f16u_AC4R(const float* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                                 int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f16u_C4R(const float* pSrc, int srcStep, uint16_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);

Status kvriReduceBits_32f16s_C1R(const float* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f16s_C3R(const float* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f16s_AC4R(const float* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                 int noise, int ditherType, int levels, uint8_t* pBuffer);
Status kvriReduceBits_32f16s_C4R(const float* pSrc, int srcStep, int16_t* pDst, int dstStep, ImageSize roiSize,
                                int noise, int ditherType, int levels, uint8_t* pBuffer);

/* 8-bit gray to one bit per pixel, packed with the first pixel in the most
 * significant bit; a set bit is white. Row y's first pixel goes to bit
 * position dstBitOffset mod 8 (from the top) of the byte at pDst + y * dstStep:
 * only the offset mod 8 is used, pDst is not advanced by whole bytes. Bits of
 * the destination outside the region keep their values.
 * ditherType 0: a bit is set when its sample is above threshold.
 * ditherType 3: Stucki error diffusion in integer arithmetic (needs pBuffer of
 * the size kvriReduceBitsGetBufferSize reports for dither type 3 without noise).
 * It passes on about 94% of each error (23/1024 of the weighted sum instead of
 * 1/42), and takes white as 255.875 levels: kept as it is.
 * noise and seed are accepted and not used.
 * Statuses, in order: StatusNullPointer (pSrc or pDst), StatusSizeError (width
 * or height below 1, or dstBitOffset below 0), StatusDitherTypeError (not 0 or
 * 3), StatusNullPointer (pBuffer, dither type 3). */
Status kvriReduceBits_8u1u_C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep, int dstBitOffset,
                               ImageSize roiSize, int noise, unsigned int seed, int ditherType, uint8_t threshold,
                               uint8_t* pBuffer);

#ifdef __cplusplus
}
#endif

#endif
