/*
 * Turns the timings of a benchmark run into a printed table of ratios and an optional CSV file.
 * During the run, ReportRuns passes each batch to the display and stores the times in rows_ under
 * the benchmark's name. At the end Finalize takes those names apart with parse, which gives a row
 * and its baselines the same group key, and divides their medians. Names alone link the rows, so
 * the naming in register_entries and the rules in parse must change together.
 */
#include "report.h"

#include "entry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace kvb {

namespace {

// A benchmark name taken apart. `family/export`, and a variant of it
// (`family/export/<variant>`, `.../out_of_cache`), is one of our rows; its baselines
// carry one more part: `memcpy`, `memset` or `before` (anywhere after the export,
// as in `family/export/memcpy/out_of_cache`), or, last, a peer: a label ending in
// its mode (in the name or in the row's label) or another export's name.
struct Name {
    std::string group;  // family/export[/variant]
    std::string family, fn;
    std::string kind;   // ours, memcpy, memset, before, peer or export (another of ours)
    std::string peer;   // the peer's label without its mode, or the other export's name
};

// Leaves a string that is nothing but the suffix whole, so a cut never produces an empty label.
bool strip_suffix(std::string& s, const std::string& suffix) {
    if (s.size() <= suffix.size() || s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    s.resize(s.size() - suffix.size());
    return true;
}
// Both texts have to match what peer_label appends; otherwise a peer row whose own label carries
// no mode would pass for a variant of ours.
bool strip_mode(std::string& s) { return strip_suffix(s, " (as installed)") || strip_suffix(s, " (SSE4.1)"); }

// Removes the baseline part and joins the rest into the group key: `yuv/f/memcpy/out_of_cache`
// gives kind memcpy and group `yuv/f/out_of_cache`, the key of our own out-of-cache row. The label
// is taken by value because strip_mode shortens it. A name with fewer than two parts, or an empty
// one between slashes, is refused before n is touched.
bool parse(const std::string& name, std::string label, Name& n) {
    std::vector<std::string> parts;
    std::stringstream ss(name);
    for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
    if (parts.size() < 2 || std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); }))
        return false;
    n.kind = "ours";
    n.peer.clear();
    // The search starts after family and export, so an export that is itself called memcpy is not
    // taken for a baseline.
    const auto token = std::find_if(parts.begin() + 2, parts.end(), [](const std::string& p) {
        return p == "memcpy" || p == "memset" || p == "before";
    });
    if (token != parts.end()) {
        n.kind = *token;
        parts.erase(token);
    } else if (std::string last = parts.back(); parts.size() > 2 && (strip_mode(last) || strip_mode(label) || is_export(last))) {
        n.kind = is_export(last) ? "export" : "peer";
        n.peer = last;
        parts.pop_back();
    }
    n.family = parts[0];
    n.fn = parts[1];
    for (size_t i = 2; i < parts.size(); ++i) n.fn += "/" + parts[i];
    n.group = n.family + "/" + n.fn;
    return true;
}

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string fixed(double v, int digits) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(digits) << v;
    return o.str();
}

}  // namespace

// Single repetitions take precedence over a reported median. Sorting a copy keeps this const; for
// 3, 1, 2 and 10 the middle pair gives (2 + 3) / 2 = 2.5.
double RatioReporter::Row::median() const {
    if (times.empty()) return aggregateMedian;
    std::vector<double> t = times;
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

// Sample deviation: times of 9, 10 and 11 have mean 10 and deviation 1, hence 10 percent. With a
// single time n - 1 would be zero, so fewer than two give 0, as do rows known only by their
// aggregate.
double RatioReporter::Row::cv() const {
    if (times.size() < 2) return 0;
    double mean = 0, var = 0;
    for (double t : times) mean += t;
    mean /= double(times.size());
    for (double t : times) var += (t - mean) * (t - mean);
    return std::sqrt(var / double(times.size() - 1)) / mean * 100;
}

RatioReporter::RatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> display, std::string csvPath)
    : display_(std::move(display)), csvPath_(std::move(csvPath)) {}

bool RatioReporter::ReportContext(const Context& context) { return display_->ReportContext(context); }

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    display_->ReportRuns(runs);
    for (const Run& r : runs) {
        // Rows with arguments or several threads are not `family/export` rows.
        if (r.error_occurred || !r.run_name.args.empty() || r.threads != 1) continue;
        const bool iteration = r.run_type == Run::RT_Iteration;
        // Other aggregates, such as the mean, would overwrite the median held by the row.
        if (!iteration && r.aggregate_name != "median") continue;
        Row& row = rows_[r.run_name.function_name];
        row.order = r.family_index;
        row.label = r.report_label;
        // The accumulated time is in seconds over all iterations: 0.1 s for 50 iterations gives
        // 2000 us. The lower bound of 1 avoids dividing by zero.
        const double us = r.real_accumulated_time * 1e6 / double(std::max<int64_t>(r.iterations, 1));
        if (iteration) row.times.push_back(us);
        else {
            // The adjusted time is in the row's own unit; dividing by the multiplier (units per
            // second) gives seconds, and 1e6 brings it to microseconds like times.
            row.aggregateMedian = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
            row.aggregateReps = r.repetitions;
        }
    }
}

