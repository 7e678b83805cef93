#include "engine/input/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hex::float_text {

namespace {

double readBack(const char* s, float) {
    return std::strtof(s, nullptr);
}
double readBack(const char* s, double) {
    return std::strtod(s, nullptr);
}

// d (the significant digits, the first of exponent e) one unit in its last digit up or down; false
// when that leaves no digits of this length (down from 1, 10, ...: 9.99 is a shorter text's neighbour).
bool shiftLastDigit(std::string& d, int& e, int by) {
    int i = int(d.size()) - 1;
    if (by > 0) {
        for (; i >= 0 && d[std::size_t(i)] == '9'; --i)
            d[std::size_t(i)] = '0';
        if (i < 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++e;
        } else
            ++d[std::size_t(i)];
    } else {
        for (; i >= 0 && d[std::size_t(i)] == '0'; --i)
            d[std::size_t(i)] = '9';
        if (i < 0) return false;
        --d[std::size_t(i)];
        if (d[0] == '0') return false;
    }
    return true;
}

// How far the text d×10^e lies from v when it reads back to v; -1 when it does not.
template <class F> double readsBackTo(const std::string& d, int e, F v) {
    std::string text = d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(e);
    const double exact = std::strtod(text.c_str(), nullptr);
    if (F(readBack(text.c_str(), F{})) != v) return -1;
    return std::fabs(exact - double(v));
}

template <class F> void appendShortestOf(std::string& out, F v) {
    if (std::isnan(v)) {
        out += std::signbit(v) ? "-nan" : "nan";
        return;
    }
    if (std::signbit(v)) out += '-';
    v = std::fabs(v);
    if (std::isinf(v)) {
        out += "inf";
        return;
    }
    if (v == 0) {
        out += '0';
        return;
    }
    // The fewest significant digits that read back to v. printf's %e gives the nearest text of each
    // length; just above a power of two the gap below v is half the gap above, so the text one unit
    // in the last digit above or below may read back where the nearest does not.
    constexpr int kMaxDigits = sizeof(F) == 4 ? 9 : 17;
    std::string digits;
    int exponent = 0;
    for (int count = 1; count <= kMaxDigits; ++count) {
        char sci[40];
        std::snprintf(sci, sizeof sci, "%.*e", count - 1, double(v));
        std::string nearest;
        const char* p = sci;
        for (; *p != 'e'; ++p)
            if (*p != '.') nearest += *p;
        const int nearestExponent = std::atoi(p + 1);
        double bestError = -1;
        for (int step = 0; step < 3; ++step) {
            std::string d = nearest;
            int e = nearestExponent;
            if (step > 0 && !shiftLastDigit(d, e, step == 1 ? 1 : -1)) continue;
            const double error = readsBackTo(d, e, v);
            if (error >= 0 && (bestError < 0 || error < bestError)) {
                bestError = error;
                digits = d;
                exponent = e;
            }
            if (step == 0 && bestError >= 0) break; // the nearest, ties to even as printf rounds them
        }
        if (bestError >= 0) break;
    }
    const int n = int(digits.size());

    std::string scientific(1, digits[0]);
    if (n > 1) scientific += '.' + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    if (exponent < 0)
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    else if (exponent + 1 >= n) {
        // A whole number: std::to_chars writes all its digits (as %.0f), of the same length.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", double(v));
        fixed = whole;
    } else
        fixed = digits.substr(0, std::size_t(exponent + 1)) + '.' + digits.substr(std::size_t(exponent + 1));

    out += fixed.size() <= scientific.size() ? fixed : scientific;
}

template <class F> bool parseOf(std::string_view text, F& out) {
    // std::from_chars takes a '-' but no blanks, '+' or "0x"; strtod takes all three.
    std::string_view body = text;
    if (!body.empty() && body[0] == '-') body.remove_prefix(1);
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.' ||
                          body[0] == 'i' || body[0] == 'I' || body[0] == 'n' || body[0] == 'N'))
        return false;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
    char buf[128];
    if (text.size() >= sizeof buf) return false;
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const F v = sizeof(F) == 4 ? F(std::strtof(buf, &end)) : F(std::strtod(buf, &end));
    if (end != buf + text.size()) return false;
    if (errno == ERANGE && std::isinf(v)) return false;
    out = v;
    return true;
}

} // namespace

void appendShortest(std::string& out, float v) {
    appendShortestOf(out, v);
}
void appendShortest(std::string& out, double v) {
    appendShortestOf(out, v);
}
bool parse(std::string_view text, float& out) {
    return parseOf(text, out);
}
bool parse(std::string_view text, double& out) {
    return parseOf(text, out);
}

} // namespace hex::float_text
