#pragma once
// How each field type is read from a Value (scene files, the console) and written back to one.
// Engine parts add their own types (sound clips, materials, ...) by specialising FieldCodec, or, for
// shared assets, by giving the asset class `static std::shared_ptr<T> loadAsset(World&, const std::string&,
// std::string& error)` and `const std::string& assetName() const`.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace hex {

class World;
class SceneObject;
class Component;
class Transform;

// Resolves references while a scene, a template copy or a console command is read.
struct ResolveContext {
    World* world = nullptr;
    // Finds an object by "@path" (scene path, or "./child" from the template root): nullptr if missing.
    std::function<SceneObject*(std::string_view path)> findObject;
    // Finds a component of a registered class on an object: nullptr if missing.
    Component* findComponent(SceneObject& object, std::string_view className) const;
};

// "@House/Door:Porte1" -> ("House/Door", "Porte1"); "@House/Door" -> ("House/Door", "").
struct ReferenceText {
    std::string path, className;
    static bool parse(const Value& v, ReferenceText& out, std::string& error);
};
std::string describeObject(const SceneObject* o); // "@path" or none, for get and the inspector

template <class T, class = void> struct FieldCodec; // specialised below

template <> struct FieldCodec<bool> {
    static constexpr bool isReference = false;
    static std::string typeName() { return "bool"; }
    static std::string read(const Value& v, bool& out, ResolveContext&) {
        if (v.isBool()) {
            out = v.asBool();
            return {};
        }
        return "expected true or false, got " + v.kindName();
    }
    static Value write(bool b) { return Value(b); }
    static std::size_t count(bool) { return 1; }
};

// A number into a field of type N: refused when it is not finite or does not fit N (a whole number for
// integer types, within its range; within a float's range for float). Every numeric field, vector,
// rotation and colour reads its numbers through here, whether they come from a scene file or the console.
template <class N> std::string readNumber(const Value& v, N& out) {
    if (!v.isNumber()) return "expected a number, got " + v.kindName();
    if constexpr (std::is_integral_v<N>) {
        auto range = [] {
            return "expected a whole number from " + std::to_string(std::numeric_limits<N>::min()) + " to " +
                   std::to_string(std::numeric_limits<N>::max());
        };
        if (v.isInt()) {
            const std::int64_t i = v.asInt();
            bool fits;
            if constexpr (std::is_signed_v<N>)
                fits = i >= std::int64_t(std::numeric_limits<N>::min()) &&
                       i <= std::int64_t(std::numeric_limits<N>::max());
            else
                fits = i >= 0 && std::uint64_t(i) <= std::uint64_t(std::numeric_limits<N>::max());
            if (!fits) return range() + ", got " + v.toString();
            out = static_cast<N>(v.asInt());
            return {};
        }
        const double d = v.asNumber();
        if (!std::isfinite(d) || d != std::floor(d)) return "expected a whole number, got " + v.toString();
        // Exact bounds: [min, 2^digits) holds every double that converts without overflow.
        if (d < double(std::numeric_limits<N>::min()) || d >= std::ldexp(1.0, std::numeric_limits<N>::digits))
            return range() + ", got " + v.toString();
        out = static_cast<N>(d);
    } else {
        const double d = v.asNumber();
        if (!std::isfinite(d)) return "expected a finite number, got " + v.toString();
        if (std::fabs(d) > double(std::numeric_limits<N>::max()))
            return "the number " + v.toString() + " is too large for a float (at most " +
                   Value(double(std::numeric_limits<N>::max())).toString() + ")";
        out = static_cast<N>(d);
    }
    return {};
}

// n numbers of a list into floats, each through readNumber.
inline std::string readNumbers(const Value& v, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::string err = readNumber(v.asList()[i], out[i]);
        if (!err.empty()) return n > 1 ? "entry " + std::to_string(i) + ": " + err : err;
    }
    return {};
}

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    static constexpr bool isReference = false;
    static std::string typeName() { return std::is_integral_v<N> ? "int" : "float"; }
    static std::string read(const Value& v, N& out, ResolveContext&) { return readNumber(v, out); }
    static Value write(N n) {
        if constexpr (std::is_integral_v<N>)
            return Value(std::int64_t(n));
        else
            return Value(double(n));
    }
    static std::size_t count(N) { return 1; }
};

