/*
 * Turns scene JSON into a SceneDocument of blueprints, and resolves values that name objects or
 * templates. parseText scans the nesting, parses, then takes settings, templates and objects in
 * that order. parseObject copies a template first and applyOverrides lays the file's own keys on
 * top, recursing into children and overrides. Mistakes gather in errors_, and a step judges its
 * success by whether that list grew, so one pass can report many. The template reader's state
 * (pendingTemplates_, reading_, broken_, outer_, tooDeep_) is shared by these mutually recursive
 * methods.
 */
#include "engine/core/scene_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/core/file_io.h"
#include "engine/core/layer_names.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace hex {

using json = nlohmann::json;

// ---------------------------------------------------------------- values

Value jsonToValue(const json& j, std::string& error) {
    // Only the first failure is kept in error, and a value is returned even then, so the caller
    // must pass an empty string and test it before using the result.
    switch (j.type()) {
    case json::value_t::null:
        return Value();
    case json::value_t::boolean:
        return Value(j.get<bool>());
    case json::value_t::number_integer:
        return Value(std::int64_t(j.get<std::int64_t>()));
    case json::value_t::number_unsigned: {
        const std::uint64_t u = j.get<std::uint64_t>();
        // The parser stores non-negative whole numbers as unsigned, so they need this check before
        // the cast: 9223372036854775807 still fits, while one more would turn negative.
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            if (error.empty()) error = std::to_string(u) + " does not fit in a whole number";
            return Value();
        }
        return Value(std::int64_t(u));
    }
    case json::value_t::number_float:
        return Value(j.get<double>());
    case json::value_t::string:
        return Value(j.get<std::string>());
    case json::value_t::array: {
        ValueList l;
        // The elements share one error string, so a number that does not fit, however deep in
        // nested lists, is reported to the outermost caller.
        for (const auto& e : j)
            l.push_back(jsonToValue(e, error));
        return Value(std::move(l));
    }
    default:
        // A JSON object is carried as its own JSON text, so a codec receives it as a string.
        return Value(j.dump());
    }
}

// ---------------------------------------------------------------- settings

namespace {
std::vector<SettingsCheck>& settingsChecks() {
    // A function-local static exists from its first use, so addSettingsCheck can be called while
    // other source files are still initialising their globals.
    static std::vector<SettingsCheck> checks;
    return checks;
}
} // namespace

bool addSettingsCheck(SettingsCheck check) {
    settingsChecks().push_back(check);
    return true;
}

SceneSettings::SceneSettings() : json_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
SceneSettings::SceneSettings(const SceneSettings& other)
    : json_(std::make_unique<nlohmann::json>(*other.json_)) {}
// Copies the contents into the JSON already owned here and leaves the pointer alone, so two
// settings never share one document and a change to one does not show in the other.
SceneSettings& SceneSettings::operator=(const SceneSettings& other) {
    *json_ = *other.json_;
    return *this;
}
SceneSettings::~SceneSettings() = default;
nlohmann::json& SceneSettings::operator[](const char* key) {
    // A missing key is inserted with a null value, so merely looking one up through this operator
    // changes the settings.
    return (*json_)[key];
}

// ---------------------------------------------------------------- templates

const Template* TemplateLibrary::find(const std::string& name) const {
    // The scene's own templates are searched first, so one of them hides a shared template of the
    // same name.
    if (auto it = scene_.find(name); it != scene_.end()) return &it->second;
    return findShared(name);
}

const Template* TemplateLibrary::findShared(const std::string& name) const {
    auto it = shared_.find(name);
    return it == shared_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- parser

namespace {

std::string lineColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// [x, y, z] through the same number check as every field; "" or why not.
std::string readVec3(const json& j, Vec3& out) {
    std::string err;
    const Value v = jsonToValue(j, err);
    if (!err.empty()) return err;
    // An empty context is enough here, since three numbers refer to nothing in a world.
    ResolveContext none;
    return FieldCodec<Vec3>::read(v, out, none);
}

// How deep lists and objects of a file may nest (the house's files nest 16 deep): what reads the file
// walks it by recursion, which a file of thousands of levels would take past the end of the stack.
constexpr int kMostJsonDepth = 256;

// Where a text's lists and objects first nest deeper than kMostJsonDepth (the byte offset), or npos. A
// plain scan, before any parser walks the text; strings are skipped with their escapes.
std::size_t tooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is stepped over unseen. Otherwise an escaped quote
            // would seem to end the string, and brackets in the rest of it would be counted as
            // nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth is raised before the test: 256 open brackets pass, and the 257th returns
            // its offset.
            if (++depth > kMostJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take the depth below zero. Such text is not valid JSON,
            // and json::parse reports it.
            --depth;
        }
    }
    return std::string::npos;
}

