#pragma once
// The class registry. Each component class registers itself once, with its scene-set and public fields
// (name, member, default taken from its constructor) and its public operations. That one registration
// serves the scene loader, the console and the inspector.
//
//   class Porte1 : public hex::Behaviour {
//       HEX_CLASS(Porte1)
//   public:
//       float openAngle = 90;
//       void OpenDoor();
//   };
//
//   HEX_DESCRIBE(Porte1) {                   // in the .cpp
//       c.field("openAngle", &Porte1::openAngle);
//       c.op("OpenDoor", &Porte1::OpenDoor);
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace hex {

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool reference = false; // a reference to a scene object, transform or component (or a list of them)
    bool needed = false;    // the scene is expected to set it: the loader warns when it is left empty
    bool readOnly = false;  // a computed value: the console reads it, scene files cannot set it
    std::size_t atLeastCount = 0;
    std::function<std::string(Component&, const Value&, ResolveContext&)> set; // "" or an error
    std::function<Value(const Component&)> get;
    std::function<std::size_t(const Component&)> count; // set entries: 0 or 1, or a list's length
    // Whether the member at `address` of the component is this field or one of its entries (a list's):
    // how a behaviour names the field behind a reference it needs (Behaviour::need).
    std::function<bool(const Component&, const void* address)> holds;
    // A field read and set by a key (an animator's flags by name): the console's `get TARGET.FIELD KEY`
    // and `set TARGET.FIELD KEY VALUE`. Scene files do not set it; get and set above refuse without a key.
    std::function<Value(const Component&, const std::string& key)> getKeyed;
    std::function<std::string(Component&, const std::string& key, const Value&, ResolveContext&)> setKeyed;
    bool keyed() const { return bool(getKeyed); }
    // The keys a keyed field holds now, when they can be listed (the state hash reads each).
    std::function<std::vector<std::string>(const Component&)> keys;

    // The scene must set this reference.
    FieldInfo& required() {
        needed = true;
        return *this;
    }
    // A list that must hold at least n entries.
    FieldInfo& atLeast(std::size_t n) {
        needed = true;
        atLeastCount = n;
        return *this;
    }
};

struct OperationInfo {
    std::string name;
    int arity = 0;
    std::string argumentType;
    std::function<std::string(Component&, const Value*, ResolveContext*)> call; // "" or an error
};

// A value of the world rather than of a component (the time scale, the scene's fog and ambient light):
// the console reads and sets it by its name alone (`get timescale`, `set fog.enabled true`).
struct WorldValueInfo {
    std::string name;
    std::string typeName;
    std::function<Value(World&)> get;
    std::function<std::string(World&, const Value&)> set; // "" or an error
};

struct ClassInfo {
    std::string name;
    bool behaviour = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    // The default of a field: its value on a freshly constructed instance.
    Value defaultValue(std::string_view field) const;
};

class Registry {
  public:
    static Registry& instance();
    template <class T> bool add(const char* name);
    const ClassInfo* find(std::string_view name) const;
    std::vector<const ClassInfo*> all() const;
    const ClassInfo* of(const Component& c) const;

    // World values, registered by the part that owns them: `set` gets the value already read as T and
    // returns "" or why it is refused.
    template <class T>
    bool addWorldValue(std::string name, std::function<T(World&)> get,
                       std::function<std::string(World&, const T&)> set);
    const WorldValueInfo* findWorldValue(std::string_view name) const;
    std::vector<const WorldValueInfo*> worldValues() const;

