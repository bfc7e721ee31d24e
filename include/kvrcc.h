/* kvrcc: colour-conversion primitives for images in memory.
 *
 * Every function converts a region of interest between images addressed by base
 * pointers and row steps in bytes and returns a Status; see kvrcc/types.h.
 * The declarations are grouped by family, one header each. */
#ifndef KVRCC_H
#define KVRCC_H

#include "kvrcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Version of the library; never null, the same static record on every call. */
const LibVersion* kvrccGetLibVersion(void);

#ifdef __cplusplus
}
#endif

#include "kvrcc/yuv_full.h"
#include "kvrcc/ycbcr601_fwd.h"
#include "kvrcc/ycbcr601_inv.h"
#include "kvrcc/packed422.h"
#include "kvrcc/bt709.h"
#include "kvrcc/chroma.h"
#include "kvrcc/chroma_interlace.h"
#include "kvrcc/twist.h"
#include "kvrcc/gray.h"
#include "kvrcc/gamma.h"
#include "kvrcc/demosaic.h"
#include "kvrcc/reduce.h"
#include "kvrcc/models.h"

#endif
