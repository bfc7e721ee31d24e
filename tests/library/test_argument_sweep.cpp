// Every export, called with sizes, steps, pointers and scalars drawn from the
// values that break code: zero and negative sizes, the family minimum and just
// below, zero, negative, odd and short steps, a null in every pointer position
// and in every entry of a plane or step array, out-of-range and non-finite
// scalars. Each call must return a status the header declares, must not crash
// or touch memory outside its blocks (the sanitizers watch), must leave its
// sources as they were, and must write nothing when it returns an error.
#include "library/export_calls.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace kvlib;

constexpr int kRandomCases = 80;

uint32_t seed_for(const char* name) {
    uint32_t h = 2166136261u;
    for (const char* p = name; *p; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
    if (const char* s = std::getenv("KVRCC_TEST_SEED")) h ^= uint32_t(std::strtoul(s, nullptr, 10));
    return h;
}

class ArgumentSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(ArgumentSweep, DocumentedStatusNoStrayWrites) {
    static const auto protos = header_prototypes();
    static const auto statuses = documented_statuses();
    const Export& e = exports()[GetParam()];
    auto it = protos.find(e.name);
    ASSERT_NE(it, protos.end()) << "no prototype of " << e.name << " in the public headers";
    const std::vector<Param>& params = it->second;
    ASSERT_EQ(int(params.size()), e.arity) << "parameters read from the header";
    const std::vector<PointerParam> ptrs = e.pointers(params);

    const uint32_t seed = seed_for(e.name);
    SCOPED_TRACE("seed " + std::to_string(seed));
    Arena arena(seed);
    arena.prepare(ptrs);

    std::vector<Choice> cases = {{Choice::Plain}};
    for (const PointerParam& p : ptrs) {
        cases.push_back({Choice::Plain, p.pos, -1});
        for (int k = 0; k < p.planes; ++k) cases.push_back({Choice::Plain, p.pos, k});
    }
    for (int k = 0; k < kRandomCases; ++k) cases.push_back({Choice::Random});

    int failures = 0;
    for (const Choice& c : cases) {
        Draw d;
        const Arena::Snapshot before = arena.snapshot();
        const Status s = e.call(arena, params, c, d);
        bool ok = true;
        if (!statuses.count(s)) {
            ADD_FAILURE() << describe(c, d) << ": undeclared status " << s;
            ok = false;
        }
        for (const auto& [pos, entry] : arena.changed(before)) {
            bool writable = false;
            for (const PointerParam& p : ptrs)
                if (p.pos == pos) writable = p.writable;
            if (s < 0 || !writable) {
                ADD_FAILURE() << describe(c, d) << ": status " << s << " but parameter " << pos
                              << (entry >= 0 ? " plane " + std::to_string(entry) : "")
                              << (writable ? " was written" : " (a source) was changed");
                ok = false;
            }
        }
        if (!ok && ++failures >= 5) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, ArgumentSweep, ::testing::Range<size_t>(0, exports().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(exports()[i.param].name); });

}  // namespace
