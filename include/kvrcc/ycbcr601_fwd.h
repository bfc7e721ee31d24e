/* kvrcc: RGB to BT.601 YCbCr. */
#ifndef KVRCC_YCBCR601_FWD_H
#define KVRCC_YCBCR601_FWD_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
