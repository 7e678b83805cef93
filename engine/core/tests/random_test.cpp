// The world's generator draws as libstdc++'s distributions do, written out so that a build on another
// C++ library (the browser's libc++) draws the same numbers: here, on libstdc++, held to the library.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/core/random.h"

using namespace hex;

#ifdef __GLIBCXX__
TEST(Random, DrawsAsLibstdcxx) {
    const std::pair<int, int> ranges[] = {{0, 1},       {0, 2},
                                          {0, 10},      {-5, 5},
                                          {3, 7},       {0, 1000},
                                          {-1000, 1},   {0, 1 << 30},
                                          {0, INT_MAX}, {INT_MIN, INT_MAX},
                                          {INT_MIN, 0}, {0, 3 * (1 << 29)}};
    for (const auto& [lo, hi] : ranges) {
        Random mine(77);
        std::mt19937_64 theirs(77);
        for (int i = 0; i < 50000; ++i) {
            const int want = std::uniform_int_distribution<int>(lo, hi - 1)(theirs);
            ASSERT_EQ(mine.range(lo, hi), want) << "[" << lo << ", " << hi << ") draw " << i;
        }
        ASSERT_EQ(mine.peek(), std::mt19937_64(theirs)());
    }
    const std::pair<float, float> floats[] = {{0, 1}, {-3.5f, 2}, {0, 360}, {1e-3f, 1e6f}};
    for (const auto& [lo, hi] : floats) {
        Random mine(5);
        std::mt19937_64 theirs(5);
        for (int i = 0; i < 50000; ++i)
            ASSERT_EQ(mine.rangeFloat(lo, hi), std::uniform_real_distribution<float>(lo, hi)(theirs)) << i;
    }
    std::mt19937_64 mine(9), theirs(9);
    for (int i = 0; i < 50000; ++i)
        ASSERT_EQ(uniformUnitDouble(mine) * (5.5 - -2.0) + -2.0,
                  std::uniform_real_distribution<double>(-2.0, 5.5)(theirs))
            << i;
}
#endif
