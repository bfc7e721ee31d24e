/* kvrcc: BT.601 YCbCr to RGB. */
#ifndef KVRCC_YCBCR601_INV_H
#define KVRCC_YCBCR601_INV_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
