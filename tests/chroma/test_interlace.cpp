// Field-aware 4:2:2 <-> 4:2:0 conversions against the reference model.
#include "chroma/model_chromaint_planes.h"

#include "chroma/interlace_api.h"

#include <string>

namespace {

using mci::In;
using mci::Out;
using mci::u8;

// One column of a chroma plane through a field model.
std::vector<int> column(void (*model)(In, Out, int, int), std::vector<u8> src, int outRows, int H) {
    std::vector<u8> d(size_t(outRows), 0);
    model({src.data(), 1}, {d.data(), 1}, 1, H);
    return {d.begin(), d.end()};
}

TEST(InterlaceModel, WorkedValues) {
    EXPECT_EQ(column(mci::field_422_to_420, {0, 0, 2, 0}, 2, 4), (std::vector<int>{1, 0}));
    EXPECT_EQ(column(mci::field_420_to_422, {10, 20}, 4, 4), (std::vector<int>{10, 20, 10, 20}));
    const auto eight = column(mci::field_420_to_422, {0, 7, 255, 9}, 8, 8);
    EXPECT_EQ(eight[2], 96);   // (5 * 0 + 3 * 255 + 4) >> 3
    EXPECT_EQ(eight[4], 223);  // (0 + 7 * 255 + 4) >> 3
    EXPECT_EQ((std::vector<int>{eight[0], eight[1], eight[6], eight[7]}), (std::vector<int>{0, 7, 255, 9}));
}

// The planes of one call: sizes are the caller's, so the column and rows beyond
// the working size exist and must keep their bytes.
struct Geometry {
    int w, h, W, H, cw;
};
Geometry geometry(int w, int h) { return {w, h, w & ~1, h & ~3, (w + 1) / 2}; }

// Luma rows 0..H-1, pixels 0..W-1, copied.
void copy_luma(In s, Out d, const Geometry& g) {
    for (int r = 0; r < g.H; ++r)
        for (int x = 0; x < g.W; ++x) d(r)[x] = s(r)[x];
}

Status expected_status(const Geometry& g) { return ((g.w & 1) || (g.h & 3)) ? WarningOddSize : StatusOk; }

TEST(Interlace, AllExportsMatchModel) {
    kvt::Seeded seed(105);
    const auto ws = kvt::widths(6, {16, 32, 64}, 64);  // width 1 is a size error
    for (const auto& L : kvt::standard_layouts())
        for (int w : ws)
            for (int h : {4, 5, 6, 7, 8, 10, 12, 13, 16, 19, 20}) {
                if (w < 2) continue;
                SCOPED_TRACE(L.name() + " w=" + std::to_string(w) + " h=" + std::to_string(h));
                const Geometry g = geometry(w, h);
                const int rows420 = (h + 1) / 2;

                const mci::Geoms p420 = {{w, h}, {g.cw, rows420}, {g.cw, rows420}}, p422 = {{w, h}, {g.cw, h}, {g.cw, h}};

                // Packed Cb, Y0, Cr, Y1 4:2:2 -> planar 4:2:0: split the packed rows by
                // the byte layout, then the field model.
                mci::run(
                    {{2 * w, h}}, p420, L, seed.rng,
                    [&](const std::vector<In>& s, const std::vector<Out>& d) {
                        std::vector<u8> cb(size_t(g.cw) * h), cr(size_t(g.cw) * h);
                        for (int r = 0; r < g.H; ++r)
                            for (int j = 0; j < g.W / 2; ++j) {
                                const u8* q = s[0](r) + 4 * j;
                                d[0](r)[2 * j] = q[1];
                                d[0](r)[2 * j + 1] = q[3];
                                cb[size_t(r) * g.cw + j] = q[0];
                                cr[size_t(r) * g.cw + j] = q[2];
                            }
                        mci::field_422_to_420({cb.data(), g.cw}, d[1], g.W / 2, g.H);
                        mci::field_422_to_420({cr.data(), g.cw}, d[2], g.W / 2, g.H);
                    },
                    [&](kvt::Planes& s, kvt::Planes& d) {
                        return q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(s.ptrs[0], s.steps[0], d.mptrs(),
                                                                           d.steps.data(), {w, h});
                    },
                    expected_status(g), "C2P3R");
                // Planar 4:2:2 -> planar 4:2:0, and back.
                using Field = void (*)(In, Out, int, int);
                using Planar = Status (*)(const u8* const*, const int*, u8* const*, const int*, ImageSize);
                const struct {
                    const char* name;
                    const mci::Geoms &from, &to;
                    Field field;
                    Planar f;
                } planarForms[] = {
                    {"422To420 P3R", p422, p420, mci::field_422_to_420, q4_kvriYCbCr422To420_Interlace_8u_P3R},
                    {"420To422 P3R", p420, p422, mci::field_420_to_422, q4_kvriYCbCr420To422_Interlace_8u_P3R},
                };
                for (const auto& pf : planarForms)
                    mci::run(
                        pf.from, pf.to, L, seed.rng,
                        [&](const std::vector<In>& s, const std::vector<Out>& d) {
                            copy_luma(s[0], d[0], g);
                            for (int pl = 1; pl <= 2; ++pl) pf.field(s[pl], d[pl], g.W / 2, g.H);
                        },
                        [&](kvt::Planes& s, kvt::Planes& d) {
                            return pf.f(s.cptrs(), s.steps.data(), d.mptrs(), d.steps.data(), {w, h});
                        },
                        expected_status(g), pf.name);
                // Planar 4:2:0 -> packed Cb, Y0, Cr, Y1: the planar 4:2:2 result, packed.
                mci::run(
                    p420, {{2 * w, h}}, L, seed.rng,
                    [&](const std::vector<In>& s, const std::vector<Out>& d) {
                        std::vector<u8> cb(size_t(g.cw) * h), cr(size_t(g.cw) * h);
                        mci::field_420_to_422(s[1], {cb.data(), g.cw}, g.W / 2, g.H);
                        mci::field_420_to_422(s[2], {cr.data(), g.cw}, g.W / 2, g.H);
                        for (int r = 0; r < g.H; ++r)
                            for (int j = 0; j < g.W / 2; ++j) {
                                u8* q = d[0](r) + 4 * j;
                                q[0] = cb[size_t(r) * g.cw + j];
                                q[1] = s[0](r)[2 * j];
                                q[2] = cr[size_t(r) * g.cw + j];
                                q[3] = s[0](r)[2 * j + 1];
                            }
                    },
                    [&](kvt::Planes& s, kvt::Planes& d) {
                        return q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(s.cptrs(), s.steps.data(), d.ptrs[0],
                                                                           d.steps[0], {w, h});
                    },
                    expected_status(g), "P3C2R");
                if (HasFatalFailure()) return;
            }
}

TEST(Interlace, Statuses) {
    u8 buf[4][256] = {};
    u8* p[3] = {buf[0], buf[1], buf[2]};
    const u8* cp[3] = {buf[0], buf[1], buf[2]};
    int st[3] = {32, 16, 16};
    u8* pn[3] = {buf[0], buf[1], nullptr};       // null Cr plane
    const u8* cpn[3] = {nullptr, buf[1], buf[2]};  // null luma plane
    const ImageSize ok{4, 4};
    std::vector<kvt::StatusCase> cases = mci::planes_statuses(
        {{"422To420", q4_kvriYCbCr422To420_Interlace_8u_P3R}, {"420To422", q4_kvriYCbCr420To422_Interlace_8u_P3R}}, ok,
        {0, 4},
        {{"width 1", {1, 4}, StatusSizeError},
         {"height 3", {4, 3}, StatusSizeError},
         {"3 x 5", {3, 5}, WarningOddSize}});
    cases.push_back({"C2P3R ok", [&] { return q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(buf[3], 16, p, st, ok); },
                     StatusOk});
    cases.push_back({"C2P3R null src",
                     [&] { return q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(nullptr, 16, p, st, ok); },
                     StatusNullPointer});
    cases.push_back({"C2P3R null dst Cr, width 0",
                     [&] { return q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(buf[3], 16, pn, st, {0, 4}); },
                     StatusNullPointer});
    cases.push_back({"C2P3R null dst steps",
                     [&] { return q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(buf[3], 16, p, nullptr, ok); },
                     StatusNullPointer});
    cases.push_back({"C2P3R width 1",
                     [&] { return q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(buf[3], 16, p, st, {1, 4}); },
                     StatusSizeError});
    cases.push_back({"P3C2R ok", [&] { return q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(cp, st, buf[3], 16, ok); },
                     StatusOk});
    cases.push_back({"P3C2R null src plane",
                     [&] { return q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(cpn, st, buf[3], 16, {0, 0}); },
                     StatusNullPointer});
    cases.push_back({"P3C2R null dst",
                     [&] { return q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(cp, st, nullptr, 16, ok); },
                     StatusNullPointer});
    cases.push_back({"P3C2R null src steps",
                     [&] { return q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(cp, nullptr, buf[3], 16, ok); },
                     StatusNullPointer});
    cases.push_back({"P3C2R height 3",
                     [&] { return q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(cp, st, buf[3], 16, {4, 3}); },
                     StatusSizeError});
    kvt::expect_statuses(cases);
}

}  // namespace
