// 4:2:0 to planar 4:2:2 with four-tap interpolated chroma rows, against the model.
#include "chroma/interlace_api.h"
#include "chroma/model_chromaint_planes.h"

#include <string>

namespace {

using mci::u8;

std::vector<int> interp_column(std::vector<u8> src) {
    const int n = int(src.size());
    std::vector<u8> d(size_t(2 * n), 0);
    mci::interp_rows({src.data(), 1}, {d.data(), 1}, 1, n);
    return {d.begin(), d.end()};
}

TEST(InterpModel, WorkedValues) {
    EXPECT_EQ(interp_column({0, 0, 255, 255}), (std::vector<int>{0, 0, 0, 128, 255, 255, 255, 255}));
    const auto v = interp_column({255, 0, 0, 0});
    EXPECT_EQ(v[1], 128);
    EXPECT_EQ(v[3], 0);
    EXPECT_EQ(interp_column({77, 77, 77, 77, 77}), std::vector<int>(10, 77));
}

enum class Src { SemiPlanar, Planar, PlanarCrCb };

TEST(Interp, AllExportsMatchModel) {
    kvt::Seeded seed(107);
    const auto ws = kvt::widths(4, {32, 64, 128}, 128);
    for (Src kind : {Src::SemiPlanar, Src::Planar, Src::PlanarCrCb})
        for (const auto& L : kvt::standard_layouts())
            for (int w : ws)
                for (int h : {8, 9, 10, 15, 16, 17, 20, 24}) {
                    if (w < 2) continue;
                    SCOPED_TRACE(std::to_string(int(kind)) + " " + L.name() + " w=" + std::to_string(w) +
                                 " h=" + std::to_string(h));
                    const int W = w & ~1, H = h & ~7, n = H / 2, m = W / 2, cw = (w + 1) / 2;
                    // Sources hold only what may be read: luma W x H, chroma n rows of
                    // m samples (page-end layouts fault on anything beyond).
                    const mci::Geoms src = kind == Src::SemiPlanar ? mci::Geoms{{W, H}, {W, n}}
                                                                   : mci::Geoms{{W, H}, {m, n}, {m, n}};
                    const bool swap = kind == Src::PlanarCrCb;
                    mci::run(
                        src, {{w, h}, {cw, h}, {cw, h}}, L, seed.rng,
                        [&](const std::vector<mci::In>& s, const std::vector<mci::Out>& d) {
                            for (int r = 0; r < H; ++r)
                                for (int x = 0; x < W; ++x) d[0](r)[x] = s[0](r)[x];
                            if (kind == Src::SemiPlanar) {
                                // The interleaved pairs split into Cb and Cr source rows first.
                                std::vector<u8> cb(size_t(m) * n + 1), cr(size_t(m) * n + 1);
                                for (int k = 0; k < n; ++k)
                                    for (int i = 0; i < m; ++i) {
                                        cb[size_t(k) * m + i] = s[1](k)[2 * i];
                                        cr[size_t(k) * m + i] = s[1](k)[2 * i + 1];
                                    }
                                mci::interp_rows({cb.data(), m}, d[1], m, n);
                                mci::interp_rows({cr.data(), m}, d[2], m, n);
                            } else {
                                // Y, Cr, Cb sources: destination plane 1 still receives Cb.
                                mci::interp_rows(s[swap ? 2 : 1], d[1], m, n);
                                mci::interp_rows(s[swap ? 1 : 2], d[2], m, n);
                            }
                        },
                        [&](kvt::Planes& s, kvt::Planes& d) {
                            if (kind == Src::SemiPlanar)
                                return q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R(s.ptrs[0], s.steps[0], s.ptrs[1],
                                                                                 s.steps[1], d.mptrs(),
                                                                                 d.steps.data(), {w, h});
                            auto f = swap ? q4_kvriYCrCb420ToYCbCr422_Filter_8u_P3R
                                          : q4_kvriYCbCr420ToYCbCr422_Filter_8u_P3R;
                            return f(s.cptrs(), s.steps.data(), d.mptrs(), d.steps.data(), {w, h});
                        },
                        StatusOk, "interp");
                    if (HasFatalFailure()) return;
                }
}

TEST(Interp, Statuses) {
    u8 buf[4][1024] = {};
    u8* p[3] = {buf[0], buf[1], buf[2]};
    u8* pn[3] = {buf[0], nullptr, buf[2]};
    int st[3] = {32, 16, 16};
    const ImageSize ok{4, 8};
    auto sp = [&](const u8* y, const u8* c, u8* const* d, const int* s, ImageSize r) {
        return [=] { return q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R(y, 32, c, 32, d, s, r); };
    };
    std::vector<kvt::StatusCase> cases = {
        {"P2P3R ok", sp(buf[0], buf[3], p, st, ok), StatusOk},
        {"P2P3R null luma", sp(nullptr, buf[3], p, st, ok), StatusNullPointer},
        {"P2P3R null chroma", sp(buf[0], nullptr, p, st, ok), StatusNullPointer},
        {"P2P3R null array", sp(buf[0], buf[3], nullptr, st, ok), StatusNullPointer},
        {"P2P3R null plane", sp(buf[0], buf[3], pn, st, ok), StatusNullPointer},
        {"P2P3R null steps", sp(buf[0], buf[3], p, nullptr, ok), StatusNullPointer},
        {"P2P3R null plane, width 0", sp(buf[0], buf[3], pn, st, {0, 8}), StatusNullPointer},
        {"P2P3R width 1", sp(buf[0], buf[3], p, st, {1, 8}), StatusSizeError},
        {"P2P3R height 7", sp(buf[0], buf[3], p, st, {4, 7}), StatusSizeError},
    };
    const auto p3 = mci::planes_statuses(
        {{"P3R", q4_kvriYCbCr420ToYCbCr422_Filter_8u_P3R}, {"CrCb P3R", q4_kvriYCrCb420ToYCbCr422_Filter_8u_P3R}}, ok,
        {0, 0},
        {{"width 1", {1, 8}, StatusSizeError}, {"height 7", {4, 7}, StatusSizeError}, {"3 x 15", {3, 15}, StatusOk}});
    cases.insert(cases.end(), p3.begin(), p3.end());
    kvt::expect_statuses(cases);
}

}  // namespace
