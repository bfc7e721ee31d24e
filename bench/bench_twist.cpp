// Colour twist on a 1920x1080 frame: every export beside memcpy of the same bytes
// and, for the interleaved three- and four-channel forms, beside OpenCV's
// transform with the same matrix (single-threaded; --peers_sse41 limits it to
// SSE4.1). For ratios run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving and compare medians.
#include "entry.h"

#include <kvrcc.h>

#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
// Measures the 3x4 colour twist over four sample types and six pixel layouts, plus one 4x4 float
// form. A Forms<T> record carries the six function pointers of one type, and add() expands it into
// named entries, each calling its export with the shared matrix. peers() runs cv::transform with
// the same matrices on frames of equal size. The entries own copies of the function pointers, so
// they can be called long after static initialization has built and registered them.
constexpr size_t kPix = size_t(kW) * kH;
const ImageSize kRoi{kW, kH};

// Each row makes one output channel: three weights, then a constant offset. A pixel of (100, 100,
// 100) gives 90 + 5 + 4 + 3 = 102 in the first channel, 98 in the second and 103.5 in the third.
const float kT3[3][4] = {{0.9f, 0.05f, 0.04f, 3.0f}, {0.1f, 0.8f, 0.1f, -2.0f}, {0.02f, 0.15f, 0.85f, 1.5f}};
// Here the fourth column weights the fourth channel and is no offset; the last row passes that
// channel through.
const float kT4[4][4] = {{0.9f, 0.05f, 0.04f, 0.01f}, {0.1f, 0.8f, 0.1f, 0.0f}, {0.02f, 0.15f, 0.85f, 0.0f},
                         {0.0f, 0.0f, 0.0f, 1.0f}};

using kvb::Entry;

// Float frames hold ordinary values (no NaN or denormals, which would measure
// the processor's slow paths). In-place forms work on the prepared source.
Entry entry(std::string name, size_t bytes, bool isFloat, std::function<void(uint8_t* src, uint8_t* dst)> call) {
    Entry e{std::move(name), bytes, bytes, std::move(call)};
    if (isFloat)
        e.prepare = [bytes](uint8_t* s) {
            float* f = reinterpret_cast<float*>(s);
            // Each float is made from the first of its own four bytes, read before that float is
            // overwritten, so the fill can work in place. The values are whole numbers from 0 to
            // 250: a byte of 253 becomes 2.0.
            for (size_t i = 0; i < bytes / 4; ++i) f[i] = float(s[4 * i] % 251);
        };
    return e;
}

// Filled by position in entries(). c3 and ac4 have the same type, as do c3i and ac4i and their
// kin, so a swapped pair would compile and be timed under the wrong name.
template <class T>
struct Forms {
    // Sits between the stem and the layout suffix: "32f_8u" makes kvriColorTwist32f_8u_C3R, "_32f"
    // makes kvriColorTwist_32f_C3R.
    const char* tag;
    Status (*c3)(const T*, int, T*, int, ImageSize, const float[3][4]);
    Status (*c3i)(T*, int, ImageSize, const float[3][4]);
    Status (*ac4)(const T*, int, T*, int, ImageSize, const float[3][4]);
    Status (*ac4i)(T*, int, ImageSize, const float[3][4]);
    Status (*p3)(const T* const[3], int, T* const[3], int, ImageSize, const float[3][4]);
    Status (*ip3)(T* const[3], int, ImageSize, const float[3][4]);
};

template <class T>
void add(std::vector<Entry>& v, const Forms<T>& f) {
    constexpr bool fl = std::is_same_v<T, float>;
    constexpr int e = sizeof(T);
    const std::string n = std::string("kvriColorTwist") + f.tag;
    // Splits a frame into three planes of kPix samples, each e bytes wide.
    auto planes = [](uint8_t* b) {
        return std::array<T*, 3>{reinterpret_cast<T*>(b), reinterpret_cast<T*>(b + kPix * e),
                                 reinterpret_cast<T*>(b + 2 * kPix * e)};
    };
    // f is captured by value because the record passed to add() is a temporary that is gone when
    // the call is timed.
    v.push_back(entry(n + "_C3R", 3 * kPix * e, fl, [f](uint8_t* s, uint8_t* d) {
                     f.c3(reinterpret_cast<T*>(s), 3 * kW * e, reinterpret_cast<T*>(d), 3 * kW * e, kRoi, kT3);
                 }));
    // The call overwrites its own source and leaves d alone, so a repeat without a fresh fill
    // starts from the previous result.
    v.push_back(entry(n + "_C3IR", 3 * kPix * e, fl,
                 [f](uint8_t* s, uint8_t*) { f.c3i(reinterpret_cast<T*>(s), 3 * kW * e, kRoi, kT3); }));
    v.push_back(entry(n + "_AC4R", 4 * kPix * e, fl, [f](uint8_t* s, uint8_t* d) {
                     f.ac4(reinterpret_cast<T*>(s), 4 * kW * e, reinterpret_cast<T*>(d), 4 * kW * e, kRoi, kT3);
                 }));
    v.push_back(entry(n + "_AC4IR", 4 * kPix * e, fl,
                 [f](uint8_t* s, uint8_t*) { f.ac4i(reinterpret_cast<T*>(s), 4 * kW * e, kRoi, kT3); }));
    v.push_back(entry(n + "_P3R", 3 * kPix * e, fl, [f, planes](uint8_t* s, uint8_t* d) {
                     const auto ps = planes(s);
                     const T* cs[3] = {ps[0], ps[1], ps[2]};
                     // The array returned by planes(d) is a temporary, but it lasts to the end of
                     // this statement and so outlives the call.
                     f.p3(cs, kW * e, planes(d).data(), kW * e, kRoi, kT3);
                 }));
    v.push_back(entry(n + "_IP3R", 3 * kPix * e, fl,
                 [f, planes](uint8_t* s, uint8_t*) { f.ip3(planes(s).data(), kW * e, kRoi, kT3); }));
}

