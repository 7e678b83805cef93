#pragma once
// Counts the allocations made through operator new while a piece of code runs, for the checks that a
// behaviour's steady frame step allocates nothing.
#include <cstddef>

namespace test_support {

// Allocations through operator new since the test program started.
std::size_t allocationCount();

template <class F> std::size_t allocationsDuring(F&& step) {
    const std::size_t before = allocationCount();
    step();
    return allocationCount() - before;
}

} // namespace test_support
