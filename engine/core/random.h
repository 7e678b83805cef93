#pragma once
// The one random generator of a world. Integer ranges are half-open: [min, max).
//
// The numbers are drawn from std::mt19937_64 (the same in every C++ library) by the methods written
// out here, those of libstdc++, rather than through std::uniform_int_distribution and
// std::uniform_real_distribution, which libc++ (the browser build's) implements otherwise: the same
// seed gives the same game in both builds.
#include <cstdint>
#include <random>

namespace hex {

// A uniform whole number in [0, span) (0 when span is 0): Lemire's multiply-and-reject, as libstdc++'s
// std::uniform_int_distribution draws from a 64-bit generator.
std::uint64_t uniformBelow(std::mt19937_64& engine, std::uint64_t span);
// A uniform number in [0, 1), as libstdc++'s std::generate_canonical makes it from one draw.
float uniformUnitFloat(std::mt19937_64& engine);
double uniformUnitDouble(std::mt19937_64& engine);

class Random {
  public:
    explicit Random(std::uint64_t seed = 12345) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // A uniform integer in [min, max); min when the range is empty.
    int range(int min, int max);
    // A uniform float in [min, max].
    float rangeFloat(float min, float max);
    // The number the generator would give next, without drawing it: two generators that agree on it are,
    // for every practical purpose, in the same state (the state hash reads it).
    std::uint64_t peek() const;

  private:
    std::mt19937_64 engine_;
};

} // namespace hex
