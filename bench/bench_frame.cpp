// Library frame primitives on a 1920x1080 frame: the plane copy and fill (regular
// and non-temporal paths) and the vector copy, fill, add and subtract, beside
// memcpy / memset of the same bytes and the peers where installed.
#include "common.h"

#include "frame/engines.h"
#include "frame/primitives.h"

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif
#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;
constexpr size_t kBytes = size_t(kW) * kH;
constexpr double kPix = double(kW) * kH;

// A frame with padded rows, so the copy goes row by row.
constexpr int kPadStep = kW + 64;

// Cache queries that force each path, whatever this processor reports.
int64_t tiny_cache() { return 0; }
int64_t no_cache() { return -1; }
int32_t core_tiny(int32_t* s) {
    *s = 1;
    return 0;
}
int32_t core_none(int32_t*) { return -1; }

void BM_Copy_8u_C1R(benchmark::State& st) {
    const int step = st.range(0) ? kPadStep : kW;
    kvb::Buf a(size_t(step) * kH), b(size_t(step) * kH);
    for (auto _ : st) {
        q4_kvriCopy_8u_C1R(a.data(), step, b.data(), step, {kW, kH});
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
}
BENCHMARK(BM_Copy_8u_C1R)->Arg(0)->Arg(1)->ArgName("padded");

void BM_Copy_8u_C1R_path(benchmark::State& st) {
    const bool stream = st.range(0) != 0;
    kvb::Buf a(kBytes), b(kBytes);
    for (auto _ : st) {
        kvr::copy_plane(a.data(), kW, b.data(), kW, kW, kH, stream ? tiny_cache : no_cache);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
}
BENCHMARK(BM_Copy_8u_C1R_path)->Arg(0)->Arg(1)->ArgName("nontemporal");

void BM_Copy_8u_C1R_L(benchmark::State& st) {
    kvb::Buf a(kBytes), b(kBytes);
    for (auto _ : st) {
        q4_kvriCopy_8u_C1R_L(a.data(), kW, b.data(), kW, {kW, kH});
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
}
BENCHMARK(BM_Copy_8u_C1R_L);

void BM_RowCopyKernel(benchmark::State& st) {
    kvb::Buf a(kBytes), b(kBytes);
    const int nt = int(st.range(0));
    for (auto _ : st) {
        q4_owniCopy_8u_C1_R2(a.data(), b.data(), uint32_t(kBytes), nt);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
}
BENCHMARK(BM_RowCopyKernel)->Arg(0)->Arg(1)->ArgName("nontemporal");

void BM_Copy_memcpy(benchmark::State& st) { kvb::memcpy_baseline(st, kBytes, kPix); }
BENCHMARK(BM_Copy_memcpy);

void BM_Set_8u_C1R(benchmark::State& st) {
    const int step = st.range(0) ? kPadStep : kW;
    kvb::Buf b(size_t(step) * kH);
    for (auto _ : st) {
        q4_kvriSet_8u_C1R(0x5A, b.data(), step, {kW, kH});
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kBytes));
}
BENCHMARK(BM_Set_8u_C1R)->Arg(0)->Arg(1)->ArgName("padded");

void BM_Set_8u_C1R_path(benchmark::State& st) {
    const bool stream = st.range(0) != 0;
    kvb::Buf b(kBytes);
    for (auto _ : st) {
        kvr::fill_plane(0x5A, b.data(), kW, kW, kH, stream ? core_tiny : core_none);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kBytes));
}
BENCHMARK(BM_Set_8u_C1R_path)->Arg(0)->Arg(1)->ArgName("nontemporal");

void BM_Set_memset(benchmark::State& st) {
    kvb::Buf b(kBytes);
    for (auto _ : st) {
        std::memset(b.data(), 0x5A, kBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kBytes));
}
BENCHMARK(BM_Set_memset);

// ---- Vector primitives on one frame of floats ----
constexpr int kN = kW * kH;
constexpr size_t kFloatBytes = size_t(kN) * 4;

void BM_kvrsCopy_8u(benchmark::State& st) {
    kvb::Buf a(kBytes), b(kBytes);
    for (auto _ : st) {
        q4_kvrsCopy_8u(a.data(), b.data(), int(kBytes));
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
}
BENCHMARK(BM_kvrsCopy_8u);

void BM_kvrsCopy_8u_path(benchmark::State& st) {
    const bool stream = st.range(0) != 0;
    kvb::Buf a(kBytes), b(kBytes);
    for (auto _ : st) {
        kvr::copy_bytes(a.data(), b.data(), int(kBytes), stream ? tiny_cache : no_cache);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
}
BENCHMARK(BM_kvrsCopy_8u_path)->Arg(0)->Arg(1)->ArgName("nontemporal");

void BM_kvrsCopy_32f(benchmark::State& st) {
    kvb::Buf a(kFloatBytes), b(kFloatBytes);
    for (auto _ : st) {
        q4_kvrsCopy_32f(reinterpret_cast<float*>(a.data()), reinterpret_cast<float*>(b.data()), kN);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kFloatBytes);
}
BENCHMARK(BM_kvrsCopy_32f);

void BM_Vector_memcpy(benchmark::State& st) { kvb::memcpy_baseline(st, kFloatBytes, kPix); }
BENCHMARK(BM_Vector_memcpy);

void BM_kvrsSet_32f(benchmark::State& st) {
    kvb::Buf b(kFloatBytes);
    for (auto _ : st) {
        q4_kvrsSet_32f(1.5f, reinterpret_cast<float*>(b.data()), kN);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kFloatBytes));
}
BENCHMARK(BM_kvrsSet_32f);

void BM_kvrsSet_32f_path(benchmark::State& st) {
    const bool stream = st.range(0) != 0;
    kvb::Buf b(kFloatBytes);
    const uint32_t p = 0x3FC00000u;
    for (auto _ : st) {
        kvr::fill_elements<4>(&p, b.data(), uint32_t(kN), stream ? tiny_cache : no_cache);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kFloatBytes));
}
BENCHMARK(BM_kvrsSet_32f_path)->Arg(0)->Arg(1)->ArgName("nontemporal");

void BM_Vector_memset(benchmark::State& st) {
    kvb::Buf b(kFloatBytes);
    for (auto _ : st) {
        std::memset(b.data(), 0x3F, kFloatBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kFloatBytes));
}
BENCHMARK(BM_Vector_memset);

void BM_kvrsAddC_32f(benchmark::State& st) {
    kvb::Buf a(kFloatBytes), b(kFloatBytes);
    auto* s = reinterpret_cast<float*>(a.data());
    for (int i = 0; i < kN; ++i) s[i] = float(i & 1023);
    float* d = st.range(0) ? s : reinterpret_cast<float*>(b.data());
    for (auto _ : st) {
        q4_kvrsAddC_32f(s, d, kN, 0.25f);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kFloatBytes);
}
BENCHMARK(BM_kvrsAddC_32f)->Arg(0)->Arg(1)->ArgName("inplace");

void BM_kvrsSubC_32f(benchmark::State& st) {
    kvb::Buf a(kFloatBytes), b(kFloatBytes);
    auto* s = reinterpret_cast<float*>(a.data());
    for (int i = 0; i < kN; ++i) s[i] = float(i & 1023);
    for (auto _ : st) {
        q4_kvrsSubC_32f(s, reinterpret_cast<float*>(b.data()), kN, 0.25f);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kFloatBytes);
}
BENCHMARK(BM_kvrsSubC_32f);

// ---- Peers ----
#ifdef KVRCC_HAVE_LIBYUV
void BM_Copy_libyuv(benchmark::State& st) {
    kvb::Buf a(kBytes), b(kBytes);
    for (auto _ : st) {
        libyuv::CopyPlane(a.data(), kW, b.data(), kW, kW, kH);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
    st.SetLabel(kvb::peer_label("libyuv"));
}
BENCHMARK(BM_Copy_libyuv);

void BM_Set_libyuv(benchmark::State& st) {
    kvb::Buf b(kBytes);
    for (auto _ : st) {
        libyuv::SetPlane(b.data(), kW, kW, kH, 0x5A);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kBytes));
    st.SetLabel(kvb::peer_label("libyuv"));
}
BENCHMARK(BM_Set_libyuv);
#endif

#ifdef KVRCC_HAVE_OPENCV
void BM_Copy_opencv(benchmark::State& st) {
    cv::Mat a(kH, kW, CV_8UC1), b(kH, kW, CV_8UC1);
    a = 7;
    for (auto _ : st) {
        a.copyTo(b);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kBytes);
    st.SetLabel(kvb::peer_label("OpenCV"));
}
BENCHMARK(BM_Copy_opencv);

void BM_Set_opencv(benchmark::State& st) {
    cv::Mat b(kH, kW, CV_8UC1);
    for (auto _ : st) {
        b.setTo(cv::Scalar(0x5A));
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kBytes));
    st.SetLabel(kvb::peer_label("OpenCV"));
}
BENCHMARK(BM_Set_opencv);

void BM_AddC_opencv(benchmark::State& st) {
    cv::Mat a(kH, kW, CV_32FC1), b(kH, kW, CV_32FC1);
    a = 3.0f;
    for (auto _ : st) {
        cv::add(a, cv::Scalar(0.25), b);
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, 2.0 * kFloatBytes);
    st.SetLabel(kvb::peer_label("OpenCV"));
}
BENCHMARK(BM_AddC_opencv);

void BM_SetF_opencv(benchmark::State& st) {
    cv::Mat b(kH, kW, CV_32FC1);
    for (auto _ : st) {
        b.setTo(cv::Scalar(1.5));
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kFloatBytes));
    st.SetLabel(kvb::peer_label("OpenCV"));
}
BENCHMARK(BM_SetF_opencv);
#endif

}  // namespace