template <> struct FieldCodec<std::string> {
    static constexpr bool isReference = false;
    static std::string typeName() { return "string"; }
    static std::string read(const Value& v, std::string& out, ResolveContext&) {
        if (v.isString()) {
            out = v.asString();
            return {};
        }
        return "expected a string, got " + v.kindName();
    }
    static Value write(const std::string& s) { return Value(s); }
    static std::size_t count(const std::string& s) { return s.empty() ? 0 : 1; }
};

template <int N, class V> struct VectorCodec {
    static constexpr bool isReference = false;
    static std::string typeName() { return "vector" + std::to_string(N); }
    static std::string read(const Value& v, V& out, ResolveContext&) {
        if (!v.isNumbers(N))
            return "expected a list of " + std::to_string(N) + " numbers, got " + v.kindName();
        float n[N];
        std::string err = readNumbers(v, n, N);
        if (!err.empty()) return err;
        for (int i = 0; i < N; ++i)
            out[i] = n[i];
        return {};
    }
    static Value write(const V& x) { return Value(x); }
    static std::size_t count(const V&) { return 1; }
};
template <> struct FieldCodec<Vec2> : VectorCodec<2, Vec2> {};
template <> struct FieldCodec<Vec3> : VectorCodec<3, Vec3> {};
template <> struct FieldCodec<Vec4> : VectorCodec<4, Vec4> {};

// Rotations are written as Euler angles [x, y, z] in degrees.
template <> struct FieldCodec<Quat> {
    static constexpr bool isReference = false;
    static std::string typeName() { return "rotation"; }
    static std::string read(const Value& v, Quat& out, ResolveContext&) {
        if (!v.isNumbers(3)) return "expected Euler angles [x, y, z], got " + v.kindName();
        float n[3];
        std::string err = readNumbers(v, n, 3);
        if (!err.empty()) return err;
        out = math::euler(n[0], n[1], n[2]);
        return {};
    }
    static Value write(const Quat& q) { return Value(math::eulerAngles(q)); }
    static std::size_t count(const Quat&) { return 1; }
};

// Colours: [r, g, b] or [r, g, b, a], each 0..1.
template <> struct FieldCodec<Color> {
    static constexpr bool isReference = false;
    static std::string typeName() { return "colour"; }
    static std::string read(const Value& v, Color& out, ResolveContext&) {
        if (!v.isNumbers(3) && !v.isNumbers(4))
            return "expected a colour [r, g, b] or [r, g, b, a], got " + v.kindName();
        float n[4] = {0, 0, 0, 1};
        std::string err = readNumbers(v, n, v.asList().size());
        if (!err.empty()) return err;
        out = Color{n[0], n[1], n[2], n[3]};
        return {};
    }
    static Value write(const Color& c) { return Value(Vec4(c.r, c.g, c.b, c.a)); }
    static std::size_t count(const Color&) { return 1; }
};

// Enumerations: give the enum a table with HEX_ENUM_NAMES; read by name or number.
template <class E> struct EnumNames; // static constexpr std::pair<E, const char*> names[]
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool isReference = false;
    static std::string typeName() { return EnumNames<E>::typeName; }
    static std::string read(const Value& v, E& out, ResolveContext&) {
        for (const auto& [value, name] : EnumNames<E>::names) {
            if ((v.isString() && v.asString() == name) ||
                (v.isNumber() && v.asNumber() == double(int(value)))) {
                out = value;
                return {};
            }
        }
        std::string all;
        for (const auto& [value, name] : EnumNames<E>::names)
            all += std::string(all.empty() ? "" : ", ") + name;
        return "expected one of " + all + ", got " + v.toString();
    }
    static Value write(E e) {
        for (const auto& [value, name] : EnumNames<E>::names)
            if (value == e) return Value(std::string(name));
        return Value(int(e));
    }
    static std::size_t count(E) { return 1; }
};

// References to scene objects, transforms and components: "@path" or "@path:Class", or none.
namespace detail {
std::string resolveObject(const Value& v, SceneObject*& out, ResolveContext& ctx, std::string& className);
LifeBlock* objectLife(SceneObject* o);
Transform* objectTransform(SceneObject* o);
SceneObject* ownerOf(const Component* c);
SceneObject* ownerOf(const Transform* t);
} // namespace detail