  private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
    std::map<std::string, WorldValueInfo, std::less<>> worldValues_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

// The `enabled` switch every component class has, registered first for each.
FieldInfo enabledField();

// "hex::BoxCollider" -> "BoxCollider".
constexpr const char* unqualifiedName(const char* name) {
    const char* r = name;
    for (const char* p = name; *p; ++p)
        if (p[0] == ':' && p[1] == ':') r = p + 2;
    return r;
}

template <class T> class ClassBuilder;
template <class T> struct Describe { static void fields(ClassBuilder<T>& c); };

template <class T> class ClassBuilder {
    template <class M> struct IsList : std::false_type {};
    template <class E, class A> struct IsList<std::vector<E, A>> : std::true_type {};

  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldInfo& field(std::string name, M B::*member) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec::typeName();
        f.reference = Codec::isReference;
        const std::string fieldName = f.name;
        f.set = [member](Component& c, const Value& v, ResolveContext& ctx) -> std::string {
            return Codec::read(v, static_cast<T&>(c).*member, ctx);
        };
        f.get = [member](const Component& c) { return Codec::write(static_cast<const T&>(c).*member); };
        f.count = [member](const Component& c) { return Codec::count(static_cast<const T&>(c).*member); };
        f.holds = [member](const Component& c, const void* address) {
            const M& m = static_cast<const T&>(c).*member;
            if (static_cast<const void*>(&m) == address) return true;
            if constexpr (IsList<M>::value) {
                const std::less<const void*> before;
                return !m.empty() && !before(address, &m.front()) && !before(&m.back(), address);
            }
            return false;
        };
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    // A value computed by a const member (isPlaying, Horizontal): read by the console and the inspector,
    // never set.
    template <class R, class B>
    requires std::is_base_of_v<B, T> FieldInfo& property(std::string name, R (B::*getter)() const) {
        using Codec = FieldCodec<std::remove_cvref_t<R>>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec::typeName() + " (read only)";
        f.readOnly = true;
        f.set = [](Component&, const Value&, ResolveContext&) -> std::string { return "is read only"; };
        f.get = [getter](const Component& c) { return Codec::write((static_cast<const T&>(c).*getter)()); };
        f.count = [](const Component&) -> std::size_t { return 1; };
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    // A value by key, read with `getter(key)` and set with `setter(key, value)`: an animator's flags.
    template <class R, class B, class SB, class A>
    requires std::is_base_of_v<B, T> && std::is_base_of_v<SB, T> FieldInfo&
    keyed(std::string name, R (B::*getter)(const std::string&) const,
          void (SB::*setter)(const std::string&, A)) {
        using Codec = FieldCodec<std::remove_cvref_t<R>>;
        using Arg = std::remove_cvref_t<A>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec::typeName() + " by name";
        f.readOnly = true;
        const std::string usage = "needs a name: TARGET." + f.name + " NAME";
        f.set = [usage](Component&, const Value&, ResolveContext&) -> std::string { return usage; };
        f.get = [](const Component&) { return Value(); };
        f.count = [](const Component&) -> std::size_t { return 0; };
        f.getKeyed = [getter](const Component& c, const std::string& key) {
            return Codec::write((static_cast<const T&>(c).*getter)(key));
        };
        f.setKeyed = [setter](Component& c, const std::string& key, const Value& v,
                              ResolveContext& ctx) -> std::string {
            Arg a{};
            std::string err = FieldCodec<Arg>::read(v, a, ctx);
            if (err.empty()) (static_cast<T&>(c).*setter)(key, a);
            return err;
        };
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    // The same, with the member that lists the keys it holds now (an animator's flags).
    template <class R, class B, class SB, class A, class KB>
    requires std::is_base_of_v<B, T> && std::is_base_of_v<SB, T> && std::is_base_of_v<KB, T> FieldInfo&
    keyed(std::string name, R (B::*getter)(const std::string&) const,
          void (SB::*setter)(const std::string&, A), std::vector<std::string> (KB::*keys)() const) {
        FieldInfo& f = keyed(std::move(name), getter, setter);
        f.keys = [keys](const Component& c) { return (static_cast<const T&>(c).*keys)(); };
        return f;
    }

    template <class R, class B>
    requires std::is_base_of_v<B, T>
    void op(std::string name, R (B::*fn)()) {
        OperationInfo o;
        o.name = std::move(name);
        o.call = [fn](Component& c, const Value*, ResolveContext*) -> std::string {
            (void)(static_cast<T&>(c).*fn)();
            return {};
        };
        info_.operations.push_back(std::move(o));
    }

    template <class R, class B, class A>
    requires std::is_base_of_v<B, T>
    void op(std::string name, R (B::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        OperationInfo o;
        o.name = std::move(name);
        o.arity = 1;
        o.argumentType = FieldCodec<Arg>::typeName();
        o.call = [fn](Component& c, const Value* v, ResolveContext* ctx) -> std::string {
            if (!v || !ctx) return "needs one argument (" + FieldCodec<Arg>::typeName() + ")";
            Arg a{};
            std::string err = FieldCodec<Arg>::read(*v, a, *ctx);
            if (!err.empty()) return err;
            (void)(static_cast<T&>(c).*fn)(a);
            return {};
        };
        info_.operations.push_back(std::move(o));
    }

  private:
    ClassInfo& info_;
};

template <class T> bool Registry::add(const char* name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->behaviour = std::is_base_of_v<Behaviour, T>;
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info->fields.push_back(enabledField());
    ClassBuilder<T> b(*info);
    Describe<T>::fields(b);
    byType_[std::type_index(typeid(T))] = info.get();
    classes_[name] = std::move(info);
    return true;
}

template <class T>
bool Registry::addWorldValue(std::string name, std::function<T(World&)> get,
                             std::function<std::string(World&, const T&)> set) {
    WorldValueInfo v;
    v.name = name;
    v.typeName = FieldCodec<T>::typeName();
    v.get = [get](World& w) { return FieldCodec<T>::write(get(w)); };
    v.set = [set](World& w, const Value& value) -> std::string {
        T x{};
        ResolveContext ctx;
        ctx.world = &w;
        std::string err = FieldCodec<T>::read(value, x, ctx);
        return err.empty() ? set(w, x) : err;
    };
    worldValues_[std::move(name)] = std::move(v);
    return true;
}

} // namespace hex

// Inside a class body: lets its registration reach private fields, and names the class for the type of
// the fields that refer to it (found by argument-dependent lookup on exactly this class, not a derived one).
#define HEX_CLASS(T)                                                                                         \
    friend struct ::hex::Describe<T>;                                                                        \
    friend constexpr const char* hexClassName(std::type_identity<T>) {                                       \
        return ::hex::unqualifiedName(#T);                                                                   \
    }

// In a .cpp (at global scope or inside namespace hex), followed by the body that registers fields and
// operations through `c`. The class is registered under its name without namespaces.
#define HEX_CAT_(a, b) a##b
#define HEX_CAT(a, b) HEX_CAT_(a, b)
#define HEX_DESCRIBE(T)                                                                                      \
    template <> void hex::Describe<T>::fields(hex::ClassBuilder<T>& c);                                      \
    [[maybe_unused]] static const bool HEX_CAT(hexRegistered_, __LINE__) =                                   \
        ::hex::Registry::instance().add<T>(::hex::unqualifiedName(#T));                                      \
    template <> void hex::Describe<T>::fields([[maybe_unused]] hex::ClassBuilder<T>& c)