std::string tooDeepObjects(const std::string& how) {
    return "objects nest too deeply (more than " + std::to_string(kMostObjectDepth) + " levels" + how + ")";
}

// The height of an object tree: 1 for an object without children.
int heightOf(const ObjectBlueprint& bp) {
    // Starts at 0 so that a leaf gives 1; an object whose child has a child of its own gives 3.
    int h = 0;
    for (const auto& c : bp.children)
        h = std::max(h, heightOf(c));
    return h + 1;
}

// The keys applyOverrides accepts on an object. A "comment" passes the check and is not read
// further, so a file can carry notes.
const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                           "position", "rotation", "scale",    "components",
                                           "children", "template", "override", "comment"};

} // namespace

void SceneParser::error(const std::string& path, const std::string& message) {
    errors_.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + message);
}

bool SceneParser::parseFile(const std::filesystem::path& file, SceneDocument& out) {
    std::string text, why;
    if (readFileLimited(file, kMostTemplateBytes, "a template file", text, why) != ReadResult::Ok) {
        // Pushed directly rather than through error(), because file_ still holds the label of
        // whichever text was parsed before.
        errors_.push_back(why);
        return false;
    }
    return parseText(text, file.string(), out);
}

bool SceneParser::parseText(const std::string& text, const std::string& fileLabel, SceneDocument& doc) {
    // This state belongs to one text and starts afresh for each. errors_ is not cleared: it runs
    // on across files, which is why success is measured against its size at the start.
    file_ = fileLabel;
    broken_.clear();
    tooDeep_ = false;
    const std::size_t before = errors_.size();
    if (const std::size_t at = tooDeepAt(text); at != std::string::npos) {
        error("", "lists and objects nest too deeply: more than " + std::to_string(kMostJsonDepth) +
                      " levels at " + lineColumn(text, at));
        return false;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        error("", "not valid JSON at " + lineColumn(text, e.byte) + " (" + e.what() + ")");
        return false;
    } catch (const json::exception& e) {
        // A number too large for a double, and whatever else the reader cannot hold.
        error("", std::string("cannot be read as JSON (") + e.what() + ")");
        return false;
    }
    if (!j.is_object()) {
        error("", "a scene file is a JSON object with \"objects\"");
        return false;
    }
    // An unknown key is reported but does not stop the parse, so the rest of the file is still
    // checked in the same pass.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects" && it.key() != "templates" &&
            it.key() != "settings" && it.key() != "comment")
            error("", "unknown key \"" + it.key() + "\" (expected scene, settings, templates, objects)");
    if (j.contains("scene") && j["scene"].is_string()) doc.name = j["scene"].get<std::string>();
    if (j.contains("settings")) {
        if (j["settings"].is_object()) {
            doc.settings.json() = j["settings"];
            // The checks run once the whole block is stored in doc, so a check can compare one
            // setting with another. Their messages count as errors and make the parse fail.
            for (SettingsCheck check : settingsChecks())
                for (const std::string& message : check(doc.settings))
                    error("settings", message);
        } else {
            error("", "\"settings\" must be an object");
        }
    }
    if (j.contains("templates")) {
        if (!j["templates"].is_object()) {
            error("", "\"templates\" must be an object of name: object");
        } else {
            // Templates may use each other in any order: each is read when first needed.
            pendingTemplates_.clear();
            // The map holds pointers into j, which dies when this call returns, so it is emptied
            // as soon as the templates are read.
            for (auto it = j["templates"].begin(); it != j["templates"].end(); ++it)
                pendingTemplates_[it.key()] = &it.value();
            // A template that an earlier one already pulled in is found in doc.templates and
            // returned at once, so this loop reads none twice.
            for (auto it = j["templates"].begin(); it != j["templates"].end() && !tooDeep_; ++it)
                readTemplate(it.key(), doc);
            pendingTemplates_.clear();
            // One chain of templates too long is told once: the others it left unread would only repeat it.
            if (tooDeep_) return false;
        }
    }
    // Objects come after the templates because they copy them. pendingTemplates_ is empty by now,
    // so a name that is not in doc.templates can only be found among the shared templates.
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) {
            error("", "\"objects\" must be a list");
        } else {
            for (const auto& o : j["objects"]) {
                ObjectBlueprint bp;
                // This name is only a label for messages; the blueprint takes its own name in
                // applyOverrides or from its template.
                const std::string n = o.is_object() && o.contains("name") && o["name"].is_string()
                                          ? o["name"].get<std::string>()
                                          : "(object " + std::to_string(doc.roots.size()) + ")";
                // An object with errors is left out while its siblings are still parsed, so their
                // mistakes show up in the same run.
                if (parseObject(o, n, bp, doc, 0)) doc.roots.push_back(std::move(bp));
            }
        }
    }
    return errors_.size() == before;
}

