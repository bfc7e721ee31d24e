// RGB to Cb,Y0,Cr,Y1 with filtered chroma, plain and gamma-corrected: models and
// library against the documented values, the library against the models byte
// for byte, status tables.
#include "packed422/model_pack601_io.h"
#include "packed422/pack601.h"

namespace {

using namespace t601;
using m601::RGB;
using V = std::vector<uint8_t>;
using Fn = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);

struct Form {
    const char* name;
    Fn fn;
    V (*model)(const std::vector<RGB>&);
};
const Form kForms[] = {
    {"filtered", q4_kvriRGBToCbYCr422_8u_C3C2R, m601::filter::row},
    {"gamma", q4_kvriRGBToCbYCr422Gamma_8u_C3C2R, m601::gamma::row},
};

// One row through the library (two rows, to show the second starts afresh).
V run(Fn fn, const std::vector<RGB>& px) {
    const int w = int(px.size());
    V src;
    for (int y = 0; y < 2; ++y)
        for (const RGB& p : px) src.insert(src.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
    V dst(4 * size_t(w) + 8, 0xEE);
    EXPECT_EQ(fn(src.data(), 3 * w, dst.data(), 2 * w + 4, {w, 2}), StatusOk);
    const V row0(dst.begin(), dst.begin() + 2 * w), row1(dst.begin() + 2 * w + 4, dst.begin() + 4 * w + 4);
    EXPECT_EQ(row0, row1) << "rows differ";
    EXPECT_EQ(dst[2 * w], 0xEE) << "wrote past the row";
    return row0;
}

TEST(Pack601Filter, GammaTableValues) {
    const std::vector<int> t = m601::gamma::table();
    const std::pair<int, int> telling[] = {{0, 0},    {1, 4},     {2, 9},     {3, 14},    {4, 18},   {5, 23},
                                           {16, 55},  {64, 125},  {128, 180}, {192, 221}, {254, 255}, {255, 255}};
    for (auto [v, want] : telling) EXPECT_EQ(t[v], want) << v;
    for (int v = 0; v < 256; ++v) EXPECT_EQ(tableFwd8u[v], t[v]) << v;
}

// Uniform rows of both forms at widths that cover exact only, block only, and
// block, exact and lone pixel together; models and library alike.
TEST(Pack601Filter, DocumentedRows) {
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        for (int w : {1, 2, 3, 6, 7, 8, 9, 13, 17, 31, 40}) {
            SCOPED_TRACE(w);
            const RGB blue{0, 0, 255};
            for (const V& row : {f.model(std::vector<RGB>(size_t(w), blue)), run(f.fn, std::vector<RGB>(size_t(w), blue))}) {
                ASSERT_EQ(row.size(), size_t(2 * w));
                for (int k = 0; k < w / 2; ++k) {
                    EXPECT_EQ(row[4 * k], k == 0 ? 212 : 240) << "Cb of pair " << k;
                    EXPECT_EQ(row[4 * k + 2], k == 0 ? 114 : 110) << "Cr of pair " << k;
                }
                for (int x = 0; x < w; ++x) EXPECT_EQ(row[2 * x + 1], 41) << "Y of pixel " << x;
                if (w & 1) { EXPECT_EQ(row[2 * w - 2], 240) << "Cb of the lone pixel"; }
            }
            // Gray: chroma 128 everywhere; the documented luma of the pairs
            // (0 means not documented for that form).
            const bool gamma = f.fn == kForms[1].fn;
            const std::pair<int, int> grays[] = {{0, 16}, {1, gamma ? 19 : 0}, {128, gamma ? 171 : 0}, {255, 235}};
            for (auto [g, y] : grays) {
                const std::vector<RGB> px(size_t(w), RGB{g, g, g});
                for (const V& row : {f.model(px), run(f.fn, px)}) {
                    for (int x = 0; x < w; ++x) {
                        EXPECT_EQ(row[2 * x], 128) << "gray " << g << " chroma byte of pixel " << x;
                        if (y && x < w / 2 * 2) { EXPECT_EQ(row[2 * x + 1], y) << "gray " << g << " Y of pixel " << x; }
                    }
                    if (g == 0 || g == 255) { EXPECT_EQ(row[2 * w - 1], y) << "gray " << g << " last Y"; }
                }
            }
        }
    }
}

// Pixels whose chroma sits exactly where the rounding constants decide: the
// exact pair rounds with one below a half, the lone pixel with a full half, the
// gamma pairs with 128.5 * 32768 - 1.
TEST(Pack601Filter, RoundingConstants) {
    struct C {
        const Form& form;
        std::vector<RGB> px;
        int cb;
    };
    const C cases[] = {
        {kForms[0], {{38, 95, 232}, {123, 190, 142}}, 159},  // 160 with a full half
        {kForms[0], {{12, 164, 0}}, 79},                     // 78 with one below a half
        {kForms[1], {{224, 239, 170}, {28, 177, 253}}, 129}, // 130 with 128.5 * 32768
    };
    for (const C& c : cases) {
        EXPECT_EQ(c.form.model(c.px)[0], c.cb) << c.form.name;
        EXPECT_EQ(run(c.form.fn, c.px)[0], c.cb) << c.form.name;
    }
}

TEST(Pack601Filter, MatchesModelAtEveryWidthAndLayout) {
    kvt::Seeded rnd(611);
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        for (const Case& c : sweep()) {
            run(
                c, {{3 * c.width, c.height}}, {{2 * c.width, c.height}}, rnd.rng,
                [&](const Source& s, size_t, int y) { return f.model(s.pixels(y, c.width, 0, 1, 2, 3)); },
                [&](kvt::Planes& s, kvt::Planes& d) {
                    return f.fn(s.ptrs[0], s.steps[0], d.ptrs[0], d.steps[0], {c.width, c.height});
                });
            if (HasFatalFailure()) return;
        }
    }
}

// The gamma driver on its own: nothing for heights below 1.
TEST(Pack601Filter, GammaDriverIgnoresEmptyHeights) {
    V src(48, 1), dst(32, 0xEE);
    for (int h : {0, -3}) q4_myRGBToCbYCr422Gamma_8u_C3C2R(src.data(), dst.data(), 16, h, 48, 32);
    EXPECT_EQ(dst, V(32, 0xEE));
}

TEST(Pack601Filter, Statuses) {
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        V src(48 * 2, 1), dst(32 * 2, 0x5A);
        const V before = dst;
        auto call = [&](const uint8_t* s, uint8_t* d, ImageSize roi) { return f.fn(s, 48, d, 32, roi); };
        kvt::expect_statuses({
            {"null src", [&] { return call(nullptr, dst.data(), {16, 2}); }, StatusNullPointer},
            {"null dst", [&] { return call(src.data(), nullptr, {16, 2}); }, StatusNullPointer},
            {"null before size", [&] { return call(src.data(), nullptr, {0, 2}); }, StatusNullPointer},
            {"width 0", [&] { return call(src.data(), dst.data(), {0, 2}); }, StatusSizeError},
            {"width before height", [&] { return call(src.data(), dst.data(), {-1, 0}); }, StatusSizeError},
            {"height 0", [&] { return call(src.data(), dst.data(), {16, 0}); }, StatusSizeError},
        });
        EXPECT_EQ(dst, before);
    }
}

}  // namespace
