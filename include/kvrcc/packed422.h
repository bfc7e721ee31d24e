/* kvrcc: BT.601 packing into 4:2:2 and its unpacker. */
#ifndef KVRCC_PACKED422_H
#define KVRCC_PACKED422_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