bool SceneParser::loadSharedTemplates(const std::filesystem::path& dir) {
    std::error_code ec;
    // A missing folder is not an error: there are simply no shared templates to load.
    if (!std::filesystem::is_directory(dir, ec)) return true;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no specified order. Sorting fixes the order in which templates are
    // added and errors appear, and it matters further because findTemplate looks in shared_ while
    // later files are parsed.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& f : files) {
        SceneDocument doc;
        if (!parseFile(f, doc)) ok = false;
        // A file that failed still contributes those of its templates that were read without
        // errors.
        for (auto& [name, t] : doc.templates)
            shared_.add(name, t);
    }
    return ok;
}

// Reads a template when it is first needed and keeps it in doc.templates for later uses. The
// result is nullptr when this file has no such template or when it is broken; broken_ remembers
// failures, so their errors are not repeated at each use. usedAt is the depth of the object that
// asks for it.
const Template* SceneParser::readTemplate(const std::string& name, SceneDocument& doc, int usedAt) {
    if (auto it = doc.templates.find(name); it != doc.templates.end()) return &it->second;
    auto pending = pendingTemplates_.find(name);
    if (pending == pendingTemplates_.end() || broken_.count(name)) return nullptr;
    // reading_ is the stack of templates being read, so finding the name there means a cycle. With
    // A using B and B using A, the stack is A, B when A is asked for again, and the message says A
    // -> B -> A. Templates that merely led into the cycle are left out.
    if (auto at = std::find(reading_.begin(), reading_.end(), name); at != reading_.end()) {
        std::string chain;
        for (auto it = at; it != reading_.end(); ++it)
            chain += *it + " -> ";
        error("template " + name, "uses itself (" + chain + name + ")");
        broken_.insert(name);
        return nullptr;
    }
    if (reading_.size() >= std::size_t(kMostObjectDepth)) {
        // Each template read inside the one before: the reader goes one level deeper for each.
        error("template " + name, "templates nest too deeply (more than " + std::to_string(kMostObjectDepth) +
                                      " templates each built on the next: " + reading_.front() +
                                      " -> ... -> " + reading_.back() + " -> " + name + ")");
        tooDeep_ = true;
        broken_.insert(name);
        return nullptr;
    }
    reading_.push_back(name);
    ObjectBlueprint bp;
    bp.name = name;
    // Read where it is first copied: its levels count below those of the objects that copy it.
    const int outer = outer_;
    // When an object at depth 3 is the first to copy a template, outer_ grows by 3, so the
    // template's root is checked as level 3 and its children as level 4. The old value must come
    // back afterwards, or the objects parsed next would be counted too deep.
    outer_ += usedAt;
    const bool ok = parseObject(*pending->second, "template " + name, bp, doc, 0);
    outer_ = outer;
    reading_.pop_back();
    if (!ok) {
        // The failure is recorded so that later uses get nullptr at once instead of parsing the
        // template and reporting its errors again.
        broken_.insert(name);
        return nullptr;
    }
    bp.templateRoot = true;
    // bp is moved into the stored template here and must not be read below this line.
    auto& t = doc.templates[name] = Template{name, std::make_shared<ObjectBlueprint>(std::move(bp))};
    return &t;
}

