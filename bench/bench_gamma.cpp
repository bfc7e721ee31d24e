// Gamma correction and tone mapping on a 1920x1080 frame, each beside the
// closest peer: the 8-bit table form beside a 256-entry lookup, the float
// gamma beside an element-wise power, the tone maps beside a maximum (or mean)
// search plus a scaled conversion to 8 bits. Run with
// --benchmark_enable_random_interleaving and repetitions to alternate them.
#include "common.h"

#include <kvrcc.h>

#include "peers.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using kvb::kH;
using kvb::kW;
constexpr double kPixels = double(kW) * kH;

// Float frame of n values uniformly in [0, 1).
std::vector<float> unit_floats(size_t n) {
    std::vector<float> v(n);
    uint32_t x = 7;
    for (float& f : v) {
        x = x * 1664525u + 1013904223u;
        f = float(x >> 8) / 16777216.0f;
    }
    return v;
}

template <class F>
void loop(benchmark::State& st, double bytes, F&& body) {
    for (auto _ : st) {
        body();
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPixels, bytes);
}

// ---- 8- and 16-bit tables ----
using Table8 = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);
void table8(benchmark::State& st, Table8 fn) {
    kvb::Buf s(size_t(3) * kW * kH), d(size_t(3) * kW * kH);
    loop(st, 6 * kPixels, [&] { fn(s.data(), 3 * kW, d.data(), 3 * kW, {kW, kH}); });
}
void table8_in_place(benchmark::State& st) {
    kvb::Buf s(size_t(3) * kW * kH);
    loop(st, 6 * kPixels, [&] { kvriGammaFwd_8u_C3IR(s.data(), 3 * kW, {kW, kH}); });
}
void table16(benchmark::State& st) {
    kvb::Buf s(size_t(6) * kW * kH), d(size_t(6) * kW * kH);
    loop(st, 12 * kPixels, [&] {
        kvriGammaFwd_16u_C3R(reinterpret_cast<const uint16_t*>(s.data()), 6 * kW, reinterpret_cast<uint16_t*>(d.data()),
                             6 * kW, {kW, kH});
    });
}
BENCHMARK_CAPTURE(table8, gamma_Fwd_8u_C3R, kvriGammaFwd_8u_C3R)->Name("gamma_Fwd_8u_C3R")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(table8, gamma_Inv_8u_C3R, kvriGammaInv_8u_C3R)->Name("gamma_Inv_8u_C3R")->Unit(benchmark::kMillisecond);
BENCHMARK(table8_in_place)->Name("gamma_Fwd_8u_C3IR")->Unit(benchmark::kMillisecond);
BENCHMARK(table16)->Name("gamma_Fwd_16u_C3R")->Unit(benchmark::kMillisecond);
void memcpy_8u_c3(benchmark::State& st) { kvb::memcpy_baseline(st, size_t(3) * kW * kH, kPixels); }
BENCHMARK(memcpy_8u_c3)->Name("gamma_8u_C3_memcpy")->Unit(benchmark::kMillisecond);

// ---- Float gamma ----
void float_c3(benchmark::State& st, bool forward) {
    const std::vector<float> s = unit_floats(size_t(3) * kW * kH);
    std::vector<float> d(s.size());
    loop(st, 24 * kPixels, [&] {
        (forward ? kvriGammaFwd_32f_C3R : kvriGammaInv_32f_C3R)(s.data(), 12 * kW, d.data(), 12 * kW, {kW, kH}, 0.0f, 1.0f);
    });
}
BENCHMARK_CAPTURE(float_c3, gamma_Fwd_32f_C3R, true)->Name("gamma_Fwd_32f_C3R")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(float_c3, gamma_Inv_32f_C3R, false)->Name("gamma_Inv_32f_C3R")->Unit(benchmark::kMillisecond);

// ---- Tone mapping ----
void tone(benchmark::State& st, bool linear) {
    std::vector<float> s = unit_floats(size_t(kW) * kH);
    for (float& v : s) v *= 40.0f;
    std::vector<uint8_t> d(s.size());
    loop(st, 5 * kPixels, [&] {
        (linear ? kvriToneMapLinear_32f8u_C1R : kvriToneMapMean_32f8u_C1R)(s.data(), 4 * kW, d.data(), kW, {kW, kH});
    });
}
BENCHMARK_CAPTURE(tone, gamma_ToneMapLinear_32f8u_C1R, true)->Name("gamma_ToneMapLinear_32f8u_C1R")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tone, gamma_ToneMapMean_32f8u_C1R, false)->Name("gamma_ToneMapMean_32f8u_C1R")->Unit(benchmark::kMillisecond);

#ifdef KVRCC_HAVE_OPENCV
void cv_lut(benchmark::State& st) {
    cv::setNumThreads(1);
    kvb::Buf s(size_t(3) * kW * kH), d(size_t(3) * kW * kH);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(std::lround(255.0 * std::pow(i / 255.0, 0.45)));
    const cv::Mat in(kH, kW, CV_8UC3, s.data()), lut(1, 256, CV_8UC1, table);
    cv::Mat out(kH, kW, CV_8UC3, d.data());
    loop(st, 6 * kPixels, [&] { cv::LUT(in, lut, out); });
    st.SetLabel(kvb::peer_label("OpenCV"));
}
BENCHMARK(cv_lut)->Name("gamma_Fwd_8u_C3R_cvLUT")->Unit(benchmark::kMillisecond);

void cv_pow(benchmark::State& st) {
    cv::setNumThreads(1);
    std::vector<float> s = unit_floats(size_t(3) * kW * kH), d(s.size());
    const cv::Mat in(kH, kW, CV_32FC3, s.data());
    cv::Mat out(kH, kW, CV_32FC3, d.data());
    loop(st, 24 * kPixels, [&] { cv::pow(in, 0.45, out); });
    st.SetLabel(kvb::peer_label("OpenCV"));
}
BENCHMARK(cv_pow)->Name("gamma_Fwd_32f_C3R_cvPow")->Unit(benchmark::kMillisecond);

void cv_tone(benchmark::State& st, bool linear) {
    cv::setNumThreads(1);
    std::vector<float> s = unit_floats(size_t(kW) * kH);
    for (float& v : s) v *= 40.0f;
    std::vector<uint8_t> d(s.size());
    const cv::Mat in(kH, kW, CV_32FC1, s.data());
    cv::Mat out(kH, kW, CV_8UC1, d.data());
    loop(st, 5 * kPixels, [&] {
        double scale;
        if (linear) {
            double mn, mx;
            cv::minMaxLoc(in, &mn, &mx);
            scale = 255.0 / mx;
        } else {
            scale = 255.0 / (2.0 * cv::mean(in)[0]);
        }
        in.convertTo(out, CV_8U, scale);
    });
    st.SetLabel(kvb::peer_label("OpenCV"));
}
BENCHMARK_CAPTURE(cv_tone, gamma_ToneMapLinear_32f8u_C1R_cvMinMaxConvert, true)->Name("gamma_ToneMapLinear_32f8u_C1R_cvMinMaxConvert")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cv_tone, gamma_ToneMapMean_32f8u_C1R_cvMeanConvert, false)->Name("gamma_ToneMapMean_32f8u_C1R_cvMeanConvert")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
