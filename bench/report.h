// The ratio report: every run goes to the usual display (console, json or csv as
// --benchmark_format asks) and is collected; at the end a table gives, per export
// row `family/export`, its median real time and beside it the ratio to each of its
// baselines, measured in the same process:
//   memcpy  ours / memcpy of the same bytes (below 1.5 keeps a re-layout near bandwidth);
//           ours / memset of the destination beside a fill
//   peers   peer / ours  (above 1: ours is faster); another export beside it likewise
//   before  before / ours (above 1: this build is faster than the earlier one)
// Medians are over the repetitions (--benchmark_repetitions); with
// --benchmark_enable_random_interleaving the rows alternate within the run.
// cv% is the spread of a row's repetitions (standard deviation over mean). The
// same figures go, one line per row, to a CSV file when a path is given.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvb {

class RatioReporter : public benchmark::BenchmarkReporter {
public:
    // `display` prints the runs as they come; `csvPath` (may be empty) receives the table.
    RatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> display, std::string csvPath);

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Row {
        int64_t order = 0;                 // registration order of the benchmark
        std::string label;                 // the row's label (a peer's mode, where set)
        std::vector<double> times;         // real time per iteration of each repetition, us
        double aggregateMedian = -1;       // the reported median, when only aggregates come
        int64_t aggregateReps = 1;
        double median() const;
        int64_t repetitions() const { return times.empty() ? aggregateReps : int64_t(times.size()); }
        double cv() const;  // the repetitions' standard deviation over their mean, in percent

    };
    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::string csvPath_;
    std::map<std::string, Row> rows_;  // by benchmark name
};

// The display reporter --benchmark_format asks for (console by default), with the
// colour and tabular options the console reporter would get on its own.
std::unique_ptr<benchmark::BenchmarkReporter> make_display(const std::string& format, bool color, bool tabular);

}  // namespace kvb
