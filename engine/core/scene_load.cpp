// Loading scenes: a scene file's blueprints made into objects of the world, their fields set once every
// object exists, and copies of templates spawned at run time.
#include <functional>

#include "engine/core/file_io.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace hex {

namespace {

// A component already attached to its object but still waiting for its field values. `blueprint`
// points into the caller's ObjectBlueprint tree, so that tree must stay alive and unmoved until
// the second pass of instantiate() is done.
struct PendingFields {
    Component* component;
    const ComponentBlueprint* blueprint;
    SceneObject* object;
    SceneObject* templateRoot;
};

// Walks the tree depth first, a parent before its children, so `created` and `pending` are filled
// in that same order. Components get no field values here; they are only queued.
void build(const ObjectBlueprint& bp, SceneObject* parent, SceneObject* templateRoot,
           std::vector<PendingFields>& pending, std::vector<SceneObject*>& created,
           const std::function<SceneObject&(const ObjectBlueprint&, SceneObject*)>& make) {
    SceneObject& o = make(bp, parent);
    o.tag = bp.tag;
    o.layer = bp.layer;
    o.sourceFile = bp.file;
    o.transform().setLocalPosition(bp.position);
    o.transform().setLocalRotation(math::euler(bp.euler));
    o.transform().setLocalScale(bp.scale);
    created.push_back(&o);
    // The nearest enclosing template wins: a template copy nested in another becomes the root for
    // itself and everything below it, while its siblings keep the outer one.
    SceneObject* root = bp.templateRoot ? &o : templateRoot;
    for (const auto& cb : bp.components) {
        std::unique_ptr<Component> c = cb.info->create();
        Component& ref = o.attach(std::move(c), cb.info);
        pending.push_back({&ref, &cb, &o, root});
    }
    for (const auto& ch : bp.children)
        build(ch, &o, root, pending, created, make);
}

} // namespace

// Works in two passes, objects and then fields, and keeps going after a bad field so that one call
// reports them all. Nothing is undone on error: loadSceneText() throws the whole scene away, while
// spawn() logs the messages and keeps the copy.
std::vector<std::string> World::instantiate(const std::vector<const ObjectBlueprint*>& roots, Scene& scene,
                                            SceneObject* parent, std::vector<SceneObject*>& created,
                                            bool asTemplateCopy) {
    std::vector<std::string> errors;
    std::vector<PendingFields> pending;
    // Objects are built inactive (not yet in the hierarchy): nothing is called before every field is set.
    auto make = [&](const ObjectBlueprint& b, SceneObject* par) -> SceneObject& {
        auto o = std::make_unique<SceneObject>(*this, b.name);
        SceneObject& ref = *o;
        ref.activeSelf_ = b.active;
        ref.scene_ = &scene;
        ref.activeInHierarchy_ = false;
        // Ownership moves to the parent or to the scene's root list; `ref` stays valid because
        // only the pointer moves, not the object.
        if (par) {
            ref.parent_ = par;
            par->children_.push_back(std::move(o));
        } else {
            scene.roots_.push_back(std::move(o));
        }
        return ref;
    };
    // `created` may already hold objects of the caller, so the first one made here is found by
    // index.
    const std::size_t first = created.size();
    // Every object first, then the fields: a reference may name an object written further down the file.
    for (const ObjectBlueprint* bp : roots)
        build(*bp, parent, nullptr, pending, created, make);
    SceneObject* copyRoot = created.size() > first ? created[first] : nullptr;

    for (const auto& p : pending) {
        ResolveContext ctx;
        ctx.world = this;
        SceneObject* troot = p.templateRoot ? p.templateRoot : copyRoot;
        // "." is the template root itself, and "./Door/Handle" looks up "Door/Handle" below it.
        // Other paths search `scene` during a load, because the scene being built is not yet the
        // active one; a spawned copy searches through the world.
        ctx.findObject = [&, troot](std::string_view path) -> SceneObject* {
            if (path == ".") return troot;
            if (path.starts_with("./")) return troot ? troot->findPath(path.substr(2)) : nullptr;
            if (asTemplateCopy) return findPath(path);
            return scene.findPath(path);
        };
        const ClassInfo& info = *p.blueprint->info;
        for (const auto& [fname, value] : p.blueprint->fields) {
            // The result is used unchecked, so a blueprint may only carry field names that its
            // class knows.
            const FieldInfo* f = info.field(fname);
            std::string err = f->set(*p.component, value, ctx);
            if (!err.empty())
                errors.push_back(p.object->sourceFile + ": " + p.object->path() + ": " + info.name + "." +
                                 fname + ": " + err);
        }
        // Warnings about unset fields are gathered for scene loads only; spawned copies skip them.
        if (asTemplateCopy) continue;
        for (const auto& f : info.fields) {
            if (!f.needed) continue;
            const std::size_t n = f.count(*p.component);
            std::string w;
            // With n = 0, a minimum of 0 or 1 gives "is not set", but a minimum of 3 gives "holds
            // 0 entries, needs at least 3". With a minimum of 2, n = 1 warns and n = 2 does not.
            if (n == 0 && f.atLeastCount <= 1)
                w = "is not set";
            else if (f.atLeastCount > 0 && n < f.atLeastCount)
                w = "holds " + std::to_string(n) + " entries, needs at least " +
                    std::to_string(f.atLeastCount);
            if (!w.empty())
                loadWarnings_.push_back("warning: " + p.object->sourceFile + ": " + p.object->path() + ": " +
                                        info.name + "." + f.name + " " + w);
        }
    }
    return errors;
}

