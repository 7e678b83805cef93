/*
 * Answers lookups by class name, by a component's type and by world value name, from what was
 * registered in the maps. An unknown name or type gives nullptr. The pointers handed out lead to
 * entries that the one Registry owns, so callers must not free them.
 */
#include "engine/core/registry.h"

namespace hex {

Registry& Registry::instance() {
    // Built on first use, because HEX_DESCRIBE registers classes during static initialisation,
    // which has no fixed order between source files.
    static Registry r;
    return r;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> r;
    for (const auto& [n, c] : classes_)
        r.push_back(c.get());
    return r;
}

const ClassInfo* Registry::of(const Component& c) const {
    // typeid gives the exact dynamic type, so an unregistered class derived from a registered one
    // gives nullptr.
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? nullptr : it->second;
}

const WorldValueInfo* Registry::findWorldValue(std::string_view name) const {
    auto it = worldValues_.find(name);
    return it == worldValues_.end() ? nullptr : &it->second;
}

std::vector<const WorldValueInfo*> Registry::worldValues() const {
    std::vector<const WorldValueInfo*> r;
    for (const auto& [n, v] : worldValues_)
        r.push_back(&v);
    return r;
}

FieldInfo enabledField() {
    FieldInfo f;
    f.name = "enabled";
    f.typeName = FieldCodec<bool>::typeName();
    f.set = [](Component& c, const Value& v, ResolveContext& ctx) -> std::string {
        bool on = true;
        std::string err = FieldCodec<bool>::read(v, on, ctx);
        if (err.empty()) c.setEnabled(on);
        return err;
    };
    f.get = [](const Component& c) { return Value(c.enabled()); };
    f.count = [](const Component&) -> std::size_t { return 1; };
    return f;
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

Value ClassInfo::defaultValue(std::string_view n) const {
    const FieldInfo* f = field(n);
    if (!f || !create) return {};
    // The probe is a fresh component made for this one read and destroyed on return.
    auto probe = create();
    return f->get(*probe);
}

} // namespace hex