const Template* SceneParser::findTemplate(const std::string& name, SceneDocument& doc, int usedAt) {
    // A template read from this file wins over a shared one of the same name.
    if (const Template* t = readTemplate(name, doc, usedAt)) return t;
    return shared_.findShared(name);
}

// Builds one object and everything under it. It returns true only if no error was added on the
// way, and callers drop the blueprint otherwise. bp may come in with a name, as it does from
// readTemplate, and that name outlives the template copy.
bool SceneParser::parseObject(const json& j, const std::string& path, ObjectBlueprint& bp, SceneDocument& doc,
                              int depth) {
    if (!j.is_object()) {
        error(path, "an object must be a JSON object");
        return false;
    }
    // The root is depth 0, so the deepest level allowed is kMostObjectDepth - 1. This test also
    // bounds the recursion through children.
    if (outer_ + depth >= kMostObjectDepth) {
        error(path, tooDeepObjects(outer_ > 0 ? " with those of the objects that copy it" : ""));
        return false;
    }
    const std::size_t before = errors_.size();
    bp.file = file_;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            error(path, "\"template\" must be a template name");
            return false;
        }
        const std::string tname = j["template"].get<std::string>();
        const Template* t = findTemplate(tname, doc, depth);
        if (!t) {
            // A template of this file that is broken has said why already; any other name is unknown.
            if (!broken_.count(tname) && !tooDeep_) error(path, "unknown template \"" + tname + "\"");
            return false;
        }
        // Its copy adds the template's own levels below this one.
        if (depth + heightOf(*t->blueprint) > kMostObjectDepth) {
            // A template three levels high copied at depth 2 fills levels 2, 3 and 4, so it needs
            // 2 + 3 = 5 levels, and that sum is what is held against the limit.
            error(path, tooDeepObjects(" with those of the template \"" + tname + "\""));
            return false;
        }
        // The assignment below overwrites the whole blueprint, name included. An object that came
        // in without a name keeps the template's, unless its own "name" key changes it later.
        const std::string keepName = bp.name;
        // Copies the tree by value, so the overrides that follow change this object and not the
        // stored template.
        bp = *t->blueprint;
        bp.templateRoot = true;
        // The copy lives in this file: messages about it name this file and the template it copies.
        struct Mark {
            static void file(ObjectBlueprint& b, const std::string& f) {
                b.file = f;
                for (auto& c : b.children)
                    file(c, f);
            }
        };
        Mark::file(bp, file_ + " (template \"" + tname + "\")");
        // The object itself is written in this file, so its label is set back to the plain file
        // name; its inherited children keep the longer one.
        bp.file = file_;
        if (!keepName.empty()) bp.name = keepName;
    }
    return applyOverrides(j, path, bp, doc, depth) && errors_.size() == before;
}

