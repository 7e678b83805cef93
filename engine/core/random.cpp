/*
 * Turns raw 64-bit draws into whole numbers below a bound and into unit floats, which Random
 * stretches to the caller's range. An empty or reversed range returns min without a draw, so such
 * a call leaves the sequence where it was. Other range calls advance engine_, so adding one shifts
 * the results that follow.
 */
#include "engine/core/random.h"

#include <cmath>

namespace hex {

std::uint64_t uniformBelow(std::mt19937_64& engine, std::uint64_t span) {
    if (span == 0) return 0;
    unsigned __int128 product = static_cast<unsigned __int128>(engine()) * span;
    auto low = static_cast<std::uint64_t>(product);
    if (low < span) {
        // This is 2^64 mod span, by unsigned wraparound: for span 10 it is 6, so low halves 0 to 5
        // are redrawn and each result keeps equally many draws.
        const std::uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(engine()) * span;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

namespace {
template <class F> F uniformUnit(std::mt19937_64& engine) {
    // One draw over 2^64, rounded to F; a draw that rounds up to 1 gives the largest F below it.
    const F r = F(engine()) / F(18446744073709551616.0);
    return r >= F(1) ? std::nextafter(F(1), F(0)) : r;
}
} // namespace

float uniformUnitFloat(std::mt19937_64& engine) {
    return uniformUnit<float>(engine);
}
double uniformUnitDouble(std::mt19937_64& engine) {
    return uniformUnit<double>(engine);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    return int(std::int64_t(min) + std::int64_t(uniformBelow(engine_, span)));
}

float Random::rangeFloat(float min, float max) {
    if (max <= min) return min;
    return uniformUnitFloat(engine_) * (max - min) + min;
}

std::uint64_t Random::peek() const {
    std::mt19937_64 copy = engine_;
    return copy();
}

} // namespace hex
