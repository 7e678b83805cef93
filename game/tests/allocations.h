#pragma once
// Counts the heap allocations (operator new, and the C library's malloc family) made while a piece of code
// runs, for the checks that a behaviour's steady frame step allocates nothing.
#include <cstddef>

namespace test_support {

// Heap allocations on the main thread since the first call.
std::size_t allocationCount();

template <class F> std::size_t allocationsDuring(F&& step) {
    const std::size_t before = allocationCount();
    step();
    return allocationCount() - before;
}

} // namespace test_support
