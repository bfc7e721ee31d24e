/* kvrcore: the processor query the colour-conversion library takes from its core library. */
#ifndef KVRCORE_H
#define KVRCORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the size in bytes of the largest data (or unified) cache to *pSizeByte and
 * returns 0; returns a non-zero status, leaving *pSizeByte as it was, when the size
 * cannot be determined or pSizeByte is null. */
int32_t kvrGetMaxCacheSizeB(int32_t* pSizeByte);

#ifdef __cplusplus
}
#endif

#endif