// Lays the keys found in j over bp and leaves what j does not mention as it was, whether that came
// from a template or from the defaults. A wrong value is reported and the remaining keys are still
// applied.
bool SceneParser::applyOverrides(const json& j, const std::string& path, ObjectBlueprint& bp,
                                 SceneDocument& doc, int depth) {
    // An override's changes may hold overrides of their own, each a level deeper (the key "" names the
    // object itself): counted as objects nested in objects.
    if (outer_ + depth >= kMostObjectDepth) {
        error(path, tooDeepObjects(outer_ > 0 ? " with those of the objects that copy it" : ""));
        return false;
    }
    const std::size_t before = errors_.size();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key()))
            error(path,
                  "unknown key \"" + it.key() +
                      "\" (objects have name, tag, layer, active, position, rotation, scale, components, "
                      "children, template, override)");
    if (j.contains("name")) {
        if (j["name"].is_string())
            bp.name = j["name"].get<std::string>();
        else
            error(path, "\"name\" must be a string");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            bp.tag = j["tag"].get<std::string>();
        else
            error(path, "\"tag\" must be a string");
    }
    if (j.contains("layer")) {
        const auto& l = j["layer"];
        if (l.is_string()) {
            const int n = LayerNames::instance().find(l.get<std::string>());
            if (n < 0)
                error(path, "unknown layer \"" + l.get<std::string>() + "\" (see assets/layers.json)");
            else
                bp.layer = n;
        } else if (l.is_number_unsigned() && l.get<std::uint64_t>() < 32) {
            // The value is known to be 0 to 31 here, so narrowing to int loses nothing; 32 and -1
            // both go to the error below.
            bp.layer = int(l.get<std::uint64_t>());
        } else {
            error(path, "\"layer\" must be a layer name");
        }
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            bp.active = j["active"].get<bool>();
        else
            error(path, "\"active\" must be true or false");
    }
    // Each tuple pairs a key with the blueprint member it fills and the wording of its error, so
    // the three vectors share one piece of code.
    for (auto [key, target, what] : {std::tuple{"position", &bp.position, "[x, y, z]"},
                                     std::tuple{"rotation", &bp.euler, "Euler angles [x, y, z] in degrees"},
                                     std::tuple{"scale", &bp.scale, "[x, y, z]"}})
        if (j.contains(key))
            if (const std::string why = readVec3(j[key], *target); !why.empty())
                error(path, "\"" + std::string(key) + "\" must be " + what + " (" + why + ")");
    if (j.contains("components")) parseComponents(j["components"], path, bp, true);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            error(path, "\"children\" must be a list");
        } else {
            // New children are added after those inherited from the template. With two inherited,
            // the first new one without a name is called (child 2) in messages.
            for (const auto& c : j["children"]) {
                ObjectBlueprint child;
                const std::string n = c.is_object() && c.contains("name") && c["name"].is_string()
                                          ? c["name"].get<std::string>()
                                          : "(child " + std::to_string(bp.children.size()) + ")";
                if (parseObject(c, path + "/" + n, child, doc, depth + 1))
                    bp.children.push_back(std::move(child));
            }
        }
    }
    // Overrides come after "children", so a path can also reach a child added by this same object.
    if (j.contains("override")) {
        if (!j["override"].is_object()) {
            error(path, "\"override\" must be an object of child path: changes");
        } else {
            for (auto it = j["override"].begin(); it != j["override"].end(); ++it) {
                ObjectBlueprint* target = &bp;
                std::string rest = it.key();
                // Walks the path one name at a time: for Door/Handle it first finds the child
                // Door, then Handle inside it. Among siblings of the same name the first is taken.
                // An empty key skips the loop and leaves target on the object itself.
                while (!rest.empty() && target) {
                    const auto slash = rest.find('/');
                    const std::string part = rest.substr(0, slash);
                    ObjectBlueprint* next = nullptr;
                    for (auto& ch : target->children)
                        if (ch.name == part) {
                            next = &ch;
                            break;
                        }
                    target = next;
                    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
                }
                if (!target) {
                    error(path, "override: no child \"" + it.key() + "\" in the template");
                    continue;
                }
                // The key "" names the object itself: its messages keep its path.
                applyOverrides(it.value(), it.key().empty() ? path : path + "/" + it.key(), *target, doc,
                               depth + 1);
            }
        }
    }
    return errors_.size() == before;
}

