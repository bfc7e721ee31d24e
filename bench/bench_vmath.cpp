// Vector power on a 1 Mi-element float vector: the library's entry beside a scalar
// powf loop and OpenCV's cv::pow, and every other kernel of the subsystem (none of
// them exported: rows carry the internal names). The ratios row times ours and
// the two peers in turn inside one iteration and reports the median ratios,
// which stay meaningful on a busy machine.
#include "entry.h"
#include "peers.h"

#include "vmath/vmath.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using kvb::Entry;
using kvb::f32;
// 1 << 20 is 1048576 floats, so kBytes below comes to 4194304 bytes for each of source and
// destination.
constexpr int kN = 1 << 20;
constexpr size_t kBytes = size_t(kN) * 4;

// A linear congruential generator with a fixed seed, so the same range yields the same values in
// every run and for every peer. Shifting right by 8 keeps the upper 24 bits, which a float holds
// exactly, and 0x1p-24f scales them into 0 up to but not including 1. For s = 0x80000000 that is
// 8388608 / 16777216 = 0.5, and with lo = 0 and hi = 1, x = 0.5.
std::vector<float> inputs(float lo, float hi) {
    std::vector<float> v(kN);
    uint32_t s = 12345;
    for (auto& x : v) {
        s = s * 1664525u + 1013904223u;
        x = lo + (hi - lo) * float(s >> 8) * 0x1p-24f;
    }
    return v;
}
// Fills a source with the inputs above.
std::function<void(uint8_t*)> filled(float lo, float hi) {
    // The range is captured by value because the returned function outlives this call. The target
    // must have room for kBytes.
    return [lo, hi](uint8_t* p) {
        const std::vector<float> v = inputs(lo, hi);
        std::memcpy(p, v.data(), kBytes);
    };
}

void powf_loop(const float* s, float* d, int n, float y) {
    for (int i = 0; i < n; ++i) d[i] = std::pow(s[i], y);
}

Entry kernel(kvb::Internal name, VmKernel k) {
    Entry e = kvb::internal(name, kBytes, kBytes, [k](uint8_t* s, uint8_t* d) { k(f32(s), f32(d), kN); });
    // Starting at 0.01 keeps the reciprocal kernels away from zero.
    e.prepare = filled(0.01f, 100.0f);
    return e;
}
Entry power(kvb::Internal name, VmPowKernel k, float y) {
    Entry e = kvb::internal(name, kBytes, kBytes, [k, y](uint8_t* s, uint8_t* d) { k(f32(s), f32(d), kN, y); });
    // Bases between 0 and 1, the range that the scalar and OpenCV rows are also filled with.
    e.prepare = filled(0.0f, 1.0f);
    return e;
}
// One token supplies both the row's name and the function pointer, so the two cannot drift apart.
#define KERNEL(k) kernel(KVB_INTERNAL(k), k)
#define POWER(k, y) power(KVB_INTERNAL(k), k, y)

