/*
 * Checks, names and prints loosely typed values, and reads them back from text. Number reading
 * goes through readNumberText, which sorts a text into a usable number, an unusable one or no
 * number. parseFiniteNumber reduces that to success or failure, while parseValueText applies it to
 * the whole text first and then to each word of a possible list. Text that fits no other form
 * comes back as a string, so just unusable numbers are errors.
 */
#include "engine/core/value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace hex {

// Whole numbers and doubles both pass. An empty list passes for n = 0.
bool Value::isNumbers(std::size_t n) const {
    if (!isList()) return false;
    const auto& l = asList();
    if (l.size() != n) return false;
    for (const auto& e : l)
        if (!e.isNumber()) return false;
    return true;
}

// Elements that are not numbers are skipped, so the result can be shorter than the list: [1, "a",
// 2] gives two floats. Callers that depend on positions need isNumbers first. A lone number gives
// one element, other kinds none.
std::vector<float> Value::numbers() const {
    std::vector<float> r;
    if (isNumber()) r.push_back(float(asNumber()));
    if (isList())
        for (const auto& e : asList())
            if (e.isNumber()) r.push_back(float(e.asNumber()));
    return r;
}

std::string Value::kindName() const {
    if (isNone()) return "nothing";
    if (isBool()) return "a boolean";
    if (isNumber()) return "a number";
    if (isString()) return "a string";
    return "a list of " + std::to_string(asList().size());
}

static std::string numberText(double d) {
    // Whole values below 1e15 are written in full: 1234567 would come out of %.6g as 1.23457e+06.
    // The finite test keeps infinity and NaN away from this branch.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[32];
    // Six significant digits, so the text may lose precision: 0.1234567 becomes 0.123457.
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}

std::string Value::toString() const {
    if (isNone()) return "none";
    if (isBool()) return asBool() ? "true" : "false";
    // This has to come before isNumber, which is true for integers too; going through a double
    // would change whole numbers beyond 2^53.
    if (isInt()) return std::to_string(asInt());
    if (isNumber()) return numberText(asNumber());
    if (isString()) return "\"" + asString() + "\"";
    std::string s = "[";
    bool first = true;
    for (const auto& e : asList()) {
        if (!first) s += ", ";
        first = false;
        s += e.toString();
    }
    return s + "]";
}

NumberText readNumberText(const std::string& t, Value& out, std::string& why) {
    if (t.empty()) return NumberText::None;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(t.c_str(), &end);
    // strtod may also report ERANGE for results too close to zero, so infinity is checked as well;
    // a tiny number like 1e-400 is not refused.
    const bool overflow = errno == ERANGE && std::isinf(d);
    // The text must be used up entirely: "12abc" is no number. This comes before the overflow
    // answer so that "1e400x" counts as text and not as an unusable number.
    if (end == t.c_str() || *end != '\0') return NumberText::None;
    if (overflow) {
        why = t + " is too large for a number";
        return NumberText::Unusable;
    }
    if (!std::isfinite(d)) {
        why = t + " is not a finite number (quote it for text: \"" + t + "\")";
        return NumberText::Unusable;
    }
    // Written as a whole number (digits with an optional sign): read exactly, as a whole number.
    const std::size_t digits = t[0] == '-' || t[0] == '+' ? 1 : 0;
    // "-12" takes this path, "12.0" and "1e3" stay doubles. Reading again with strtoll matters
    // beyond 2^53: 9007199254740993 would end in 2 as a double.
    if (digits < t.size() && t.find_first_not_of("0123456789", digits) == std::string::npos) {
        // strtoll does not clear errno on success, so a leftover ERANGE would look like an
        // overflow.
        errno = 0;
        const long long v = std::strtoll(t.c_str(), &end, 10);
        if (errno == ERANGE) {
            why = t + " does not fit in a whole number (" +
                  std::to_string(std::numeric_limits<std::int64_t>::min()) + " to " +
                  std::to_string(std::numeric_limits<std::int64_t>::max()) + ")";
            return NumberText::Unusable;
        }
        out = Value(std::int64_t(v));
        return NumberText::Number;
    }
    out = Value(d);
    return NumberText::Number;
}

bool parseFiniteNumber(const std::string& text, double& out, std::string* why) {
    Value v;
    std::string reason;
    const NumberText kind = readNumberText(text, v, reason);
    if (kind == NumberText::Number) {
        // A whole number is converted to double here, so its exactness ends at 2^53. `out` is left
        // untouched on failure.
        out = v.asNumber();
        return true;
    }
    if (why) *why = kind == NumberText::Unusable ? reason : "\"" + text + "\" is not a number";
    return false;
}

Value parseValueText(const std::string& textIn, std::string* error) {
    std::string text = textIn;
    auto trim = [](std::string s) {
        const auto b = s.find_first_not_of(" \t");
        const auto e = s.find_last_not_of(" \t");
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    text = trim(text);
    if (text == "true") return Value(true);
    if (text == "false") return Value(false);
    if (text == "none" || text == "null") return Value();
    // Just the outer pair of quotes comes off, and nothing inside is unescaped. The size test
    // keeps a single quote character from counting as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return Value(text.substr(1, text.size() - 2));
    Value n;
    std::string why;
    switch (readNumberText(text, n, why)) {
    case NumberText::Number:
        return n;
    case NumberText::Unusable:
        // The result is none here as well as for the word "none"; the error text is what tells the
        // two apart.
        if (error) *error = why;
        return Value();
    case NumberText::None:
        break;
    }
    // A list of numbers: "1 2 3", "(1, 2, 3)" or "[1,2,3]".
    std::string inner = text;
    // Brackets are removed as a matching pair. "(1 2]" keeps both, its first word is then no
    // number, and the whole stays text.
    if (inner.size() >= 2 &&
        ((inner.front() == '(' && inner.back() == ')') || (inner.front() == '[' && inner.back() == ']')))
        inner = inner.substr(1, inner.size() - 2);
    for (char& c : inner)
        if (c == ',') c = ' ';
    std::istringstream in(inner);
    ValueList list;
    std::string word;
    bool allNumbers = true;
    std::string listError;
    while (in >> word) {
        Value v;
        const NumberText kind = readNumberText(word, v, why);
        // One word that is no number makes the whole phrase plain text, even after an unusable
        // number: "1e400 apples" is a string, not an error.
        if (kind == NumberText::None) {
            allNumbers = false;
            break;
        }
        // The first reason is kept and reading goes on, because a later word can still show that
        // the phrase is text.
        if (kind == NumberText::Unusable && listError.empty()) listError = why;
        list.push_back(v);
    }
    // At least two numbers make a list, so "(5)" stays a string.
    if (allNumbers && list.size() >= 2) {
        if (listError.empty()) return Value(list);
        if (error) *error = listError;
        return Value();
    }
    return Value(text);
}

} // namespace hex
