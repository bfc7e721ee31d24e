// The error hook of the single-precision kernels: called once for every element
// whose lane code is not 0, after its result is stored; it does nothing. It sits
// alone in its object so that a program linking the static library can supply
// its own.
#include "vmath/vmath.h"

KVR_IMPL void own_kvrs_sError(int, int, const float*, const float*, float*, float*, uint32_t*) {}
