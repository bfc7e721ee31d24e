// Fills the switch's tables before any other initialisation runs: this build's
// exports from the library the program was linked with, and, when asked for, an
// earlier build's from its own link-map namespace (dlmopen), so that two files
// with the same soname load as two copies, each with the core library beside it.
#include "switch.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

extern "C" {
// The table the generated entries jump through.
__attribute__((visibility("hidden"))) void* const* kvb_switch_active = nullptr;
}

namespace {

constexpr const char* kNames[] = {
#include "export_names.inc"
};
constexpr size_t kCount = std::size(kNames);

void* ours[kCount];
void* before[kCount];
bool haveBefore = false;

[[noreturn]] void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "kvrcc_bench: %s: %s\n", what, detail ? detail : "");
    std::exit(2);
}

std::string object_of(void* fn) {
    Dl_info info{};
    if (!fn || !dladdr(fn, &info) || !info.dli_fname) return "?";
    return info.dli_fname;
}

// The objects of a handle's namespace whose file name contains `part`.
std::string loaded_like(void* handle, const char* part) {
    link_map* m = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &m) != 0 || !m) return "?";
    while (m->l_prev) m = m->l_prev;
    std::string found;
    for (; m; m = m->l_next)
        if (m->l_name && std::strstr(m->l_name, part)) found += (found.empty() ? "" : ", ") + std::string(m->l_name);
    return found.empty() ? "?" : found;
}

void load_ours() {
    // The library found as a caller's would be (LD_LIBRARY_PATH, then the program's
    // run path), else the one this build made.
    void* h = dlopen(KVRCC_BENCH_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!h) h = dlopen(KVRCC_BENCH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!h) fail("cannot load the library", dlerror());
    for (size_t i = 0; i < kCount; ++i)
        if (!(ours[i] = dlsym(h, kNames[i]))) fail("the library does not export", kNames[i]);
}

void load_before(const char* path) {
    std::string dir = path;
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    // The core library beside the earlier build, loaded first into the new namespace
    // so that the build's dependency on it resolves there and not through its run path.
    Lmid_t ns = LM_ID_NEWLM;
    const std::string core = dir + KVRCC_BENCH_CORE_SONAME;
    struct stat sb;
    if (!dir.empty() && stat(core.c_str(), &sb) == 0) {
        void* c = dlmopen(LM_ID_NEWLM, core.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!c) fail("cannot load the earlier core library", dlerror());
        if (dlinfo(c, RTLD_DI_LMID, &ns) != 0) fail("no namespace for", core.c_str());
    }
    void* h = dlmopen(ns, path, RTLD_NOW | RTLD_LOCAL);
    if (!h) fail("cannot load the earlier build", dlerror());
    if (ns == LM_ID_NEWLM && dlinfo(h, RTLD_DI_LMID, &ns) != 0) fail("no namespace for", path);
    size_t missing = 0;
    for (size_t i = 0; i < kCount; ++i)
        if (!(before[i] = dlsym(h, kNames[i]))) ++missing;
    // Two separate copies: the first export found in both must lie in different objects.
    for (size_t i = 0; i < kCount; ++i)
        if (before[i]) {
            Dl_info a{}, b{};
            if (!dladdr(ours[i], &a) || !dladdr(before[i], &b) || a.dli_fbase == b.dli_fbase)
                fail("the earlier build did not load as a separate copy", path);
            break;
        }
    haveBefore = true;
    std::fprintf(stderr, "kvrcc_bench: this build: %s (core: %s)\n", object_of(ours[0]).c_str(),
                 object_of(dlsym(RTLD_DEFAULT, "kvrGetMaxCacheSizeB")).c_str());
    std::fprintf(stderr, "kvrcc_bench: before: %s in namespace %ld (core: %s), %zu of %zu exports%s\n",
                 object_of(before[0] ? before[0] : dlsym(h, "kvrccGetLibVersion")).c_str(), long(ns),
                 loaded_like(h, "libkvrcore").c_str(), kCount - missing, kCount,
                 missing ? " (the others get no before row)" : "");
}

__attribute__((constructor(101))) void fill_tables() {
    load_ours();
    kvb_switch_active = ours;
    if (const char* p = std::getenv("KVRCC_BENCH_BASELINE"); p && *p) load_before(p);
}

size_t index_of(const std::string& name) {
    for (size_t i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    return kCount;
}

}  // namespace

namespace kvb {

bool has_before(const std::string& name) {
    const size_t i = index_of(name);
    return haveBefore && i < kCount && before[i];
}

UseBefore::UseBefore() : saved_(kvb_switch_active) { kvb_switch_active = before; }
UseBefore::~UseBefore() { kvb_switch_active = saved_; }

}  // namespace kvb
