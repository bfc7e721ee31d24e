// Full-range YUV: how the kernels read and write pixels of each layout.
#pragma once

#include "frame/layout.h"
#include "frame/pixel_io.h"
#include "yuv/yuv_full_forms.h"

namespace kvr::yuvf {

// The sources are the frame's.
using Lanes16 = RgbLanes16;
using Lanes8 = RgbLanes8;
template <class O>
using PackedSrc = RgbSource<O>;
using PlanarSrc = RgbPlanes;

// A group of pixels read into int arrays for the scalar forms.
template <int N>
struct Group {
    int r[N], g[N], b[N];
    template <class Src>
    Group(const Src& s, int x) {
        for (int i = 0; i < N; ++i) s.pixel(x + i, r[i], g[i], b[i]);
    }
    // A 2x2 block from two rows.
    template <class Src>
    Group(const Src& s0, const Src& s1, int x) {
        static_assert(N == 4);
        s0.pixel(x, r[0], g[0], b[0]);
        s0.pixel(x + 1, r[1], g[1], b[1]);
        s1.pixel(x, r[2], g[2], b[2]);
        s1.pixel(x + 1, r[3], g[3], b[3]);
    }
};

// Destinations: the frame's sinks.
template <class O>
using PackedDst = RgbSink<O>;
using PlanarDst = RgbPlaneSink;

}  // namespace kvr::yuvf
