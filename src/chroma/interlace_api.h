// Implementations of the exported interlaced, deinterlacing, interpolating and
// 16:2:0 chroma conversions (reached through the entry table): each q4_kvri<name>
// is declared from the export list with the type of its public prototype.
#pragma once

#include "frame/base.h"
