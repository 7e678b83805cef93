#pragma once
// A loosely typed value: what scene files, the console and the inspector read and write through
// the registered fields of a class. Each field type converts from and to it in one place (FieldCodec).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace hex {

class Value;
using ValueList = std::vector<Value>;

class Value {
  public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueList>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(std::int64_t(i)) {}
    Value(std::int64_t i) : v_(i) {}
    Value(float f) : v_(double(f)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(ValueList l) : v_(std::move(l)) {}
    Value(const Vec2& v) : v_(ValueList{double(v.x), double(v.y)}) {}
    Value(const Vec3& v) : v_(ValueList{double(v.x), double(v.y), double(v.z)}) {}
    Value(const Vec4& v) : v_(ValueList{double(v.x), double(v.y), double(v.z), double(v.w)}) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isNumber() const { return isInt() || std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isList() const { return std::holds_alternative<ValueList>(v_); }

    bool asBool() const { return std::get<bool>(v_); }
    double asNumber() const { return isInt() ? double(std::get<std::int64_t>(v_)) : std::get<double>(v_); }
    std::int64_t asInt() const { return std::get<std::int64_t>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const ValueList& asList() const { return std::get<ValueList>(v_); }
    // A list of n numbers, as read from [x, y, z] in a file or "1 2 3" at the console.
    bool isNumbers(std::size_t n) const;
    std::vector<float> numbers() const;

    // Short name of the kind, for error messages: "nothing", "a boolean", "a number", ...
    std::string kindName() const;
    // Text form: true, 3, 0.5, "text", [1, 2, 3].
    std::string toString() const;

    const Storage& storage() const { return v_; }

  private:
    Storage v_;
};

// The one reader of numbers written as text (the console, the command line): a whole number (digits with
// an optional sign) becomes an exact 64-bit integer, anything else strtod reads in full a double. Text
// that reads as a number but cannot be used -- not finite ("nan", "inf"), too large for a double
// ("1e400"), a whole number past 64 bits -- is Unusable, with the reason in `why`. None: not a number.
enum class NumberText { None, Number, Unusable };
NumberText readNumberText(const std::string& text, Value& out, std::string& why);

// Parses a console word or phrase into a value: true/false, numbers, lists "1 2 3" or "(1, 2, 3)",
// quoted strings, "none"; anything else is a plain string. A number that cannot be used gives none and
// the reason in `error`.
Value parseValueText(const std::string& text, std::string* error = nullptr);

// A usable number written out in full; otherwise false, with the reason in `why` when given.
bool parseFiniteNumber(const std::string& text, double& out, std::string* why = nullptr);

} // namespace hex
