/* kvrcc: Full-range YUV conversions. */
#ifndef KVRCC_YUV_FULL_H
#define KVRCC_YUV_FULL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
