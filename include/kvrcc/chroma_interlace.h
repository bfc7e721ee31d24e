/* kvrcc: Interlaced, deinterlacing, interpolated and 16:2:0 chroma conversions. */
#ifndef KVRCC_CHROMA_INTERLACE_H
#define KVRCC_CHROMA_INTERLACE_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
