// Row kernels for channel-wise and masked copies and multi-channel fills. A length
// of 32 bits, no checks, no status.
#pragma once

#include "frame/base.h"

// Channel 0 of 4-byte pixels: dst[4i] = src[i] (C1C4), dst[i] = src[4i] (C4C1);
// len counts pixels and the other destination bytes stay.
KVR_IMPL void q4_owniCopy8u_C1C4_R2(const uint8_t* src, uint8_t* dst, uint32_t len);
KVR_IMPL void q4_owniCopy8u_C4C1_R2(const uint8_t* src, uint8_t* dst, uint32_t len);
// Where mask[i] is not zero, dst[i] takes the pattern's value (the pattern is 16
// bytes, byte i & 15 used) or src[i]; len counts bytes.
KVR_IMPL void q4_owniSet_8u_C1M_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, const uint8_t* mask);
KVR_IMPL void q4_owniCopy_8u_C1M_R2(const uint8_t* src, uint8_t* dst, uint32_t len, const uint8_t* mask);
// Fills with a pixel repeated: the pattern holds whole pixels repeated over 48 bytes
// (three-channel pixels) or 16 bytes (the others); len counts bytes, a multiple of
// the pixel size. nonTemporal != 0 streams the block stores and fences them.
KVR_IMPL void q4_owniSet_8u_C3_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);
KVR_IMPL void q4_owniSet_8u_C4_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);
KVR_IMPL void q4_owniSet_16s_C1_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);
KVR_IMPL void q4_owniSet_16s_C3_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);
KVR_IMPL void q4_owniSet_16s_C4_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);
KVR_IMPL void q4_owniSet_32f_C3_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);
KVR_IMPL void q4_owniSet_32f_C4_R2(const uint8_t* pattern, uint8_t* dst, uint32_t len, int nonTemporal);
// Channels 0..2 of four-channel pixels; channel 3 of the destination stays. len
// counts bytes (8u) or 16-bit elements (16s), a multiple of 4.
KVR_IMPL void q4_owniCopy8u_AC4_R2(const uint8_t* src, uint8_t* dst, uint32_t len);
KVR_IMPL void q4_owniCopy16s_AC4_R2(const int16_t* src, int16_t* dst, uint32_t len);
// The vector fills of 16-, 64- and 128-bit elements (len elements).
KVR_IMPL void* q4_ownsSet_16u_R2(const uint16_t* pattern, void* dst, uint32_t len);
KVR_IMPL void* q4_ownsSet_64s_R2(const uint64_t* pattern, void* dst, uint32_t len);
KVR_IMPL void* q4_ownsSet_64sc_R2(const uint64_t* pattern, void* dst, uint32_t len);
