// Vector power on a 1 Mi-element float vector: the library's entry beside a scalar
// powf loop and OpenCV's cv::pow, and every other kernel of the subsystem. The
// Powx_Ratios benchmark times the three in turn inside one iteration and reports
// the median ratios, which stay meaningful on a busy machine.
#include "common.h"
#include "peers.h"

#include "vmath/vmath.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int kN = 1 << 20;

std::vector<float> inputs(float lo, float hi) {
    std::vector<float> v(kN);
    uint32_t s = 12345;
    for (auto& x : v) {
        s = s * 1664525u + 1013904223u;
        x = lo + (hi - lo) * float(s >> 8) * 0x1p-24f;
    }
    return v;
}

void powf_loop(const float* s, float* d, int n, float y) {
    for (int i = 0; i < n; ++i) d[i] = std::pow(s[i], y);
}

void BM_Powx_32f_A21(benchmark::State& st) {
    const float y = st.range(0) ? 2.2222223f : 0.45f;
    const std::vector<float> x = inputs(0.0f, 1.0f);
    std::vector<float> d(kN);
    for (auto _ : st) {
        q4_kvrsPowx_32f_A21(x.data(), d.data(), kN, y);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kN, 8.0 * kN);
}
BENCHMARK(BM_Powx_32f_A21)->Arg(0)->Arg(1);

// Gamma's call shape: blocks of 384 in place.
void BM_Powx_32f_A21_Blocks384(benchmark::State& st) {
    const std::vector<float> x = inputs(0.0f, 1.0f);
    std::vector<float> d(x);
    for (auto _ : st) {
        for (int i = 0; i < kN; i += 384) q4_kvrsPowx_32f_A21(d.data() + i, d.data() + i, std::min(384, kN - i), 0.45f);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kN, 8.0 * kN);
}
BENCHMARK(BM_Powx_32f_A21_Blocks384);

void BM_Powx_ScalarPowf(benchmark::State& st) {
    const std::vector<float> x = inputs(0.0f, 1.0f);
    std::vector<float> d(kN);
    for (auto _ : st) {
        powf_loop(x.data(), d.data(), kN, 0.45f);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kN, 8.0 * kN);
}
BENCHMARK(BM_Powx_ScalarPowf);

#ifdef KVRCC_HAVE_OPENCV
void BM_Powx_OpenCV(benchmark::State& st) {
    cv::setNumThreads(1);
    const std::vector<float> x = inputs(0.0f, 1.0f);
    const cv::Mat s(1, kN, CV_32F, const_cast<float*>(x.data()));
    cv::Mat d(1, kN, CV_32F);
    for (auto _ : st) {
        cv::pow(s, 0.45, d);
        benchmark::ClobberMemory();
    }
    st.SetLabel(kvb::peer_label("OpenCV"));
    kvb::set_rate(st, kN, 8.0 * kN);
}
BENCHMARK(BM_Powx_OpenCV);
#endif

