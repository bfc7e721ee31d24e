// Test glue for the full-range YUV tests: the shared runner (support/runner.h)
// under the family's names, plane geometries and the far-rows step.
#pragma once

#include "model_yuv_full.h"
#include "support/runner.h"

#include <cstring>

#include <functional>
#include <string>
#include <vector>

namespace myf {

using Geom = kvt::PlaneGeom;
using Planes = kvt::PlaneBytes;
using Fn = kvt::RunCase;

// The family's sweep is the shared one.
inline void sweep(const Fn& f, uint32_t seed) { kvt::sweep_case(f, seed); }

// Rows far apart (see kvt::FarRows); three rows at kFarStep reach 2.4e9 bytes.
using kvt::FarRows;
constexpr int kFarStep = 1200 * 1000 * 1000;  // three rows reach 2.4e9 bytes

// Geometry helpers.
inline std::vector<Geom> one(int rowBytes, int rows) { return {{rowBytes, rows}}; }
inline std::vector<Geom> three(int rowBytes, int rows) {
    return {{rowBytes, rows}, {rowBytes, rows}, {rowBytes, rows}};
}
inline std::vector<Geom> yuv(int w, int h, int cw, int ch) { return {{w, h}, {cw, ch}, {cw, ch}}; }
inline int c422(int w) { return w / 2 + (w & 1); }

inline const uint8_t* const* cp(kvt::Planes& p) { return p.cptrs(); }

// The arguments of the status tables: every pointer into one zero-filled buffer,
// plane arrays whole and with plane k null (holed[k], choled[k] for sources),
// steps of 8 for each plane, and a size that converts.
class StatusArgs : public ::testing::Test {
protected:
    uint8_t buf[64] = {};
    uint8_t* pl[4] = {buf, buf, buf, buf};
    const uint8_t* cpl[3] = {buf, buf, buf};
    uint8_t* holed[4][4] = {
        {nullptr, buf, buf, buf}, {buf, nullptr, buf, buf}, {buf, buf, nullptr, buf}, {buf, buf, buf, nullptr}};
    const uint8_t* choled[3][3] = {{nullptr, buf, buf}, {buf, nullptr, buf}, {buf, buf, nullptr}};
    const int st[3] = {8, 8, 8};
    const ImageSize ok{2, 2};
};

}  // namespace myf
