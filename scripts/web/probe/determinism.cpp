// What two builds of the game must compute alike for their runs to agree, printed so that the
// browser's lines (emscripten: libc++, musl) can be set beside the native build's (libstdc++, glibc):
//   - the C library's mathematical functions as the game calls them (single precision, through std::),
//     each over the same 20 001 inputs, as one FNV-1a digest of the results' bits a function: where a
//     function rounds apart, two builds that step the same game drift apart in the last bits;
//   - the first draws of std::uniform_int_distribution and std::uniform_real_distribution from the
//     generator hex::Random uses (std::mt19937_64), seeded as it is by default.
//
//   g++ -O2 -std=c++20 -DDETERMINISM_MAIN determinism.cpp -o determinism && ./determinism
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

std::uint64_t mix(std::uint64_t h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i)
        h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    return h;
}

template <class F> std::string digest(const char* name, F f) {
    std::uint64_t h = 14695981039346656037ull;
    for (int i = -10000; i <= 10000; ++i) {
        // From -20 to 20 and, near zero, the small angles and distances a frame's steps make.
        const float x = float(i) * 0.002f + (i % 7) * 0.0001234f;
        h = mix(h, f(x));
    }
    char line[96];
    std::snprintf(line, sizeof line, "%-6s %016llx", name, static_cast<unsigned long long>(h));
    return line;
}

} // namespace

std::string determinismPrint() {
    std::string out;
    auto add = [&](const std::string& s) {
        out += s;
        out += '\n';
    };
    add(digest("sqrt", [](float x) { return std::sqrt(std::fabs(x)); }));
    add(digest("sin", [](float x) { return std::sin(x); }));
    add(digest("cos", [](float x) { return std::cos(x); }));
    add(digest("tan", [](float x) { return std::tan(x * 0.07f); }));
    add(digest("asin", [](float x) { return std::asin(x * 0.05f); }));
    add(digest("acos", [](float x) { return std::acos(x * 0.05f); }));
    add(digest("atan2", [](float x) { return std::atan2(x, 1.5f - x * 0.3f); }));
    add(digest("exp", [](float x) { return std::exp(x * 0.5f); }));
    add(digest("log", [](float x) { return std::log(std::fabs(x) + 1e-3f); }));
    add(digest("pow", [](float x) { return std::pow(std::fabs(x), 0.45f); }));
    add(digest("fmod", [](float x) { return std::fmod(x, 6.2831853f); }));
    add(digest("hypot", [](float x) { return std::hypot(x, 2.0f); }));
    add(digest("double", [](float x) { return float(std::sin(double(x)) * std::exp(double(x) * 0.1)); }));
    std::mt19937_64 ints(12345), floats(12345);
    std::uniform_int_distribution<int> die(0, 9);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::string line = "ints  ";
    for (int i = 0; i < 12; ++i)
        line += " " + std::to_string(die(ints));
    add(line);
    char f[64];
    line = "floats";
    for (int i = 0; i < 3; ++i) {
        std::snprintf(f, sizeof f, " %.7f", unit(floats));
        line += f;
    }
    add(line);
    return out;
}

#ifdef DETERMINISM_MAIN
int main() {
    std::fputs(determinismPrint().c_str(), stdout);
}
#endif
