#include "engine/core/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace hex {

bool Value::isNumbers(std::size_t n) const {
    if (!isList()) return false;
    const auto& l = asList();
    if (l.size() != n) return false;
    for (const auto& e : l)
        if (!e.isNumber()) return false;
    return true;
}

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
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", d);
    return buf;
}

std::string Value::toString() const {
    if (isNone()) return "none";
    if (isBool()) return asBool() ? "true" : "false";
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

static bool parseNumber(const std::string& t, Value& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    const bool looksInt = t.find_first_of(".eE") == std::string::npos;
    if (looksInt) {
        long long v = std::strtoll(t.c_str(), &end, 10);
        if (end && *end == '\0') {
            out = Value(std::int64_t(v));
            return true;
        }
    }
    double d = std::strtod(t.c_str(), &end);
    if (end && *end == '\0' && end != t.c_str()) {
        out = Value(d);
        return true;
    }
    return false;
}

bool parseFiniteNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str() && std::isfinite(out);
}

Value parseValueText(const std::string& textIn) {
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
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return Value(text.substr(1, text.size() - 2));
    Value n;
    if (parseNumber(text, n)) return n;
    // A list of numbers: "1 2 3", "(1, 2, 3)" or "[1,2,3]".
    std::string inner = text;
    if (inner.size() >= 2 && ((inner.front() == '(' && inner.back() == ')') || (inner.front() == '[' && inner.back() == ']')))
        inner = inner.substr(1, inner.size() - 2);
    for (char& c : inner)
        if (c == ',') c = ' ';
    std::istringstream in(inner);
    ValueList list;
    std::string word;
    bool allNumbers = true;
    while (in >> word) {
        Value v;
        if (!parseNumber(word, v)) {
            allNumbers = false;
            break;
        }
        list.push_back(v);
    }
    if (allNumbers && list.size() >= 2) return Value(list);
    return Value(text);
}

} // namespace hex
