// Tests registered from a table: one test per row, each running one function on
// its row. Tables of several element types then share one runner, where each
// would otherwise need its own fixture class, TEST_P and instantiation. The tests
// are named as an instantiated parameterised suite names them:
// <suite>.<test>/<row name>, with the row's name as the parameter.
#pragma once

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <type_traits>

namespace kvt {

template <class Row, class Fn>
class RowTest : public ::testing::Test {
public:
    RowTest(const Row& row, Fn run) : row_(row), run_(run) {}
    void TestBody() override { run_(row_); }

private:
    const Row& row_;
    Fn run_;
};

// Registers <suite>.<test>/<row.name> running run(row) for every row of `rows`.
// Called from the initialiser of a namespace-scope constant that follows the
// table (the rows must outlive the tests); returns true.
template <class Rows, class Fn>
bool register_rows(const char* suite, const char* test, const Rows& rows, Fn run,
                   std::source_location at = std::source_location::current()) {
    for (const auto& row : rows) {
        using Row = std::remove_cvref_t<decltype(row)>;
        const std::string name(row.name);
        ::testing::RegisterTest(suite, (std::string(test) + "/" + name).c_str(), nullptr, name.c_str(),
                                at.file_name(), int(at.line()),
                                [&row, run]() -> RowTest<Row, Fn>* { return new RowTest<Row, Fn>(row, run); });
    }
    return true;
}

}  // namespace kvt