std::vector<Entry> entries() {
    std::vector<Entry> v;
    add<float>(v, {"_32f", kvriColorTwist_32f_C3R, kvriColorTwist_32f_C3IR, kvriColorTwist_32f_AC4R,
                   kvriColorTwist_32f_AC4IR, kvriColorTwist_32f_P3R, kvriColorTwist_32f_IP3R});
    add<uint8_t>(v, {"32f_8u", kvriColorTwist32f_8u_C3R, kvriColorTwist32f_8u_C3IR, kvriColorTwist32f_8u_AC4R,
                     kvriColorTwist32f_8u_AC4IR, kvriColorTwist32f_8u_P3R, kvriColorTwist32f_8u_IP3R});
    add<uint16_t>(v, {"32f_16u", kvriColorTwist32f_16u_C3R, kvriColorTwist32f_16u_C3IR, kvriColorTwist32f_16u_AC4R,
                      kvriColorTwist32f_16u_AC4IR, kvriColorTwist32f_16u_P3R, kvriColorTwist32f_16u_IP3R});
    add<int16_t>(v, {"32f_16s", kvriColorTwist32f_16s_C3R, kvriColorTwist32f_16s_C3IR, kvriColorTwist32f_16s_AC4R,
                     kvriColorTwist32f_16s_AC4IR, kvriColorTwist32f_16s_P3R, kvriColorTwist32f_16s_IP3R});
    // Added by hand because it takes the 4x4 matrix and has no slot in Forms; four floats make 16
    // bytes a pixel.
    v.push_back(entry("kvriColorTwist_32f_C4R", 16 * kPix, true, [](uint8_t* s, uint8_t* d) {
                     kvriColorTwist_32f_C4R(reinterpret_cast<float*>(s), 16 * kW, reinterpret_cast<float*>(d), 16 * kW,
                                            kRoi, kT4);
                 }));
    return v;
}

// OpenCV's transform beside the interleaved forms of the same element type.
std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    // elem is the sample size in bytes and has to agree with type, since the row step is computed
    // from it: three floats give 3 * 1920 * 4 = 23040.
    auto cvt = [](int type, int elem, bool four) {
        return [=](uint8_t* s, uint8_t* d) {
            const int step = (four ? 4 : 3) * kW * elem;
            const cv::Mat a(kH, kW, type, s, size_t(step));
            cv::Mat b(kH, kW, type, d, size_t(step));
            // The Mat constructor wants a mutable pointer, hence the cast; transform only reads
            // the matrix. With three source channels, OpenCV treats the fourth column of a 3x4
            // matrix as the offset.
            const cv::Mat m = four ? cv::Mat(4, 4, CV_32F, const_cast<float*>(&kT4[0][0]))
                                   : cv::Mat(3, 4, CV_32F, const_cast<float*>(&kT3[0][0]));
            cv::transform(a, b, m);
        };
    };
    v.push_back({"kvriColorTwist_32f_C3R", entry("OpenCV transform", 12 * kPix, true, cvt(CV_32FC3, 4, false))});
    v.push_back({"kvriColorTwist32f_8u_C3R", entry("OpenCV transform", 3 * kPix, false, cvt(CV_8UC3, 1, false))});
    v.push_back({"kvriColorTwist32f_16u_C3R", entry("OpenCV transform", 6 * kPix, false, cvt(CV_16UC3, 2, false))});
    v.push_back({"kvriColorTwist32f_16s_C3R", entry("OpenCV transform", 6 * kPix, false, cvt(CV_16SC3, 2, false))});
    v.push_back({"kvriColorTwist_32f_C4R", entry("OpenCV transform 4x4", 16 * kPix, true, cvt(CV_32FC4, 4, true))});
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("twist", entries(), peers());

}  // namespace
