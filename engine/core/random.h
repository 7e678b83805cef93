#pragma once
// The one random generator of a world. Integer ranges are half-open: [min, max).
#include <cstdint>
#include <random>

namespace hex {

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
