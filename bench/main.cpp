// Benchmark driver.
//
//   kvrcc_bench [--peers_sse41] [--baseline=<earlier libkvrccq4.so>] [--ratio_csv=<file>]
//               [Google Benchmark flags]
//
// --peers_sse41  re-runs the program with the peers limited to SSE4.1 (OpenCV reads
//                its CPU limit when it loads, so the limit is set in the environment
//                before a fresh start; libyuv is masked here); the library's own rows
//                are the same in both runs. OpenCV runs on one thread throughout.
// --baseline=P   loads the earlier build P beside this one (bench/switch.h) and adds
//                a `family/export/before` row beside every export row: the same call
//                against the earlier build, in the same process.
// --ratio_csv=F  writes the ratio table printed at the end of the run (bench/report.h)
//                to F, one line per row; bench/ratio_tables.py turns one or two such
//                files (a run as installed and a --peers_sse41 run) into per-family
//                markdown tables.
// The minimum time per row defaults to 0.1 s (a 1080p frame gives tens of
// iterations; the whole program has about a thousand rows); --benchmark_min_time
// overrides it. Ratios side by side:
//   kvrcc_bench --baseline=/path/libkvrccq4.so --benchmark_enable_random_interleaving=true
//               --benchmark_repetitions=9 --benchmark_filter='^yuv_full/' --ratio_csv=a.csv
#include "common.h"
#include "report.h"

#include <unistd.h>

#include <string>
#include <string_view>

#ifdef KVRCC_HAVE_LIBYUV
#include <libyuv.h>
#endif
#ifdef KVRCC_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

// The value of `--name=value` in `arg`, or nullptr.
const char* flag_value(const char* arg, std::string_view name) {
    const std::string_view a = arg;
    if (a.size() > name.size() + 2 && a.substr(0, 2) == "--" && a.substr(2, name.size()) == name &&
        a[name.size() + 2] == '=')
        return arg + name.size() + 3;
    return nullptr;
}

bool truthy(const std::string& v) { return v == "true" || v == "yes" || v == "1" || v == "on"; }

}  // namespace

int main(int argc, char** argv) {
    static char defaultMinTime[] = "--benchmark_min_time=0.1";
    std::vector<char*> args{argv[0], defaultMinTime};  // a later --benchmark_min_time wins
    bool limit = false;
    const char* baseline = nullptr;
    std::string csvPath, format = "console", color = "auto", tabular = "false";
    for (int i = 1; i < argc; ++i) {
        const char* v;
        if (std::strcmp(argv[i], "--peers_sse41") == 0) limit = true;
        else if ((v = flag_value(argv[i], "baseline"))) baseline = v;
        else if ((v = flag_value(argv[i], "ratio_csv"))) csvPath = v;
        else {
            if ((v = flag_value(argv[i], "benchmark_format"))) format = v;
            else if ((v = flag_value(argv[i], "benchmark_color"))) color = v;
            else if ((v = flag_value(argv[i], "benchmark_counters_tabular"))) tabular = v;
            args.push_back(argv[i]);
        }
    }
    // Both the peers' limit and the earlier build take effect while the program
    // loads and registers its rows, so they are passed through the environment to
    // a fresh start of the same program.
    const char* haveBaseline = std::getenv("KVRCC_BENCH_BASELINE");
    const bool newBaseline = baseline && (!haveBaseline || std::strcmp(haveBaseline, baseline) != 0);
    if ((limit && !kvb::peers_limited()) || newBaseline) {
        if (limit) {
            setenv("OPENCV_CPU_DISABLE", "SSE4_2,POPCNT,AVX,FP16,FMA3,AVX2,AVX_512F,AVX512_COMMON,AVX512_SKX", 1);
            setenv("KVRCC_BENCH_SSE41", "1", 1);
        }
        if (baseline) setenv("KVRCC_BENCH_BASELINE", baseline, 1);
        std::vector<char*> again{argv[0]};
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], "--peers_sse41") != 0 && !flag_value(argv[i], "baseline")) again.push_back(argv[i]);
        again.push_back(nullptr);
        execv("/proc/self/exe", again.data());
        std::perror("kvrcc_bench: execv");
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
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    const bool useColor = color == "auto" ? isatty(STDOUT_FILENO) && std::getenv("TERM") : truthy(color);
    kvb::RatioReporter reporter(kvb::make_display(format, useColor, truthy(tabular)), csvPath);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