std::vector<Entry> entries() {
    // The order of the first three rows matters: the blocks384 row is patched by its index below.
    std::vector<Entry> v = {
        POWER(q4_kvrsPowx_32f_A21, 0.45f),
        kvb::variant(POWER(q4_kvrsPowx_32f_A21, 2.2222223f), "y=2.2222223"),
        // Gamma's call shape: blocks of 384 in place.
        kvb::variant(POWER(q4_kvrsPowx_32f_A21, 0.45f), "blocks384"),
        // The power kernels of the other variants, on the gamma exponent.
        POWER(own_kvrs_sPowx_Q4HAynn, 0.45f),
        POWER(own_kvrs_sPowx_Q4EPnnn, 0.45f),
        KERNEL(own_kvrs_sInv_T1LAynn),
        KERNEL(own_kvrs_sInv_Q4HAynn),
        KERNEL(own_kvrs_sInv_T1EPnnn),
        KERNEL(own_kvrs_sSqrt_T1LAynn),
        KERNEL(own_kvrs_sSqrt_T1HAynn),
        KERNEL(own_kvrs_sSqrt_T1EPnnn),
        KERNEL(own_kvrs_sInvSqrt_T1LAynn),
        KERNEL(own_kvrs_sInvSqrt_T1HAynn),
        KERNEL(own_kvrs_sPow3o2_T1LAynn),
        KERNEL(own_kvrs_sPow3o2_B6HAynn),
        KERNEL(own_kvrs_sPow3o2_B6EPnnn),
        KERNEL(own_kvrs_sCbrt_T1LAynn),
        KERNEL(own_kvrs_sCbrt_T1HAynn),
        KERNEL(own_kvrs_sCbrt_T1EPnnn),
        KERNEL(own_kvrs_sInvCbrt_T1LAynn),
        KERNEL(own_kvrs_sInvCbrt_T1HAynn),
        KERNEL(own_kvrs_sInvCbrt_T1EPnnn),
        KERNEL(own_kvrs_sPow2o3_T1LAynn),
        KERNEL(own_kvrs_sPow2o3_T1HAynn),
        KERNEL(own_kvrs_sPow2o3_T1EPnnn),
    };
    // Index 2 is the blocks384 row, so a row inserted ahead of it must move this index. Source and
    // destination are the same pointer and the second buffer stays untouched. 1048576 is 2730
    // blocks of 384 plus 256, which is why the last length goes through std::min.
    v[2].call = [](uint8_t* s, uint8_t*) {
        for (int i = 0; i < kN; i += 384) q4_kvrsPowx_32f_A21(f32(s) + i, f32(s) + i, std::min(384, kN - i), 0.45f);
    };
    return v;
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
    Entry loop{"powf loop", kBytes, kBytes, [](uint8_t* s, uint8_t* d) { powf_loop(f32(s), f32(d), kN, 0.45f); }};
    loop.prepare = filled(0.0f, 1.0f);
    v.push_back({"q4_kvrsPowx_32f_A21", loop});
#ifdef KVRCC_HAVE_OPENCV
    Entry cvPow{"OpenCV pow", kBytes, kBytes, [](uint8_t* s, uint8_t* d) {
                    // Both matrices wrap the caller's memory without copying. The output already
                    // has the right size and type, so cv::pow writes straight into d.
                    const cv::Mat a(1, kN, CV_32F, s);
                    cv::Mat b(1, kN, CV_32F, d);
                    cv::pow(a, 0.45, b);
                }};
    cvPow.prepare = filled(0.0f, 1.0f);
    v.push_back({"q4_kvrsPowx_32f_A21", cvPow});
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("vmath", entries(), peers(), double(kN));

// Medians of per-round time ratios: powf loop / ours and cv::pow / ours.
void BM_Powx_Ratios(benchmark::State& st) {
    using clk = std::chrono::steady_clock;
    // The second exponent is the reciprocal of the first: 1 / 0.45 = 2.2222.
    const float y = st.range(0) ? 2.2222223f : 0.45f;
    const std::vector<float> x = inputs(0.0f, 1.0f);
    std::vector<float> d(kN);
#ifdef KVRCC_HAVE_OPENCV
    const cv::Mat s(1, kN, CV_32F, const_cast<float*>(x.data()));
    cv::Mat dm(1, kN, CV_32F);
#endif
    std::vector<double> vsScalar, vsCv;
    for (auto _ : st) {
        // The contenders run back to back on the same input, so a slow spell of the machine tends
        // to stretch both sides of a ratio. ClobberMemory keeps the compiler from dropping the
        // stores.
        const auto t0 = clk::now();
        q4_kvrsPowx_32f_A21(x.data(), d.data(), kN, y);
        benchmark::ClobberMemory();
        const auto t1 = clk::now();
        powf_loop(x.data(), d.data(), kN, y);
        benchmark::ClobberMemory();
        const auto t2 = clk::now();
        const double ours = std::chrono::duration<double>(t1 - t0).count();
        // Above 1 means the library's entry was faster: 8 ms against 2 ms records 4.
        vsScalar.push_back(std::chrono::duration<double>(t2 - t1).count() / ours);
#ifdef KVRCC_HAVE_OPENCV
        // A fresh time stamp keeps the push_back above out of OpenCV's share.
        const auto t3 = clk::now();
        cv::pow(s, double(y), dm);
        benchmark::ClobberMemory();
        const auto t4 = clk::now();
        vsCv.push_back(std::chrono::duration<double>(t4 - t3).count() / ours);
#endif
    }
    // Takes a copy because nth_element reorders its input. An even count yields the upper middle
    // value, so {1, 2, 3, 4} gives 3. Without OpenCV the second list stays empty and its counter
    // reads 0.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    st.counters["powf/ours"] = median(vsScalar);
    st.counters["cvpow/ours"] = median(vsCv);
#ifdef KVRCC_HAVE_OPENCV
    st.SetLabel(kvb::peer_label("OpenCV"));
#endif
}
BENCHMARK(BM_Powx_Ratios)->Name("vmath/q4_kvrsPowx_32f_A21/ratios")->ArgName("y2.22")->Arg(0)->Arg(1)->MinTime(2.0);

}  // namespace
