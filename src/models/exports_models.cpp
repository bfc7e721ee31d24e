// The colour-model exports: each is the model shell over its row kernel, with the
// channel count of its layout (3 for C3R, 4 for AC4R), bound on its line of
// exports_models.def.
#include "models/kernels_hsv.h"
#include "models/kernels_xyz_ycc.h"
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;

#include "bind/models/exports_models.inc"
