// The field-aware, deinterlacing, interpolating and 16:2:0 chroma conversions on
// a 1920x1080 frame, each beside memcpy of the same bytes ((read + written) / 2,
// so that both move as much memory).
#include "common.h"

#include <kvrcc.h>

#include <functional>
#include <string>

namespace {

using kvb::kH;
using kvb::kW;

// Tightly packed planes: (row bytes, rows) each.
struct Image {
    std::vector<kvb::Buf> bufs;
    uint8_t* p[3] = {};
    int s[3] = {};
    size_t bytes = 0;
    Image(std::initializer_list<std::pair<int, int>> planes) {
        for (auto [rb, rows] : planes) {
            bufs.emplace_back(size_t(rb) * size_t(rows), uint32_t(bufs.size() + 3));
            s[bufs.size() - 1] = rb;
            bytes += size_t(rb) * size_t(rows);
        }
        for (size_t i = 0; i < bufs.size(); ++i) p[i] = bufs[i].data();
    }
    const uint8_t* const* cp() const { return const_cast<const uint8_t* const*>(p); }
};

using Planes = std::initializer_list<std::pair<int, int>>;
const Planes kP420 = {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}};
const Planes kP422 = {{kW, kH}, {kW / 2, kH}, {kW / 2, kH}};
const Planes kP411 = {{kW, kH}, {kW / 4, kH}, {kW / 4, kH}};
const Planes kP1620 = {{kW, kH}, {kW / 4, kH / 4}, {kW / 4, kH / 4}};
const Planes kNV12 = {{kW, kH}, {kW, kH / 2}};
const Planes kC2 = {{2 * kW, kH}};

using Call = std::function<Status(const Image&, Image&)>;
struct Row {
    const char* name;
    Planes from, to;
    Call call;
};

const ImageSize kRoi{kW, kH};
constexpr int kWhole = SliceTop | SliceMiddle | SliceBottom;

std::vector<Row> rows() {
    return {
        {"CbYCr422ToYCbCr420_Interlace_8u_C2P3R", kC2, kP420,
         [](const Image& a, Image& b) {
             return kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(a.p[0], a.s[0], b.p, b.s, kRoi);
         }},
        {"YCbCr422To420_Interlace_8u_P3R", kP422, kP420,
         [](const Image& a, Image& b) { return kvriYCbCr422To420_Interlace_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
        {"YCbCr420To422_Interlace_8u_P3R", kP420, kP422,
         [](const Image& a, Image& b) { return kvriYCbCr420To422_Interlace_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
        {"YCbCr420ToCbYCr422_Interlace_8u_P3C2R", kP420, kC2,
         [](const Image& a, Image& b) {
             return kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(a.cp(), a.s, b.p[0], b.s[0], kRoi);
         }},
        {"YCbCr420ToYCbCr422_Filter_8u_P2C2R", kNV12, kC2,
         [](const Image& a, Image& b) {
             return kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(a.p[0], a.s[0], a.p[1], a.s[1], b.p[0], b.s[0], kRoi,
                                                           kWhole);
         }},
        {"YCbCr420ToYCrCb420_Filter_8u_P2P3R", kNV12, kP420,
         [](const Image& a, Image& b) {
             return kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(a.p[0], a.s[0], a.p[1], a.s[1], b.p, b.s, kRoi, kWhole);
         }},
        {"YCbCr420ToYCbCr422_Filter_8u_P2P3R", kNV12, kP422,
         [](const Image& a, Image& b) {
             return kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R(a.p[0], a.s[0], a.p[1], a.s[1], b.p, b.s, kRoi);
         }},
        {"YCbCr420ToYCbCr422_Filter_8u_P3R", kP420, kP422,
         [](const Image& a, Image& b) { return kvriYCbCr420ToYCbCr422_Filter_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
        {"YCrCb420ToYCbCr422_Filter_8u_P3R", kP420, kP422,
         [](const Image& a, Image& b) { return kvriYCrCb420ToYCbCr422_Filter_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
        {"YCbCr1620To420_8u_P3R", kP1620, kP420,
         [](const Image& a, Image& b) { return kvriYCbCr1620To420_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
        {"YCbCr411To420_8u_P3R", kP411, kP420,
         [](const Image& a, Image& b) { return kvriYCbCr411To420_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
        {"YCbCr420To1620_8u_P3R", kP420, kP1620,
         [](const Image& a, Image& b) { return kvriYCbCr420To1620_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
        {"YCbCr420To411_8u_P3R", kP420, kP411,
         [](const Image& a, Image& b) { return kvriYCbCr420To411_8u_P3R(a.cp(), a.s, b.p, b.s, kRoi); }},
    };
}

const int registered = [] {
    for (const Row& r : rows()) {
        const std::string base = std::string("chroma_interlace/") + r.name;
        const size_t bytes = (Image(r.from).bytes + Image(r.to).bytes) / 2;
        benchmark::RegisterBenchmark(base.c_str(), [r](benchmark::State& st) {
            Image a(r.from), b(r.to);
            for (auto _ : st) {
                benchmark::DoNotOptimize(r.call(a, b));
                benchmark::ClobberMemory();
            }
            kvb::set_rate(st, double(kW) * kH, double(a.bytes + b.bytes));
        });
        benchmark::RegisterBenchmark((base + "/memcpy").c_str(), [bytes](benchmark::State& st) {
            kvb::memcpy_baseline(st, bytes, double(kW) * kH);
        });
    }
    return 0;
}();

}  // namespace