void RatioReporter::Finalize() {
    display_->Finalize();

    struct Line {
        Name name;
        const Row* row;
    };
    struct Group {
        int64_t order = 0;
        const Row* ours = nullptr;
        std::vector<Line> baselines;
    };
    std::map<std::string, Group> groups;
    for (const auto& [key, row] : rows_) {
        Name n;
        // Dropping medians of zero or less here keeps the ratios below from dividing by zero.
        if (!parse(key, row.label, n) || row.median() <= 0) continue;
        // A baseline can create the group before our row arrives: rows_ is sorted by name, and
        // `f/x/memcpy/out_of_cache` precedes `f/x/out_of_cache`.
        Group& g = groups[n.group];
        if (n.kind == "ours") {
            g.ours = &row;
            g.order = row.order;
        } else {
            g.baselines.push_back({n, &row});
        }
    }
    std::vector<std::pair<std::string, const Group*>> order;
    size_t width = 6;
    // A group needs our row and at least one baseline, so a filter that selects only one side
    // yields no table line.
    for (const auto& [key, g] : groups)
        if (g.ours && !g.baselines.empty()) {
            order.push_back({key, &g});
            width = std::max(width, key.size());
        }
    if (order.empty()) return;
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });

    const char* mode = peers_limited() ? "SSE4.1" : "as installed";
    // The table goes with the console display, to stderr beside a machine-readable one.
    std::ostream& out = dynamic_cast<benchmark::ConsoleReporter*>(display_.get()) ? GetOutputStream() : GetErrorStream();
    out << "\nRatios of median real times (ours/memcpy and ours/memset; before/ours, peer/ours and another "
        << "export's time/ours: above 1, ours is faster; peers " << mode << ")\n"
        << std::left << std::setw(int(width)) << "export" << std::right << std::setw(12) << "ours us"
        << std::setw(6) << "reps" << std::setw(7) << "cv%" << std::setw(13) << "ours/memcpy" << std::setw(13) << "before/ours"
        << "  peer/ours\n";

    std::ofstream csv;
    if (!csvPath_.empty()) {
        csv.open(csvPath_);
        if (!csv) std::cerr << "kvrcc_bench: cannot write " << csvPath_ << "\n";
        else csv << "family,export,row,peer,peers,median_us,repetitions,cv_pct,ratio\n";
    }
    // A ratio of 0 marks our own row and leaves that column empty. After a failed open the stream
    // stays in error and every line is skipped, while the table still prints.
    auto csv_line = [&](const Name& n, const std::string& kind, const Row& r, double ratio) {
        if (!csv) return;
        csv << csv_field(n.family) << ',' << csv_field(n.fn) << ',' << kind << ',' << csv_field(n.peer) << ','
            << mode << ',' << fixed(r.median(), 3) << ',' << r.repetitions() << ','
            << fixed(r.cv(), 1) << ',' << (ratio > 0 ? fixed(ratio, 4) : "") << '\n';
    };

    for (const auto& [key, g] : order) {
        const double ours = g->ours->median();
        std::string memcpyCell = "-", beforeCell = "-";
        std::vector<std::string> others;  // ours/memset, then peer/ours
        Name self;
        parse(key, "", self);
        csv_line(self, "ours", *g->ours, 0);
        for (const Line& b : g->baselines) {
            const double t = b.row->median();
            const bool bound = b.name.kind == "memcpy" || b.name.kind == "memset";
            // With ours at 200 us, a memcpy of 160 us gives 1.25 and a peer of 500 us gives 2.50.
            const double ratio = bound ? ours / t : t / ours;
            if (b.name.kind == "memcpy") memcpyCell = fixed(ratio, 2);
            else if (b.name.kind == "before") beforeCell = fixed(ratio, 2);
            else if (b.name.kind == "memset") others.insert(others.begin(), "ours/memset " + fixed(ratio, 2));
            else others.push_back((b.name.kind == "export" ? "vs " : "") + b.name.peer + " " + fixed(ratio, 2));
            csv_line(b.name, b.name.kind, *b.row, ratio);
        }
        out << std::left << std::setw(int(width)) << key << std::right << std::setw(12) << fixed(ours, 1)
            << std::setw(6) << g->ours->repetitions() << std::setw(7) << fixed(g->ours->cv(), 1) << std::setw(13) << memcpyCell
            << std::setw(13) << beforeCell << "  ";
        for (size_t i = 0; i < others.size(); ++i) out << (i ? "; " : "") << others[i];
        out << (others.empty() ? "-\n" : "\n");
    }
    out << std::flush;
}

// Any format other than json or csv falls back to the console reporter, the type Finalize tests
// for when it picks the stream of the table.
std::unique_ptr<benchmark::BenchmarkReporter> make_display(const std::string& format, bool color, bool tabular) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
    if (format == "csv") return std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
    int opts = benchmark::ConsoleReporter::OO_None;
    if (color) opts |= benchmark::ConsoleReporter::OO_Color;
    if (tabular) opts |= benchmark::ConsoleReporter::OO_Tabular;
    return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OutputOptions(opts));
}

}  // namespace kvb
