/* kvrcc: Chroma re-sampling and re-layout. */
#ifndef KVRCC_CHROMA_H
#define KVRCC_CHROMA_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
