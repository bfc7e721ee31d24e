// The HLS and LUV-inverse exports, bound on their lines of
// exports_models_hls_luv.def. The interleaved HLS conversions are the model shell
// over their row kernels; the BGR form checks its steps and walks its rows itself
// (hls_shell.h); the forms with planar sides are in hls_planar.cpp.
#include "models/hls_shell.h"
#include "models/kernels_hls.h"
#include "models/kernels_luv_inv.h"
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;
using namespace kvr::models::hls;

#include "bind/models/exports_models_hls_luv.inc"
