// The exported entries, the version record and the saturation table.
#include "frame/base.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The names are listed without the q4_ prefix, which the test adds to look for the
// implementations.
const std::vector<std::string> kExports = {
#include "export_names.inc"
};

// RTLD_NOW makes dlopen fail on an unresolved function, and RTLD_LOCAL keeps the library's symbols
// out of the global scope. Pointers obtained through h are valid only while the Lib object lives.
struct Lib {
    void* h = dlopen(KVRCC_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ~Lib() {
        if (h) dlclose(h);
    }
};

TEST(Exports, EveryListedNameResolvesAndNoImplementationIsVisible) {
    Lib lib;
    ASSERT_NE(lib.h, nullptr) << dlerror();
    for (const auto& n : kExports) {
        EXPECT_NE(dlsym(lib.h, n.c_str()), nullptr) << n;
        EXPECT_EQ(dlsym(lib.h, ("q4_" + n).c_str()), nullptr) << "q4_" << n << " is visible";
        EXPECT_EQ(dlsym(lib.h, (n + "_arraddr").c_str()), nullptr) << n << "_arraddr is visible";
    }
    for (const char* hidden : {"chop", "CHOP_ARRAY", "s_libVer", "initializer", "destructor"})
        EXPECT_EQ(dlsym(lib.h, hidden), nullptr) << hidden;
}

TEST(Version, RecordThroughTheExportedEntry) {
    Lib lib;
    ASSERT_NE(lib.h, nullptr) << dlerror();
    using Fn = const LibVersion* (*)();
    auto fn = reinterpret_cast<Fn>(dlsym(lib.h, "kvrccGetLibVersion"));
    ASSERT_NE(fn, nullptr);
    const LibVersion* v = fn();
    ASSERT_NE(v, nullptr);
    // Two calls must return the same address, so callers get one lasting record rather than a
    // fresh one.
    EXPECT_EQ(v, fn());
    EXPECT_EQ(v->major, 2019);
    EXPECT_EQ(v->minor, 0);
    EXPECT_EQ(v->update, 0);
    EXPECT_EQ(v->build, 59881);
    const auto* raw = reinterpret_cast<const uint8_t*>(v);
    const uint8_t tag[8] = {'q', '4', 0, 0, 0, 0, 0, 0};
    // Reading at byte 16 pins the position of the tag in the record as well as its text and zero
    // padding.
    EXPECT_EQ(std::memcmp(raw + 16, tag, 8), 0);
    EXPECT_STREQ(v->name, "kvrCC SSE4.2 (q4)");
    EXPECT_STREQ(v->version, "2019.0.0 Brav (r59881)");
    EXPECT_STREQ(v->buildDate, "Jul 12 2018");
    EXPECT_EQ(std::strlen(v->name), 17u);
    EXPECT_EQ(std::strlen(v->version), 22u);
    EXPECT_EQ(std::strlen(v->buildDate), 11u);
}

TEST(Version, ImplementationReturnsTheSameStaticRecord) {
    EXPECT_EQ(q4_kvrccGetLibVersion(), q4_kvrccGetLibVersion());
    EXPECT_EQ(q4_kvrccGetLibVersion()->build, 59881);
}

TEST(Chop, TableAndPointer) {
    // CHOP_ARRAY points 370 entries into chop, so indices -370 to 629 cover table entries 0 to
    // 999.
    EXPECT_EQ(CHOP_ARRAY - 370, chop.data());
    EXPECT_EQ(CHOP_ARRAY + 629, chop.data() + 999);
    for (int v = -370; v <= 629; ++v) EXPECT_EQ(CHOP_ARRAY[v], v < 0 ? 0 : v > 255 ? 255 : v) << v;
    // The pointer sits 128 entries further on, so c128[v] is v + 128 clamped to 0..255. Its limits
    // shift accordingly: -498 is index -370 of CHOP_ARRAY and 501 is index 629.
    const uint8_t* c128 = kvr::chop128();
    EXPECT_EQ(c128[-128], 0);
    EXPECT_EQ(c128[0], 128);
    EXPECT_EQ(c128[127], 255);
    EXPECT_EQ(c128[-498], 0);
    EXPECT_EQ(c128[501], 255);
}

}  // namespace
