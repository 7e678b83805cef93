/*
 * Draws ranged numbers from one engine state; an empty range returns min without advancing it.
 */
#include "engine/core/random.h"

namespace hex {

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Both ends are inclusive here: range(0, 3) asks for 0 to 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine_);
}

float Random::rangeFloat(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(engine_);
}

std::uint64_t Random::peek() const {
    std::mt19937_64 copy = engine_;
    return copy();
}

} // namespace hex
