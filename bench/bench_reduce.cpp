// Bit-depth reduction on a 1920x1080 frame: 8u C1 and C3 to 4 levels without
// dithering (beside memcpy of the same bytes and OpenCV's table lookup) and, as
// variants, with the ordered dither (with and without noise); error diffusion
// to 2 levels beside ImageMagick's Floyd-Steinberg (single-threaded, where
// installed); the 1-bit form; other type pairs for reference.
#include "entry.h"
#include "peers.h"

#include <kvrcc.h>

#include <fstream>
#include <tuple>
#include <type_traits>
#include <string>

namespace {

using kvb::Entry;
constexpr int kW = kvb::kW, kH = kvb::kH;
constexpr size_t kPix = size_t(kW) * kH;
constexpr double kPixD = double(kPix);

// The work buffer every call below may use (the largest: error diffusion).
constexpr size_t kWork = size_t(3 * kW + 12) * 4 + 6336 + 64;
uint8_t* work() {
    static kvb::Buf b(kWork);
    return b.data();
}

template <class S, class D>
using Reduce = Status (*)(const S*, int, D*, int, ImageSize, int, int, int, uint8_t*);

// The export on 4 levels (or `levels`), no dither, and its variants
// "dither=<type>[,noise=<n>]" and "levels=<n>,dither=<type>[,noise=<n>]".
template <class S, class D>
void add(std::vector<Entry>& v, const char* name, Reduce<S, D> fn, int ch,
         std::initializer_list<std::tuple<int, int, int>> variants) {
    const int ss = kW * ch * int(sizeof(S)), ds = kW * ch * int(sizeof(D));
    auto make = [=](int levels, int dither, int noise) {
        Entry e{name, size_t(ss) * kH, size_t(ds) * kH, [=](uint8_t* s, uint8_t* d) {
                    fn(reinterpret_cast<const S*>(s), ss, reinterpret_cast<D*>(d), ds, {kW, kH}, noise, dither, levels,
                       work());
                }};
        // float sources hold 0..1
        if constexpr (std::is_same_v<S, float>)
            e.prepare = [n = kPix * size_t(ch)](uint8_t* p) {
                float* f = reinterpret_cast<float*>(p);
                for (size_t i = 0; i < n; ++i) f[i] = float(i % 1021) / 1020.0f;
            };
        return e;
    };
    v.push_back(make(4, 0, 0));
    for (auto [levels, dither, noise] : variants) {
        std::string n = levels != 4 ? "levels=" + std::to_string(levels) + "," : "";
        n += "dither=" + std::to_string(dither);
        if (noise) n += ",noise=" + std::to_string(noise);
        v.push_back(kvb::variant(make(levels, dither, noise), n));
    }
}

std::vector<Entry> entries() {
    std::vector<Entry> v;
    add<uint8_t, uint8_t>(v, "kvriReduceBits_8u_C1R", kvriReduceBits_8u_C1R, 1,
                          {{4, 4, 0}, {4, 4, 30}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {2, 1, 30}, {2, 3, 30}});
    add<uint8_t, uint8_t>(v, "kvriReduceBits_8u_C3R", kvriReduceBits_8u_C3R, 3, {{4, 4, 0}, {4, 4, 30}});
    add<uint16_t, uint16_t>(v, "kvriReduceBits_16u_C1R", kvriReduceBits_16u_C1R, 1, {{4, 4, 0}, {4, 4, 30}});
    add<float, uint8_t>(v, "kvriReduceBits_32f8u_C1R", kvriReduceBits_32f8u_C1R, 1, {{4, 4, 0}, {4, 4, 30}});

    // One bit per pixel: threshold, at bit offset 0 and 3, and Stucki.
    const int dstStep = (kW + 7 + 7) / 8;
    auto bits = [=](int dither, int off) {
        return Entry{"kvriReduceBits_8u1u_C1R", kPix, size_t(dstStep) * kH, [=](uint8_t* s, uint8_t* d) {
                         kvriReduceBits_8u1u_C1R(s, kW, d, dstStep, off, {kW, kH}, 0, 0, dither, 127, work());
                     }};
    };
    v.push_back(bits(0, 0));
    v.push_back(kvb::variant(bits(0, 3), "offset=3"));
    v.push_back(kvb::variant(bits(3, 0), "dither=3"));
    return v;
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    // cv::LUT with a 4-level table on the same frame.
    auto lut = [](int ch) {
        return Entry{"OpenCV LUT", kPix * ch, kPix * ch, [ch](uint8_t* s, uint8_t* d) {
                         static const cv::Mat table = [] {
                             cv::Mat t(1, 256, CV_8U);
                             for (int x = 0; x < 256; ++x) t.at<uint8_t>(x) = uint8_t((x * 3 + 127) / 255 * 85);
                             return t;
                         }();
                         const cv::Mat a(kH, kW, CV_8UC(ch), s);
                         cv::Mat b(kH, kW, CV_8UC(ch), d);
                         cv::LUT(a, table, b);
                     }};
    };
    v.push_back({"kvriReduceBits_8u_C1R", lut(1)});
    v.push_back({"kvriReduceBits_8u_C3R", lut(3)});
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("reduce", entries(), peers());

// ImageMagick's Floyd-Steinberg to a black and white palette on the same frame,
// one thread, through its command-line tool (a separate process, so timed in
// real time); arg 0 runs the same command without the dither and palette, to
// subtract reading and writing the files.
void magick_fs(benchmark::State& st) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
        st.SkipWithError("ImageMagick not installed");
        return;
    }
    const std::string in = "/tmp/kvrcc_bench_reduce_in.pgm", pal = "/tmp/kvrcc_bench_reduce_pal.pgm",
                      out = "/tmp/kvrcc_bench_reduce_out.pgm";
    {
        kvb::Buf a(kPix);
        std::ofstream f(in, std::ios::binary);
        f << "P5\n" << kW << " " << kH << "\n255\n";
        f.write(reinterpret_cast<const char*>(a.data()), std::streamsize(kPix));
        std::ofstream p(pal, std::ios::binary);
        p << "P5\n2 1\n255\n";
        p.put(char(0));
        p.put(char(255));
    }
    const std::string cmd = "convert -limit thread 1 " + in +
                            (st.range(0) ? " -dither FloydSteinberg -remap " + pal : "") + " " + out +
                            " >/dev/null 2>&1";
    for (auto _ : st) {
        if (std::system(cmd.c_str()) != 0) st.SkipWithError("convert failed");
    }
    kvb::set_rate(st, kPixD, 2.0 * kPixD);
}
const bool kMagick = [] {
    const std::string base = "reduce/kvriReduceBits_8u_C1R/levels=2,dither=1/";
    benchmark::RegisterBenchmark((base + kvb::peer_label("ImageMagick FS, 1 thread, with file I/O")).c_str(),
                                 magick_fs)
        ->Arg(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((base + "ImageMagick file I/O only").c_str(), magick_fs)
        ->Arg(0)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