template <class T> struct FieldCodec<Ref<T>> {
    static constexpr bool isReference = true;
    // A reference to a registered class reads as the class's name (what `fields CLASS` prints, so that a
    // tool can tell what a scene must name there); one to a base class of several, "component".
    static std::string typeName() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object";
        else if constexpr (std::is_same_v<T, Transform>)
            return "transform";
        else if constexpr (requires { hexClassName(std::type_identity<T>{}); })
            return hexClassName(std::type_identity<T>{});
        else
            return "component";
    }
    static std::string read(const Value& v, Ref<T>& out, ResolveContext& ctx) {
        if (v.isNone()) {
            out = {};
            return {};
        }
        SceneObject* o = nullptr;
        std::string cls;
        std::string err = detail::resolveObject(v, o, ctx, cls);
        if (!err.empty()) return err;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Ref<SceneObject>(o, detail::objectLife(o));
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = Ref<Transform>(detail::objectTransform(o), detail::objectLife(o));
        } else {
            Component* c = cls.empty() ? nullptr : ctx.findComponent(*o, cls);
            T* t = cls.empty() ? findOn(*o) : dynamic_cast<T*>(c);
            if (!t)
                return "the object " + v.asString() + " has no " +
                       (cls.empty() ? std::string("component of the needed class") : cls);
            out = Ref<T>(t, t->lifeBlock());
        }
        return {};
    }
    static T* findOn(SceneObject& o);
    static Value write(const Ref<T>& r) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return r ? Value(describeObject(r.get())) : Value();
        else
            return r ? Value(describeObject(detail::ownerOf(r.get()))) : Value();
    }
    static std::size_t count(const Ref<T>& r) { return r ? 1 : 0; }
};

// Shared assets (sound clips, sprites, materials, meshes) by name.
template <class A> struct FieldCodec<std::shared_ptr<A>> {
    static constexpr bool isReference = false;
    static std::string typeName() { return A::kAssetKind; }
    static std::string read(const Value& v, std::shared_ptr<A>& out, ResolveContext& ctx) {
        if (v.isNone()) {
            out.reset();
            return {};
        }
        if (!v.isString())
            return std::string("expected the name of a ") + A::kAssetKind + ", got " + v.kindName();
        std::string err;
        auto a = A::loadAsset(*ctx.world, v.asString(), err);
        if (!a)
            return err.empty() ? std::string("no ") + A::kAssetKind + " named \"" + v.asString() + "\"" : err;
        out = std::move(a);
        return {};
    }
    static Value write(const std::shared_ptr<A>& a) { return a ? Value(a->assetName()) : Value(); }
    static std::size_t count(const std::shared_ptr<A>& a) { return a ? 1 : 0; }
};

// Lists of any of the above.
template <class E> struct FieldCodec<std::vector<E>> {
    static constexpr bool isReference = FieldCodec<E>::isReference;
    static std::string typeName() { return "list of " + FieldCodec<E>::typeName(); }
    static std::string read(const Value& v, std::vector<E>& out, ResolveContext& ctx) {
        if (v.isNone()) {
            out.clear();
            return {};
        }
        if (!v.isList()) return "expected a list, got " + v.kindName();
        std::vector<E> r;
        r.reserve(v.asList().size());
        std::size_t i = 0;
        for (const auto& e : v.asList()) {
            E x{};
            std::string err = FieldCodec<E>::read(e, x, ctx);
            if (!err.empty()) return "entry " + std::to_string(i) + ": " + err;
            r.push_back(std::move(x));
            ++i;
        }
        out = std::move(r);
        return {};
    }
    static Value write(const std::vector<E>& l) {
        ValueList r;
        for (const auto& e : l)
            r.push_back(FieldCodec<E>::write(e));
        return Value(std::move(r));
    }
    static std::size_t count(const std::vector<E>& l) { return l.size(); }
};

} // namespace hex

#define HEX_ENUM_NAMES(E, ...)                                                                               \
    template <> struct hex::EnumNames<E> {                                                                   \
        static constexpr const char* typeName = #E;                                                          \
        static constexpr std::pair<E, const char*> names[] = {__VA_ARGS__};                                  \
    };