// Adds the listed components to bp or, with merge set, changes those it inherited. A bad entry or
// field is reported and skipped, so the others are still read.
bool SceneParser::parseComponents(const json& j, const std::string& path, ObjectBlueprint& bp, bool merge) {
    if (!j.is_array()) {
        error(path, "\"components\" must be a list");
        return false;
    }
    const std::size_t before = errors_.size();
    // Only what the object took from its template is changed by class; two components of one class
    // written in the same list are two components.
    const std::size_t inherited = merge ? bp.components.size() : 0;
    for (const auto& c : j) {
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
            error(path, "a component is an object with \"class\" and its fields");
            continue;
        }
        const std::string cls = c["class"].get<std::string>();
        const ClassInfo* info = Registry::instance().find(cls);
        if (!info) {
            error(path, "unknown component class \"" + cls + "\"");
            continue;
        }
        ComponentBlueprint* target = nullptr;
        // Only the first inherited component of the class is matched. The bound stays fixed while
        // the list grows, so components added by this same list are never matched.
        for (std::size_t i = 0; i < inherited; ++i)
            if (bp.components[i].className == cls) {
                target = &bp.components[i];
                break;
            }
        if (!target) {
            // target is taken after the push and used for this entry only, since growing the list
            // can move its elements.
            bp.components.push_back({cls, info, {}});
            target = &bp.components.back();
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "class") continue;
            if (!info->field(it.key())) {
                error(path, cls + ": unknown field \"" + it.key() + "\"");
                continue;
            }
            // Read-only covers both computed properties and fields read by key; neither can be set
            // from a scene file.
            if (info->field(it.key())->readOnly) {
                error(path, cls + ": the field \"" + it.key() + "\" is read only");
                continue;
            }
            std::string why;
            // Only the conversion to a Value is checked here. Whether it suits the field's type
            // shows later, because FieldInfo::set needs a live component to write to.
            Value v = jsonToValue(it.value(), why);
            if (!why.empty()) {
                error(path, cls + "." + it.key() + ": " + why);
                continue;
            }
            // A field given again replaces the inherited value in its place, and inherited fields
            // that are not mentioned stay as they were.
            auto f = std::find_if(target->fields.begin(), target->fields.end(),
                                  [&](const auto& p) { return p.first == it.key(); });
            if (f != target->fields.end())
                f->second = std::move(v);
            else
                target->fields.emplace_back(it.key(), std::move(v));
        }
    }
    return errors_.size() == before;
}

// ---------------------------------------------------------------- codecs: references and templates

Component* ResolveContext::findComponent(SceneObject& object, std::string_view className) const {
    return object.getByClassName(className);
}

bool ReferenceText::parse(const Value& v, ReferenceText& out, std::string& error) {
    if (!v.isString() || v.asString().empty() || v.asString()[0] != '@') {
        error = "expected a reference \"@path\" or \"@path:Class\", got " + v.toString();
        return false;
    }
    std::string s = v.asString().substr(1);
    // The last colon separates the class: @House/Door:Porte1 gives the path House/Door and the
    // class Porte1, while @a:b:C gives a:b and C. Without a colon the class is cleared, since out
    // may still hold one from an earlier parse.
    const auto colon = s.rfind(':');
    if (colon != std::string::npos) {
        out.className = s.substr(colon + 1);
        s = s.substr(0, colon);
    } else {
        out.className.clear();
    }
    out.path = s;
    return true;
}

std::string describeObject(const SceneObject* o) {
    return o ? "@" + o->path() : std::string("none");
}

namespace detail {
// Finds the object a reference names and hands its class part back for the caller to deal with. A
// text that is not a reference leaves out and className untouched; an object that is not found
// sets out to nullptr.
std::string resolveObject(const Value& v, SceneObject*& out, ResolveContext& ctx, std::string& className) {
    ReferenceText r;
    std::string err;
    if (!ReferenceText::parse(v, r, err)) return err;
    className = r.className;
    // A context without a finder resolves nothing, so each reference then ends in the error below.
    out = ctx.findObject ? ctx.findObject(r.path) : nullptr;
    if (!out) return "no object at " + v.asString();
    return {};
}
LifeBlock* objectLife(SceneObject* o) {
    // Null passes through here and in the helpers below, so callers can hand on an unset reference
    // without testing it first.
    return o ? o->lifeBlock() : nullptr;
}
Transform* objectTransform(SceneObject* o) {
    return o ? &o->transform() : nullptr;
}
SceneObject* ownerOf(const Component* c) {
    return c ? &c->object() : nullptr;
}
SceneObject* ownerOf(const Transform* t) {
    return t ? &t->object() : nullptr;
}
} // namespace detail

std::string FieldCodec<Template>::read(const Value& v, Template& out, ResolveContext& ctx) {
    // None is a valid value and clears the template, so a field can be emptied on purpose.
    if (v.isNone()) {
        out = {};
        return {};
    }
    if (!v.isString()) return "expected a template name, got " + v.kindName();
    // Without a world there is no library to search, so each name is reported as unknown. out is
    // written only once the template has been found.
    const Template* t = ctx.world ? ctx.world->templates().find(v.asString()) : nullptr;
    if (!t) return "unknown template \"" + v.asString() + "\"";
    out = *t;
    return {};
}

} // namespace hex
