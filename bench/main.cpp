// Benchmark driver. `kvrcc_bench --peers_sse41` re-runs itself with the peers
// limited to SSE4.1 (OpenCV reads its CPU limit when it loads, libyuv is masked
// here); the library's own rows are the same in both runs. OpenCV runs on one
// thread throughout.
#include "common.h"

#include <unistd.h>

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif
#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

int main(int argc, char** argv) {
    std::vector<char*> args;
    bool limit = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peers_sse41") == 0) limit = true;
        else args.push_back(argv[i]);
    }
    if (limit && !kvb::peers_limited()) {
        setenv("OPENCV_CPU_DISABLE", "SSE4_2,POPCNT,AVX,FP16,FMA3,AVX2,AVX_512F,AVX512_COMMON,AVX512_SKX", 1);
        setenv("KVRCC_BENCH_SSE41", "1", 1);
        args.push_back(nullptr);
        execv("/proc/self/exe", args.data());
        return 1;
    }
#ifdef KVRCC_HAVE_LIBYUV
    if (kvb::peers_limited()) libyuv::MaskCpuFlags(libyuv::kCpuHasX86 | libyuv::kCpuHasSSE2 | libyuv::kCpuHasSSSE3 | libyuv::kCpuHasSSE41);
#endif
#ifdef KVRCC_HAVE_OPENCV
    cv::setNumThreads(1);  // every peer single-threaded, like the library
#endif
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
