// The game's test program counts its heap allocations with the project's allocation counter
// (tests/support/allocation_counter.cpp), started once for the main thread.
#include "game/tests/allocations.h"

#include "tests/support/allocation_counter.h"

namespace test_support {

std::size_t allocationCount() {
    static const bool started = (hex::test::AllocationCounter::start(1), true);
    (void)started;
    return hex::test::AllocationCounter::count();
}

} // namespace test_support
