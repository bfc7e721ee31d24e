// Bit-depth reduction on a 1920x1080 frame: 8u C1 and C3 to 4 levels without
// dithering and with the ordered dither (with and without noise), beside memcpy
// of the same bytes and OpenCV's table lookup; error diffusion to 2 levels
// beside ImageMagick's Floyd-Steinberg (single-threaded, where installed); the
// 1-bit form beside memcpy of its source bytes; other type pairs for reference.
#include "common.h"
#include "peers.h"

#include <kvrcc.h>

#include <chrono>
#include <fstream>

namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;
constexpr double kPix = double(kW) * kH;

// args: channels (1 or 3), dither type (0 or 4), noise
void BM_ReduceBits_8u(benchmark::State& st) {
    const int ch = int(st.range(0)), dt = int(st.range(1)), noise = int(st.range(2));
    const size_t bytes = size_t(kW) * kH * size_t(ch);
    kvb::Buf a(bytes), b(bytes), buf(8192);
    auto f = ch == 1 ? kvriReduceBits_8u_C1R : kvriReduceBits_8u_C3R;
    for (auto _ : st) {
        f(a.data(), kW * ch, b.data(), kW * ch, {kW, kH}, noise, dt, 4, buf.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * double(bytes));
}
BENCHMARK(BM_ReduceBits_8u)
    ->ArgNames({"ch", "dither", "noise"})
    ->Args({1, 0, 0})->Args({1, 4, 0})->Args({1, 4, 30})
    ->Args({3, 0, 0})->Args({3, 4, 0})->Args({3, 4, 30});

void BM_ReduceBits_memcpy(benchmark::State& st) {
    const size_t bytes = size_t(kW) * kH * size_t(st.range(0));
    kvb::memcpy_baseline(st, bytes, kPix);
}
BENCHMARK(BM_ReduceBits_memcpy)->ArgName("ch")->Arg(1)->Arg(3);

// Other type pairs, C1, 4 levels: args dither type, noise.
template <class S, class D, Status (*F)(const S*, int, D*, int, ImageSize, int, int, int, uint8_t*)>
void BM_ReduceBits_other(benchmark::State& st) {
    const int dt = int(st.range(0)), noise = int(st.range(1));
    kvb::Buf a(size_t(kW) * kH * sizeof(S)), b(size_t(kW) * kH * sizeof(D)), buf(8192);
    // float sources hold 0..1
    if constexpr (sizeof(S) == 4) {
        auto* p = reinterpret_cast<float*>(a.data());
        for (size_t i = 0; i < size_t(kW) * kH; ++i) p[i] = float(i % 1021) / 1020.0f;
    }
    for (auto _ : st) {
        F(reinterpret_cast<const S*>(a.data()), kW * int(sizeof(S)), reinterpret_cast<D*>(b.data()),
          kW * int(sizeof(D)), {kW, kH}, noise, dt, 4, buf.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, kPix * double(sizeof(S) + sizeof(D)));
}
BENCHMARK(BM_ReduceBits_other<uint16_t, uint16_t, kvriReduceBits_16u_C1R>)
    ->ArgNames({"dither", "noise"})->Args({0, 0})->Args({4, 0})->Args({4, 30});
BENCHMARK(BM_ReduceBits_other<float, uint8_t, kvriReduceBits_32f8u_C1R>)
    ->ArgNames({"dither", "noise"})->Args({0, 0})->Args({4, 0})->Args({4, 30});

// Error diffusion, 8u C1 to 2 levels: args dither type (1, 2, 3), noise.
void BM_ReduceBits_8u_diffusion(benchmark::State& st) {
    const int dt = int(st.range(0)), noise = int(st.range(1));
    const size_t bytes = size_t(kW) * kH;
    kvb::Buf a(bytes), b(bytes), buf(size_t(3 * kW + 12) * 4 + 6336 + 64);
    for (auto _ : st) {
        kvriReduceBits_8u_C1R(a.data(), kW, b.data(), kW, {kW, kH}, noise, dt, 2, buf.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * double(bytes));
}
BENCHMARK(BM_ReduceBits_8u_diffusion)
    ->ArgNames({"dither", "noise"})
    ->Args({1, 0})->Args({2, 0})->Args({3, 0})->Args({1, 30})->Args({3, 30});

// One bit per pixel: args dither type (0 threshold, 3 Stucki), bit offset.
void BM_ReduceBits_8u1u(benchmark::State& st) {
    const int dt = int(st.range(0)), off = int(st.range(1));
    const int dstStep = (kW + 7 + 7) / 8;
    kvb::Buf a(size_t(kW) * kH), b(size_t(dstStep) * kH), buf(size_t(3 * kW + 12) * 4 + 64);
    for (auto _ : st) {
        kvriReduceBits_8u1u_C1R(a.data(), kW, b.data(), dstStep, off, {kW, kH}, 0, 0, dt, 127, buf.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kW) * kH + double(dstStep) * kH);
}
BENCHMARK(BM_ReduceBits_8u1u)->ArgNames({"dither", "offset"})->Args({0, 0})->Args({0, 3})->Args({3, 0});

// ImageMagick's Floyd-Steinberg to a black and white palette on the same frame,
// one thread, through its command-line tool; arg 0 runs the same command without
// the dither and palette, to subtract reading and writing the files.
void BM_ReduceBits_magick_fs(benchmark::State& st) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
        st.SkipWithError("ImageMagick not installed");
        return;
    }
    const std::string in = "/tmp/kvrcc_bench_reduce_in.pgm", pal = "/tmp/kvrcc_bench_reduce_pal.pgm",
                      out = "/tmp/kvrcc_bench_reduce_out.pgm";
    {
        kvb::Buf a(size_t(kW) * kH);
        std::ofstream f(in, std::ios::binary);
        f << "P5\n" << kW << " " << kH << "\n255\n";
        f.write(reinterpret_cast<const char*>(a.data()), std::streamsize(size_t(kW) * kH));
        std::ofstream p(pal, std::ios::binary);
        p << "P5\n2 1\n255\n";
        p.put(char(0));
        p.put(char(255));
    }
    const std::string cmd = "convert -limit thread 1 " + in + (st.range(0) ? " -dither FloydSteinberg -remap " + pal : "") +
                            " " + out + " >/dev/null 2>&1";
    st.SetLabel(st.range(0) ? "ImageMagick FS, 1 thread" : "ImageMagick read+write only");
    for (auto _ : st) {
        if (std::system(cmd.c_str()) != 0) st.SkipWithError("convert failed");
    }
    kvb::set_rate(st, kPix, 2.0 * kPix);
}
BENCHMARK(BM_ReduceBits_magick_fs)->ArgName("dither")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

#ifdef KVRCC_HAVE_OPENCV
// cv::LUT with a 4-level table on the same frame.
void BM_ReduceBits_cvLUT(benchmark::State& st) {
    cv::setNumThreads(1);
    const int ch = int(st.range(0));
    st.SetLabel(kvb::peer_label("OpenCV LUT"));
    cv::Mat a(kH, kW, CV_8UC(ch)), b(kH, kW, CV_8UC(ch)), lut(1, 256, CV_8U);
    kvb::Buf fill(size_t(kW) * kH * size_t(ch));
    std::memcpy(a.data, fill.data(), size_t(kW) * kH * size_t(ch));
    for (int v = 0; v < 256; ++v) lut.at<uint8_t>(v) = uint8_t((v * 3 + 127) / 255 * 85);
    for (auto _ : st) {
        cv::LUT(a, lut, b);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * double(kW) * kH * ch);
}
BENCHMARK(BM_ReduceBits_cvLUT)->ArgName("ch")->Arg(1)->Arg(3);
#endif

}  // namespace
