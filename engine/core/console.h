#pragma once
// The console: the testers' and level designers' tool. The same commands run one by one (the in-game
// console, the inspector) or from a script file (hexhouse --headless --script FILE). See docs/console.md.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace hex {

class World;
class SceneObject;
class Component;
struct ClassInfo;
struct FieldInfo;
struct WorldValueInfo;

struct CommandResult {
    bool ok = true;
    std::string output;       // what the command prints (a value, a list); may be empty
    std::string error;        // why it failed
    bool expectation = false; // the command was an `expect`

    static CommandResult failure(std::string why) {
        CommandResult r;
        r.ok = false;
        r.error = std::move(why);
        return r;
    }
};

struct ScriptReport {
    int passed = 0;
    int failed = 0;
    bool quit = false;
};

class Console {
  public:
    explicit Console(World& world);

    // Extra commands from other parts (input injection, screenshots): the handler gets the words after
    // the command's name and returns the result.
    using Handler = std::function<CommandResult(const std::vector<std::string>& words)>;
    void addCommand(const std::string& name, const std::string& usage, Handler handler);

    CommandResult execute(const std::string& line);
    // Told of each command that changes the run (the built-ins' table says which: load, seed, set, call,
    // show, hide, move, rotate, timescale) once it succeeded, with its line as given: a recording keeps
    // them. Empty: nobody is told.
    using CommandObserver = std::function<void(const std::string& line)>;
    void setCommandObserver(CommandObserver observer) { observer_ = std::move(observer); }
    static bool changesRun(std::string_view command);
    // Runs a script; prints one line per failure with its line number and the closing line "N passed, N
    // failed".
    ScriptReport runScript(const std::filesystem::path& file, std::ostream& out);
    ScriptReport runScriptText(const std::string& text, const std::string& label, std::ostream& out);

    // The line without its comment (from a '#' outside double quotes).
    static std::string withoutComment(const std::string& line);
    // Splits a command line into words; double quotes keep blanks ("Hammer ").
    static std::vector<std::string> split(const std::string& line, std::string* error = nullptr);
    // A word without the double quotes that kept its blanks: "\"Hammer \"" -> "Hammer ".
    static std::string unquote(const std::string& word);
    std::string help() const;

    // An object by "@path" (inactive ones too) or by name (active first, then any).
    SceneObject* findObject(const std::string& designator) const;

  private:
    struct Target {
        Component* component = nullptr;
        const ClassInfo* info = nullptr;
        std::string member; // field or operation name
    };
    bool resolveTarget(const std::string& word, Target& out, std::string& error) const;
    // What `get`, `set` and `expect` read: a world value ("timescale"), a field (TARGET.FIELD) or a keyed
    // field with its key (TARGET.flag NAME), named by the words from w[i]; `next` is the word after it.
    struct Slot {
        const WorldValueInfo* worldValue = nullptr;
        Component* component = nullptr;
        const FieldInfo* field = nullptr;
        std::string key;
        std::string label;
        Value read(World& world) const;
        std::string write(World& world, const Value& v) const;
    };
    bool resolveSlot(const std::vector<std::string>& w, std::size_t i, Slot& out, std::size_t& next,
                     std::string& error) const;
    CommandResult run(const std::string& line, std::string& command);
    // The built-in commands (console.cpp), each run with the line's words, its name first.
    struct Builtin;
    static const Builtin kBuiltins[];
    static const Builtin* builtin(std::string_view name);
    CommandResult helpCommand(const std::vector<std::string>& w);
    CommandResult echo(const std::vector<std::string>& w);
    CommandResult load(const std::vector<std::string>& w);
    CommandResult seed(const std::vector<std::string>& w);
    CommandResult fixedDt(const std::vector<std::string>& w);
    CommandResult frames(const std::vector<std::string>& w);
    CommandResult seconds(const std::vector<std::string>& w);
    CommandResult timescale(const std::vector<std::string>& w);
    CommandResult get(const std::vector<std::string>& w);
    CommandResult set(const std::vector<std::string>& w);
    CommandResult call(const std::vector<std::string>& w);
    CommandResult expect(const std::vector<std::string>& w);
    CommandResult
    objectCommand(const std::vector<std::string>& w); // show, hide, active, position, move, rotation, rotate
    CommandResult log(const std::vector<std::string>& w);
    CommandResult hash(const std::vector<std::string>& w);
    CommandResult classes(const std::vector<std::string>& w);
    CommandResult values(const std::vector<std::string>& w);
    CommandResult fields(const std::vector<std::string>& w);
    bool queryValue(const std::vector<std::string>& w, std::size_t& next, Value& out, std::string& label,
                    std::string& error);

    World& world_;
    std::map<std::string, std::pair<std::string, Handler>> extra_;
    CommandObserver observer_;
};

// Compares two values by an operator (==, !=, <, <=, >, >=, ~=) with a tolerance for ~=.
bool compareValues(const Value& actual, const std::string& op, const Value& expected, double tolerance,
                   std::string& error);

} // namespace hex