std::string sceneNameProblem(std::string_view name) {
    if (name.empty()) return "a scene name is empty";
    // Exactly 128 bytes still pass; a longer name is quoted by its first 32 only, which keeps the
    // message short.
    if (name.size() > 128) return "the scene name \"" + std::string(name.substr(0, 32)) + "...\" is too long";
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there, and
    // so count as below 0x20 and be refused.
    for (const char ch : name)
        if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            return "the scene name \"" + std::string(name) +
                   "\" may not hold '/', '\\' or control characters: scenes are loaded by name from the "
                   "asset folder's scenes/";
    if (name[0] == '.') return "the scene name \"" + std::string(name) + "\" must not begin with '.'";
    return {};
}

std::vector<std::string> World::loadSceneNow(const std::string& name) {
    if (std::string bad = sceneNameProblem(name); !bad.empty()) return {bad};
    const auto file = scenePath(name);
    // With the error code, a failing lookup does not throw but is reported like a missing scene.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {"no scene named \"" + name + "\" (looked for " + file.string() + ")"};
    return loadSceneFile(file, name);
}

std::vector<std::string> World::loadSceneFile(const std::filesystem::path& file, const std::string& name) {
    std::string text, why;
    if (readFileLimited(file, kMostSceneBytes, "a scene file", text, why) != ReadResult::Ok) return {why};
    return loadSceneText(text, file.string(), name);
}

// The new scene is built beside the running one and replaces it only once every field is set, so a
// parse or field error leaves the old scene in place. A fault raised after the switch can't go
// back and ends in an empty scene.
std::vector<std::string> World::loadSceneText(const std::string& text, const std::string& label,
                                              const std::string& name) {
    TemplateLibrary& lib = templates();
    SceneParser parser(*this, lib);
    SceneDocument doc;
    if (!parser.parseText(text, label, doc)) return parser.errors();

    auto scene = std::make_unique<Scene>(name.empty() ? doc.name : name);
    scene->settings = doc.settings;
    // The scene's own templates are known to its fields and to spawns while it is loaded.
    auto before = lib.setSceneTemplates(doc.templates);

    loadWarnings_.clear();
    std::vector<SceneObject*> created;
    std::vector<std::string> errors;
    std::vector<const ObjectBlueprint*> roots;
    // These pointers refer into `doc`, which therefore has to outlive the instantiate() call.
    for (const auto& root : doc.roots)
        roots.push_back(&root);
    errors = instantiate(roots, *scene, nullptr, created, false);
    if (!errors.empty()) {
        // Nothing of a broken scene runs: its objects go without a single call, its templates with them.
        unloadScene(*scene);
        freeGraveyard();
        lib.setSceneTemplates(std::move(before));
        return errors;
    }

    // Must come before `active_` is reassigned, since the assignment destroys the old Scene.
    unloadScene(*active_);
    freeGraveyard(); // the old scene's objects go now; their sequences ended with them
    active_ = std::move(scene);
    sceneLoaded_ = true;
    ++sceneLoads_;
    std::vector<std::string> faults;
    // From here sceneFault() adds to this local list instead of logging, so the pointer has to be
    // cleared before the function returns.
    loadFaults_ = &faults;
    // Parts created while this runs are told by system<S>() itself.
    const std::size_t known = systems_.size();
    for (std::size_t si = 0; si < known; ++si)
        systems_[si].second->sceneBuilt(*active_);
    for (const auto& w : loadWarnings_)
        log_.write(w);
    // Creation calls in file order, then (next frame) Start.
    std::vector<SceneObject*> built;
    // A copy of the root list, because activation can run code that adds or removes roots. Removed
    // objects are still asked removed() below, so the graveyard must not be freed during that
    // loop.
    for (auto& r : active_->roots_)
        built.push_back(r.get());
    for (SceneObject* r : built)
        if (!r->removed()) r->refreshActive(true);
    loadFaults_ = nullptr;
    if (!faults.empty()) {
        // A scene a part cannot serve does not run as if it could: it goes, and an empty one stands in
        // its place (the one before it went already).
        unloadScene(*active_);
        freeGraveyard();
        // `active_` is dereferenced without a check elsewhere, as in spawn(), so it is given an
        // empty scene rather than left null.
        active_ = std::make_unique<Scene>("");
        lib.setSceneTemplates({});
        ++sceneLoads_;
        for (std::size_t si = 0; si < systems_.size(); ++si)
            systems_[si].second->sceneBuilt(*active_);
        return faults;
    }
    return {};
}

// While loadSceneText() is collecting, a message here makes the load fail; at other times it is
// only logged.
void World::sceneFault(const std::string& message) {
    if (loadFaults_)
        loadFaults_->push_back(message);
    else
        log_.write(message);
}

SceneObject* World::spawn(const Template& t, const Vec3& position, const Quat& rotation) {
    if (!t.blueprint) return nullptr;
    // The stored blueprint is shared and const, so the name and root flag are changed on a copy. A
    // template "Crate" yields "Crate(Clone)".
    ObjectBlueprint bp = *t.blueprint;
    bp.name = t.name + "(Clone)";
    bp.templateRoot = true;
    std::vector<SceneObject*> created;
    auto errors = instantiate({&bp}, *active_, nullptr, created, true);
    for (const auto& e : errors)
        log_.write(e);
    if (created.empty()) return nullptr;
    SceneObject* root = created.front();
    root->activeSelf_ = bp.active;
    // The pose is set before refreshActive(), so creation calls already see the object where it
    // was spawned.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    root->refreshActive(true);
    return root;
}

SceneObject* World::spawn(const Template& t) {
    if (!t.blueprint) return nullptr;
    // The copy has no parent, so the blueprint's local position and rotation can serve as its
    // world pose.
    return spawn(t, t.blueprint->position, math::euler(t.blueprint->euler));
}

} // namespace hex
