#pragma once
// Scene files: JSON documents under assets/scenes/ that describe objects, their components and field
// values, and templates (repeated objects written once, used with overrides). See docs/scene-format.md.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/codec.h"
#include "engine/core/math.h"
#include "engine/core/scene_settings.h"
#include "engine/core/value.h"

namespace hex {

struct ClassInfo;
class World;

struct ComponentBlueprint {
    std::string className;
    const ClassInfo* info = nullptr;
    std::vector<std::pair<std::string, Value>> fields; // in file order
};

struct ObjectBlueprint {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0};
    Vec3 euler{0};
    Vec3 scale{1};
    std::vector<ComponentBlueprint> components;
    std::vector<ObjectBlueprint> children;
    std::string file;          // where it was written, for messages
    bool templateRoot = false; // "@./child" references inside resolve from here
};

// A stored object from which copies are spawned.
struct Template {
    std::string name;
    std::shared_ptr<const ObjectBlueprint> blueprint;
    explicit operator bool() const { return blueprint != nullptr; }
};

template <> struct FieldCodec<Template> {
    static constexpr bool isReference = false;
    static std::string typeName() { return "template"; }
    static std::string read(const Value& v, Template& out, ResolveContext& ctx);
    static Value write(const Template& t) { return t ? Value(t.name) : Value(); }
    static std::size_t count(const Template& t) { return t ? 1 : 0; }
};

// Templates by name: the shared ones of assets/templates/*.json and those of the loaded scene file, which
// go with it (the next scene, or a scene that was refused, never sees them).
class TemplateLibrary {
  public:
    // The loaded scene's template of that name, else the shared one.
    const Template* find(const std::string& name) const;
    const Template* findShared(const std::string& name) const;
    void add(const std::string& name, Template t) { shared_[name] = std::move(t); }
    // The loaded scene's own templates; returns those of the scene before (to put back when a load fails).
    std::map<std::string, Template> setSceneTemplates(std::map<std::string, Template> t) {
        std::swap(scene_, t);
        return t;
    }

  private:
    std::map<std::string, Template> shared_;
    std::map<std::string, Template> scene_;
};

// The parsed form of a scene file: blueprints of its root objects, its templates and its settings.
struct SceneDocument {
    std::string name;
    std::vector<ObjectBlueprint> roots;
    std::map<std::string, Template> templates;
    SceneSettings settings;
};

// How deep objects nest in a scene (children in children, with the levels of the templates they copy), and
// how many templates may each be built on the next: the house nests 7 deep.
inline constexpr int kMostObjectDepth = 64;

// Parses a scene or template file. Errors name the file, the object path, the component and the field.
class SceneParser {
  public:
    SceneParser(World& world, TemplateLibrary& shared) : world_(world), shared_(shared) {}
    bool parseFile(const std::filesystem::path& file, SceneDocument& out);
    bool parseText(const std::string& text, const std::string& fileLabel, SceneDocument& out);
    // Loads every assets/templates/*.json into the shared library.
    bool loadSharedTemplates(const std::filesystem::path& dir);
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    bool parseObject(const nlohmann::json& j, const std::string& path, ObjectBlueprint& out,
                     SceneDocument& doc, int depth);
    bool applyOverrides(const nlohmann::json& j, const std::string& path, ObjectBlueprint& bp,
                        SceneDocument& doc, int depth);
    bool parseComponents(const nlohmann::json& j, const std::string& path, ObjectBlueprint& bp, bool merge);
    // A template by name; one of this file is read the first time, at `usedAt`, the depth of the object
    // that copies it.
    const Template* findTemplate(const std::string& name, SceneDocument& doc, int usedAt);
    const Template* readTemplate(const std::string& name, SceneDocument& doc, int usedAt = 0);
    void error(const std::string& path, const std::string& message);

    World& world_;
    TemplateLibrary& shared_;
    std::string file_;
    std::vector<std::string> errors_;
    std::map<std::string, const nlohmann::json*> pendingTemplates_; // of the file being read
    std::vector<std::string> reading_; // the templates being read, in order: to catch one that uses itself
    std::set<std::string> broken_;     // templates of the file that failed (their errors are given once)
    bool tooDeep_ = false;             // a chain of templates went past kMostObjectDepth: the file is refused
    int outer_ = 0;                    // the levels of the objects that copy the templates being read
};

// Checks of the scene file's "settings": each engine part that reads keys there registers how it reads
// them, so that a malformed entry refuses the file at load, named with the file and the key, like a bad
// field. A check returns its messages ("\"ambient\": expected a colour ..."); none when all is well.
using SettingsCheck = std::vector<std::string> (*)(const nlohmann::json& settings);
bool addSettingsCheck(SettingsCheck check);

// Why a scene name cannot be loaded (empty when it can): a scene is named without folders, so that
// "load ../x" or --scene /etc/x never reaches a file outside the asset folder's scenes/.
std::string sceneNameProblem(std::string_view name);

// JSON to Value: numbers, booleans, strings, arrays; objects {"ref": ...} are not used. A whole number
// past 64 bits leaves the reason in `error` (the first one, when there are several).
Value jsonToValue(const nlohmann::json& j, std::string& error);

} // namespace hex
