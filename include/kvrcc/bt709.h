/* kvrcc: BT.709 and v210 conversions. */
#ifndef KVRCC_BT709_H
#define KVRCC_BT709_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
