// The ratio loop shared by the 8- and 16-bit AHD benchmarks: it alternates ours
// and a peer in one loop and reports the median time of each and their ratio
// (peer over ours).
#pragma once

#include "common.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace kvb_ahd {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Alternates ours() and peer() in one loop: counters ours_ms, `peer_name`_ms
// (the medians) and ratio.
template <class Ours, class Peer>
void alternate(benchmark::State& st, Ours&& ours, Peer&& peer, const std::string& peer_name = "peer") {
    std::vector<double> a, b;
    using clk = std::chrono::steady_clock;
    for (auto _ : st) {
        const auto t0 = clk::now();
        ours();
        const auto t1 = clk::now();
        peer();
        const auto t2 = clk::now();
        a.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    st.counters["ours_ms"] = median(a);
    st.counters[peer_name + "_ms"] = median(b);
    st.counters["ratio"] = median(b) / std::max(median(a), 1e-9);
}

}  // namespace kvb_ahd