// Medians of per-round time ratios: powf loop / ours and cv::pow / ours.
void BM_Powx_Ratios(benchmark::State& st) {
    using clk = std::chrono::steady_clock;
    const float y = st.range(0) ? 2.2222223f : 0.45f;
    const std::vector<float> x = inputs(0.0f, 1.0f);
    std::vector<float> d(kN);
#ifdef KVRCC_HAVE_OPENCV
    cv::setNumThreads(1);
    const cv::Mat s(1, kN, CV_32F, const_cast<float*>(x.data()));
    cv::Mat dm(1, kN, CV_32F);
#endif
    std::vector<double> vsScalar, vsCv;
    for (auto _ : st) {
        const auto t0 = clk::now();
        q4_kvrsPowx_32f_A21(x.data(), d.data(), kN, y);
        benchmark::ClobberMemory();
        const auto t1 = clk::now();
        powf_loop(x.data(), d.data(), kN, y);
        benchmark::ClobberMemory();
        const auto t2 = clk::now();
        const double ours = std::chrono::duration<double>(t1 - t0).count();
        vsScalar.push_back(std::chrono::duration<double>(t2 - t1).count() / ours);
#ifdef KVRCC_HAVE_OPENCV
        const auto t3 = clk::now();
        cv::pow(s, double(y), dm);
        benchmark::ClobberMemory();
        const auto t4 = clk::now();
        vsCv.push_back(std::chrono::duration<double>(t4 - t3).count() / ours);
#endif
    }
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
BENCHMARK(BM_Powx_Ratios)->Arg(0)->Arg(1)->MinTime(2.0);

// The other kernels of the subsystem, each variant.
template <VmKernel K>
void BM_Kernel(benchmark::State& st) {
    const std::vector<float> x = inputs(0.01f, 100.0f);
    std::vector<float> d(kN);
    for (auto _ : st) {
        K(x.data(), d.data(), kN);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kN, 8.0 * kN);
}
BENCHMARK(BM_Kernel<own_kvrs_sInv_T1LAynn>)->Name("BM_Inv_LA");
BENCHMARK(BM_Kernel<own_kvrs_sInv_Q4HAynn>)->Name("BM_Inv_HA");
BENCHMARK(BM_Kernel<own_kvrs_sInv_T1EPnnn>)->Name("BM_Inv_EP");
BENCHMARK(BM_Kernel<own_kvrs_sSqrt_T1LAynn>)->Name("BM_Sqrt_LA");
BENCHMARK(BM_Kernel<own_kvrs_sSqrt_T1HAynn>)->Name("BM_Sqrt_HA");
BENCHMARK(BM_Kernel<own_kvrs_sSqrt_T1EPnnn>)->Name("BM_Sqrt_EP");
BENCHMARK(BM_Kernel<own_kvrs_sInvSqrt_T1LAynn>)->Name("BM_InvSqrt_LA");
BENCHMARK(BM_Kernel<own_kvrs_sInvSqrt_T1HAynn>)->Name("BM_InvSqrt_HA");
BENCHMARK(BM_Kernel<own_kvrs_sPow3o2_T1LAynn>)->Name("BM_Pow3o2_LA");
BENCHMARK(BM_Kernel<own_kvrs_sPow3o2_B6HAynn>)->Name("BM_Pow3o2_HA");
BENCHMARK(BM_Kernel<own_kvrs_sPow3o2_B6EPnnn>)->Name("BM_Pow3o2_EP");
BENCHMARK(BM_Kernel<own_kvrs_sCbrt_T1LAynn>)->Name("BM_Cbrt_LA");
BENCHMARK(BM_Kernel<own_kvrs_sCbrt_T1HAynn>)->Name("BM_Cbrt_HA");
BENCHMARK(BM_Kernel<own_kvrs_sCbrt_T1EPnnn>)->Name("BM_Cbrt_EP");
BENCHMARK(BM_Kernel<own_kvrs_sInvCbrt_T1LAynn>)->Name("BM_InvCbrt_LA");
BENCHMARK(BM_Kernel<own_kvrs_sInvCbrt_T1HAynn>)->Name("BM_InvCbrt_HA");
BENCHMARK(BM_Kernel<own_kvrs_sInvCbrt_T1EPnnn>)->Name("BM_InvCbrt_EP");
BENCHMARK(BM_Kernel<own_kvrs_sPow2o3_T1LAynn>)->Name("BM_Pow2o3_LA");
BENCHMARK(BM_Kernel<own_kvrs_sPow2o3_T1HAynn>)->Name("BM_Pow2o3_HA");
BENCHMARK(BM_Kernel<own_kvrs_sPow2o3_T1EPnnn>)->Name("BM_Pow2o3_EP");

// The power kernels of the other variants, on the gamma exponent.
void BM_Powx_Variant(benchmark::State& st) {
    const VmPowKernel k = st.range(0) ? own_kvrs_sPowx_Q4EPnnn : own_kvrs_sPowx_Q4HAynn;
    const std::vector<float> x = inputs(0.0f, 1.0f);
    std::vector<float> d(kN);
    for (auto _ : st) {
        k(x.data(), d.data(), kN, 0.45f);
        benchmark::ClobberMemory();
    }
    st.SetLabel(st.range(0) ? "EP" : "HA");
    kvb::set_rate(st, kN, 8.0 * kN);
}
BENCHMARK(BM_Powx_Variant)->Arg(0)->Arg(1);

}  // namespace
