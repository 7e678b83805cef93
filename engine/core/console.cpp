/*
 * Turns one line of text into one action on a world and reports it as a CommandResult holding
 * output or an error. A line loses its comment, is split into words, and its first word picks a
 * row of the built-in table or, failing that, an added command. Reading, writing and checking a
 * value go through the same lookup, which turns a word into a world value or a component's field.
 * Scripts feed their lines through the same entry point and count failures and passed checks. The
 * observer hears of a line only after it succeeded, and only if its command is marked as changing
 * the run.
 */
#include "engine/core/console.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/registry.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"

namespace hex {

namespace {

// Words are rejoined with one blank each, so longer runs of blanks or tabs outside quotes shrink
// to one. Quotes are still in the words. A start past the end gives an empty string.
std::string joinWords(const std::vector<std::string>& w, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < w.size(); ++i) {
        if (i > from) s += ' ';
        s += w[i];
    }
    return s;
}

// A value from words: one word keeps its quoting ("text"), several numbers make a list. A number that
// cannot be used (not finite, too large) leaves the reason in `error`.
Value valueFromWords(const std::vector<std::string>& w, std::size_t from, std::size_t to,
                     std::string& error) {
    // No words is not an error: it gives an empty value, which call relies on for operations
    // without an argument.
    if (from >= to) return Value();
    if (to - from == 1) return parseValueText(w[from], &error);
    std::string joined;
    for (std::size_t i = from; i < to; ++i)
        joined += (i > from ? " " : "") + w[i];
    return parseValueText(joined, &error);
}

// Every refusal here goes through the error text, so handlers can return at the first problem
// without touching the world further.
CommandResult fail(std::string error) {
    return CommandResult::failure(std::move(error));
}

// A new CommandResult already counts as a success, so only the output has to be filled in.
CommandResult okWith(std::string output = {}) {
    CommandResult r;
    r.output = std::move(output);
    return r;
}

// The most a single frames or seconds command runs: a day of frames at 60 per second.
constexpr double kMostFrames = 60.0 * 60 * 60 * 24;

} // namespace

Console::Console(World& world) : world_(world) {}

// Adding a name again replaces its usage and handler. Built-in names are looked up first, so an
// added command cannot take one over. Unlike a built-in, the handler gets the words without the
// command's name, and its lines are not passed to the observer.
void Console::addCommand(const std::string& name, const std::string& usage, Handler handler) {
    extra_[name] = {usage, std::move(handler)};
}

// The built-in commands, one row each: the name, the arguments, what it does (the help's line), whether a
// recording keeps it (it changes the run: docs/replays.md), and the member that runs it with the line's
// words (the name first). A new command is one row here and its member.
struct Console::Builtin {
    std::string_view name;
    std::string_view arguments;
    std::string_view help;
    // Read by execute after a success to decide whether the observer gets the line.
    bool changesRun;
    // Several rows may share a member, which then tells them apart by the first word; this is why
    // the name stays in the list.
    CommandResult (Console::*run)(const std::vector<std::string>& words);
};

// clang-format off
const Console::Builtin Console::kBuiltins[] = {
    {"load",      "SCENE",                        "loads the scene in place of the loaded one", true, &Console::load},
    {"seed",      "N",                            "seeds the world's random draws", true, &Console::seed},
    {"fixed-dt",  "S",                            "the time of a frame, 0 < S <= 1 (also `dt S`)", false, &Console::fixedDt},
    {"dt",        "S",                            "the same as fixed-dt", false, &Console::fixedDt},
    {"frames",    "N",                            "runs N frames", false, &Console::frames},
    {"seconds",   "S",                            "runs S seconds of frames", false, &Console::seconds},
    {"timescale", "S",                            "the game's time scale, 0 pauses (the same as `set timescale S`)", true, &Console::timescale},
    {"get",       "TARGET.FIELD [NAME] | VALUE",  "prints a field (NAME: a field read by name, OBJ:Animator.flag NAME) or a world value", false, &Console::get},
    {"set",       "TARGET.FIELD [NAME] VALUE | VALUE V", "sets a field or a world value (timescale, ambient, fog.enabled, ...: `values`)", true, &Console::set},
    {"call",      "TARGET.OPERATION [ARGUMENT]",  "calls an operation", true, &Console::call},
    {"expect",    "QUERY OP VALUE [within TOLERANCE]",
                  "a check that counts in the script's report. QUERY: TARGET.FIELD [NAME], VALUE, active OBJ, exists OBJ, "
                  "position OBJ, position.y OBJ, rotation OBJ, scene; OP: == != < <= > >= ~=. Also expect exists OBJ, "
                  "expect log contains TEXT, expect log lacks TEXT, expect log count TEXT OP N", false, &Console::expect},
    {"show",      "OBJ",                          "makes the object active", true, &Console::objectCommand},
    {"hide",      "OBJ",                          "makes the object inactive", true, &Console::objectCommand},
    {"active",    "OBJ",                          "prints whether the object itself is active", false, &Console::objectCommand},
    {"position",  "OBJ",                          "prints the object's position", false, &Console::objectCommand},
    {"move",      "OBJ X Y Z",                    "puts the object there", true, &Console::objectCommand},
    {"rotation",  "OBJ",                          "prints the object's rotation (Euler degrees)", false, &Console::objectCommand},
    {"rotate",    "OBJ X Y Z",                    "turns the object to those Euler degrees", true, &Console::objectCommand},
    {"echo",      "TEXT",                         "prints the text", false, &Console::echo},
    {"log",       "[N]",                          "prints the log's last N lines (10)", false, &Console::log},
    {"classes",   "",                             "lists the registered classes", false, &Console::classes},
    {"fields",    "CLASS",                        "lists a class's fields with their types, and its operations", false, &Console::fields},
    {"values",    "",                             "lists the world values with their types and values", false, &Console::values},
    {"hash",      "| hash dump FILE",             "prints the state hash, or writes the state it reads to FILE", false, &Console::hash},
    {"help",      "",                             "this list", false, &Console::helpCommand},
};
// clang-format on

const Console::Builtin* Console::builtin(std::string_view name) {
    // The match is exact, including case. A null result sends run on to the added commands.
    for (const Builtin& b : kBuiltins)
        if (b.name == name) return &b;
    return nullptr;
}

std::string Console::help() const {
    std::string h;
    for (const Builtin& b : kBuiltins) {
        std::string usage(b.name);
        if (!b.arguments.empty()) usage += " " + std::string(b.arguments);
        // The help beside the usage, or under it when the usage is long.
        constexpr std::size_t kColumn = 30;
        // A usage shorter than the column is padded up to it: "seed N" has 6 characters and gets
        // 24 blanks. One of 30 or more puts its help on the next line, indented by 30.
        h += usage +
             (usage.size() < kColumn ? std::string(kColumn - usage.size(), ' ')
                                     : "\n" + std::string(kColumn, ' ')) +
             std::string(b.help) + "\n";
    }
    // This line has no line break of its own; each added command brings one in front, so the text
    // does not end in an empty line.
    h += "TARGET: Class (its first behaviour) or OBJ:Class; OBJ: @path/from/root or \"name\"";
    for (const auto& [name, e] : extra_)
        h += "\n" + e.first;
    return h;
}

// Splits at blanks and tabs outside quotes. The quotes stay in the word, so that later parsing can
// tell the text "5" from the number 5. A quote may open in the middle of a word or close before
// its end: "my door":Door.open is a single word.
std::vector<std::string> Console::split(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, have = false;
    for (char c : line) {
        if (inQuotes) {
            cur += c;
            if (c == '"') inQuotes = false;
        } else if (c == '"') {
            cur += c;
            inQuotes = true;
            have = true;
        } else if (c == ' ' || c == '\t') {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    // The unfinished word is still returned. A caller that passes no error pointer gets the words
    // alone and has to leave the complaint to a later call.
    if (inQuotes && error) *error = "a quote is not closed";
    if (have) words.push_back(cur);
    return words;
}

// Takes off one pair of quotes, and only when both ends have one. The length test keeps a lone
// quote character from counting as both ends.
std::string Console::unquote(const std::string& w) {
    return w.size() >= 2 && w.front() == '"' && w.back() == '"' ? w.substr(1, w.size() - 2) : w;
}

// Tries the readings of a designator in a fixed order and returns null when none fits: a path if
// it starts with @, then a name, then a name among hidden objects too, then a path without the @.
// A name therefore wins over an equal path.
SceneObject* Console::findObject(const std::string& designatorIn) const {
    const std::string d = unquote(designatorIn);
    // With @ the path lookup is final; there is no falling back to names.
    if (!d.empty() && d[0] == '@') return world_.findPath(d.substr(1));
    if (SceneObject* o = world_.findByName(d)) return o;
    // Hidden objects too: a tester wants to show what the game hid.
    if (SceneObject* o = world_.forEachObject([&](SceneObject& x) { return x.name == d; }, true)) return o;
    return world_.findPath(d);
}

// Splits a word such as "my door":Door.open into the object "my door", the class Door and the
// member open, then finds the component. Whether the member exists is left to the caller, since it
// may be a field or an operation. The contents of out count only when this returns true.
bool Console::resolveTarget(const std::string& word, Target& out, std::string& error) const {
    // The last dot is taken, so dots in the object's name or path do no harm.
    const auto dot = word.rfind('.');
    if (dot == std::string::npos || dot + 1 >= word.size()) {
        error = "expected CLASS.MEMBER or OBJ:CLASS.MEMBER, got " + word;
        return false;
    }
    std::string left = word.substr(0, dot);
    out.member = word.substr(dot + 1);
    std::string objectPart, className = left;
    // OBJ:Class, where OBJ may be quoted and contain blanks.
    const auto colon = left.rfind(':');
    // The last colon separates object and class, so an object's name may contain colons too.
    // Without one, the whole left side is the class.
    if (colon != std::string::npos) {
        objectPart = left.substr(0, colon);
        className = left.substr(colon + 1);
    }
    // The class is checked before any object is searched, so a misspelt class is reported as such
    // even if the object is missing as well.
    out.info = Registry::instance().find(className);
    if (!out.info) {
        error = "unknown class " + className;
        return false;
    }
    if (objectPart.empty()) {
        out.component = world_.findFirstByClassName(className);
        if (!out.component) {
            error = "no active " + className + " in the loaded scenes";
            return false;
        }
    } else {
        SceneObject* o = findObject(objectPart);
        if (!o) {
            error = "no object " + objectPart;
            return false;
        }
        out.component = o->getByClassName(className);
        if (!out.component) {
            error = "the object " + o->path() + " has no " + className;
            return false;
        }
        // The component's own class information, when it has any, replaces that of the name typed,
        // so members are looked up in the class the component really has.
        out.info = out.component->classInfo() ? out.component->classInfo() : out.info;
    }
    return true;
}

// False for added and unknown commands and for the empty name, so none of them reaches the
// observer.
bool Console::changesRun(std::string_view c) {
    const Builtin* b = builtin(c);
    return b && b->changesRun;
}

// The command name comes back from run and stays empty for a blank line or an unclosed quote. The
// observer gets the line as typed, comment included. A handler that calls another handler
// directly, as timescale does with set, does not pass here again, so one line is reported at most
// once.
CommandResult Console::execute(const std::string& line) {
    std::string command;
    CommandResult r = run(line, command);
    if (r.ok && observer_ && changesRun(command)) observer_(line);
    return r;
}

std::string Console::withoutComment(const std::string& line) {
    if (line.find('#') == std::string::npos) return line;
    // A '#' outside quotes starts a comment.
    bool inQuotes = false;
    // Quotes are followed just as split does it: echo "a # b" # note keeps "a # b" and loses the
    // note. After an unclosed quote nothing is cut, and split then reports the quote.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') inQuotes = !inQuotes;
        if (line[i] == '#' && !inQuotes) return line.substr(0, i);
    }
    return line;
}

CommandResult Console::run(const std::string& lineIn, std::string& command) {
    const std::string line = withoutComment(lineIn);
    std::string splitError;
    auto w = split(line, &splitError);
    // Checked before anything runs, so a line with a broken quote has no effect at all.
    if (!splitError.empty()) return fail(splitError);
    // A blank line, or one with only a comment, succeeds without output, so scripts may contain
    // them freely.
    if (w.empty()) return okWith();
    const std::string& cmd = w[0];
    command = cmd;

    if (const Builtin* b = builtin(cmd)) return (this->*b->run)(w);
    if (auto it = extra_.find(cmd); it != extra_.end())
        return it->second.second(std::vector<std::string>(w.begin() + 1, w.end()));
    return fail("unknown command " + cmd + " (try help)");
}

namespace {
// A missing word counts as no number, so callers need not check the length first. They must test
// this result before the value, as it may be unset after a failure; the || chains in the handlers
// depend on that order.
bool number(const std::vector<std::string>& w, std::size_t i, double& out) {
    return i < w.size() && parseFiniteNumber(w[i], out);
}
} // namespace

CommandResult Console::helpCommand(const std::vector<std::string>&) {
    return okWith(help());
}

// Quotes are printed as typed, because split keeps them and nothing here removes them.
CommandResult Console::echo(const std::vector<std::string>& w) {
    return okWith(joinWords(w, 1));
}

CommandResult Console::load(const std::vector<std::string>& w) {
    if (w.size() != 2) return fail("usage: load SCENE");
    const std::string name = unquote(w[1]);
    auto errors = world_.loadSceneNow(name);
    // An empty list means success. Otherwise all the messages go into one error, a line each.
    if (!errors.empty()) {
        std::string all;
        for (const auto& e : errors)
            all += (all.empty() ? "" : "\n") + e;
        return fail(all);
    }
    return okWith();
}

CommandResult Console::seed(const std::vector<std::string>& w) {
    double s;
    // The number is read as a double, so fractions are refused by comparing with floor. The upper
    // limit keeps the conversion within 64 bits.
    if (!number(w, 1, s) || s < 0 || s != std::floor(s) || s > 9e18)
        return fail("usage: seed N (a whole number)");
    world_.random().seed(std::uint64_t(s));
    return okWith();
}

CommandResult Console::fixedDt(const std::vector<std::string>& w) {
    double s;
    // Zero has to be refused: the seconds command divides by the frame time.
    if (!number(w, 1, s) || s <= 0 || s > 1) return fail("usage: fixed-dt S (seconds per frame, 0 < S <= 1)");
    world_.setFixedFrameTime(s);
    return okWith();
}

CommandResult Console::frames(const std::vector<std::string>& w) {
    double n;
    // The limit comes to 5184000 frames, which fits an int, so the conversions below cannot
    // overflow. Zero frames are allowed and fractions are not.
    if (!number(w, 1, n) || n < 0 || n != std::floor(n) || n > kMostFrames)
        return fail("usage: frames N (a whole number, at most " + std::to_string(int(kMostFrames)) + ")");
    world_.advanceFrames(int(n));
    return okWith();
}

CommandResult Console::seconds(const std::vector<std::string>& w) {
    double s;
    // The limit counts frames, not seconds, so it moves with the frame time: at 0.02 seconds a
    // frame it allows 103680 seconds, at 1/60 about 86400. Fractions of a second are accepted
    // here.
    if (!number(w, 1, s) || s < 0 || s / world_.fixedFrameTime() > kMostFrames)
        return fail("usage: seconds S (at most a day of frames)");
    world_.advanceSeconds(s);
    return okWith();
}

CommandResult Console::timescale(const std::vector<std::string>& w) {
    // The same as `set timescale S`.
    if (w.size() != 2) return fail("usage: timescale S (0 pauses)");
    // The words are built as if the longer command had been typed, so parsing, range checks and
    // error texts are those of set.
    return set({"set", "timescale", w[1]});
}

CommandResult Console::log(const std::vector<std::string>& w) {
    double n = 10;
    // The second word is parsed only if there is one; otherwise the default of 10 stands.
    if (w.size() > 2 || (w.size() == 2 && (!number(w, 1, n) || n < 0 || n != std::floor(n))))
        return fail("usage: log [N] (the last N lines, a whole number)");
    const auto& lines = world_.log().lines();
    // Compared as a double: a count past what the log keeps shows all of it.
    const std::size_t keep = n >= double(lines.size()) ? lines.size() : std::size_t(n);
    std::string out;
    // With 25 lines and N = 10 this starts at index 15. N = 0 starts at the end and prints
    // nothing. Since keep is at most the number of lines, the subtraction cannot wrap.
    for (std::size_t i = lines.size() - keep; i < lines.size(); ++i)
        out += (out.empty() ? "" : "\n") + lines[i];
    return okWith(out);
}

CommandResult Console::hash(const std::vector<std::string>& w) {
    // The state hash now (docs/replays.md), or the text it is the hash of, written to a file.
    if (w.size() == 1) return okWith(hashText(stateHash(world_)));
    if (w.size() != 3 || w[1] != "dump") return fail("usage: hash | hash dump FILE");
    const std::string file = unquote(w[2]);
    std::ostringstream text;
    // The hash itself is dropped; this call is made for the text it writes to the stream. The text
    // is complete before the file is opened.
    stateHash(world_, &text);
    OutputFile out;
    if (out.open(file)) out.write(text.str());
    // The result of close decides, and it is asked even when open failed, so there is one place
    // that reports trouble with the file.
    if (!out.close()) return fail(out.error());
    return okWith();
}

CommandResult Console::classes(const std::vector<std::string>&) {
    std::string out;
    for (const ClassInfo* c : Registry::instance().all())
        out += (out.empty() ? "" : " ") + c->name;
    return okWith(out);
}

CommandResult Console::values(const std::vector<std::string>&) {
    std::string out;
    // The values are read from the world at this moment, through the same getter that get uses.
    for (const WorldValueInfo* v : Registry::instance().worldValues())
        out += (out.empty() ? "" : "\n") + v->name + " : " + v->typeName + " = " + v->get(world_).toString();
    return okWith(out);
}

CommandResult Console::fields(const std::vector<std::string>& w) {
    if (w.size() < 2) return fail("usage: fields CLASS");
    const ClassInfo* c = Registry::instance().find(w[1]);
    if (!c) return fail("unknown class " + w[1]);
    std::string out;
    for (const auto& f : c->fields)
        out += (out.empty() ? "" : "\n") + f.name + " : " + f.typeName;
    // Operations follow the fields and are told apart by their parentheses, which hold the
    // argument's type.
    for (const auto& o : c->operations)
        out += (out.empty() ? "" : "\n") + o.name + "(" + o.argumentType + ")";
    return okWith(out);
}

// Turns the words from i on into something readable and writable. On success next is the index of
// the first word not used: for get TARGET.FIELD it is 2, with a NAME it is 3. Callers use it to
// find the value or operator, or to refuse extra words. The word at i must exist.
bool Console::resolveSlot(const std::vector<std::string>& w, std::size_t i, Slot& out, std::size_t& next,
                          std::string& error) const {
    out = Slot{};
    // World values come first, so their names are never taken for a target with a missing dot.
    if (const WorldValueInfo* v = Registry::instance().findWorldValue(w[i])) {
        out.worldValue = v;
        out.label = w[i];
        next = i + 1;
        return true;
    }
    Target t;
    if (!resolveTarget(w[i], t, error)) return false;
    out.component = t.component;
    out.field = t.info->field(t.member);
    if (!out.field) {
        error = t.info->name + " has no field " + t.member;
        return false;
    }
    out.label = t.info->name + "." + t.member;
    next = i + 1;
    // A keyed field has no single value; it needs the next word as its key. The key is stored
    // without quotes, while the label keeps the word as typed for messages.
    if (out.field->keyed()) {
        if (i + 1 >= w.size()) {
            error = out.label + " is read by name: " + w[i] + " NAME";
            return false;
        }
        out.key = unquote(w[i + 1]);
        out.label += " " + w[i + 1];
        next = i + 2;
    }
    return true;
}

// Needs a slot filled by a successful resolveSlot: either the world value is set, or both the
// component and the field are.
Value Console::Slot::read(World& world) const {
    if (worldValue) return worldValue->get(world);
    return field->keyed() ? field->getKeyed(*component, key) : field->get(*component);
}

// Returns the reason for a refusal, or an empty string on success. The context lets a value name a
// scene object; that lookup goes by path only, not by name as findObject does. It refers to local
// data and serves for this one call.
std::string Console::Slot::write(World& world, const Value& v) const {
    if (worldValue) return worldValue->set(world, v);
    ResolveContext ctx;
    ctx.world = &world;
    ctx.findObject = [&world](std::string_view path) { return world.findPath(path); };
    return field->keyed() ? field->setKeyed(*component, key, v, ctx) : field->set(*component, v, ctx);
}

CommandResult Console::get(const std::vector<std::string>& w) {
    if (w.size() < 2) return fail("usage: get TARGET.FIELD | get TARGET.FIELD NAME | get VALUE");
    Slot slot;
    std::size_t next = 0;
    std::string err;
    if (!resolveSlot(w, 1, slot, next, err)) return fail(err);
    // Extra words are refused rather than ignored, so a value typed after get by mistake does not
    // look as if it had been set.
    if (next != w.size()) return fail("usage: get " + slot.label + " (nothing after it)");
    return okWith(slot.read(world_).toString());
}

CommandResult Console::set(const std::vector<std::string>& w) {
    if (w.size() < 3)
        return fail("usage: set TARGET.FIELD VALUE | set TARGET.FIELD NAME VALUE | set VALUE-NAME VALUE");
    Slot slot;
    std::size_t next = 0;
    std::string err;
    if (!resolveSlot(w, 1, slot, next, err)) return fail(err);
    if (next >= w.size()) return fail("usage: set " + slot.label + " VALUE");
    // All the words left form the value: in set timescale 0.5 it starts at index 2, after a keyed
    // field at 3. Three numbers in a row become one list.
    const Value v = valueFromWords(w, next, w.size(), err);
    // The write happens only if the text could be parsed; both steps report through the same
    // string.
    if (err.empty()) err = slot.write(world_, v);
    if (!err.empty()) return fail(slot.label + ": " + err);
    return okWith();
}

CommandResult Console::call(const std::vector<std::string>& w) {
    if (w.size() < 2) return fail("usage: call TARGET.OPERATION [ARGUMENT]");
    Target t;
    std::string err;
    if (!resolveTarget(w[1], t, err)) return fail(err);
    const OperationInfo* op = t.info->operation(t.member);
    if (!op) return fail(t.info->name + " has no operation " + t.member);
    // The number of words is checked against the operation before anything is parsed or called, so
    // a wrong count has no effect on the component.
    if (op->arity == 0 && w.size() > 2) return fail(t.info->name + "." + t.member + " takes no argument");
    if (op->arity == 1 && w.size() < 3)
        return fail(t.info->name + "." + t.member + " needs one argument (" + op->argumentType + ")");
    ResolveContext ctx;
    ctx.world = &world_;
    ctx.findObject = [this](std::string_view path) { return world_.findPath(path); };
    Value arg = valueFromWords(w, 2, w.size(), err);
    // An operation without an argument gets a null pointer, not an empty value. With one argument,
    // several words have been joined into a single list, so 1 2 3 counts as one argument.
    if (err.empty()) err = op->call(*t.component, op->arity == 1 ? &arg : nullptr, &ctx);
    if (!err.empty()) return fail(t.info->name + "." + t.member + ": " + err);
    return okWith();
}

// Serves seven rows of the table. Each reading or switching command returns early, so below those
// only move and rotate are left, and they share the parsing of three numbers.
CommandResult Console::objectCommand(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    if (w.size() < 2) return fail("usage: " + cmd + " OBJ");
    SceneObject* o = findObject(w[1]);
    if (!o) return fail("no object " + w[1]);
    if (cmd == "show" || cmd == "hide") {
        o->setActive(cmd == "show");
        return okWith();
    }
    // This is the object's own switch, whatever its parents are. The active query of expect asks
    // about the whole hierarchy instead, so the two can differ under an inactive parent.
    if (cmd == "active") return okWith(o->activeSelf() ? "true" : "false");
    if (cmd == "position") return okWith(Value(o->transform().position()).toString());
    if (cmd == "rotation") return okWith(Value(o->transform().eulerAngles()).toString());
    std::string err;
    const Value v = valueFromWords(w, 2, w.size(), err);
    if (!err.empty()) return fail(cmd + ": " + err);
    // Also catches missing coordinates, since no words give an empty value that is not three
    // numbers.
    if (!v.isNumbers(3)) return fail("usage: " + cmd + " OBJ X Y Z");
    Vec3 n;
    // Left empty on purpose of the check above: three plain numbers need no world and no object
    // lookup.
    ResolveContext ctx;
    err = FieldCodec<Vec3>::read(v, n, ctx);
    if (!err.empty()) return fail(cmd + ": " + err);
    if (cmd == "move")
        o->transform().setPosition(n);
    else
        o->transform().setEulerAngles(n);
    return okWith();
}

// Reads the left side of an expect. On success next points at the operator: in expect active Door
// == true it is 3. The queries with fixed words are tried first; anything else must be a world
// value or a field.
bool Console::queryValue(const std::vector<std::string>& w, std::size_t& next, Value& out, std::string& label,
                         std::string& error) {
    const std::string& q = w[1];
    // position.x, position.y, position.z: one coordinate.
    if ((q == "position.x" || q == "position.y" || q == "position.z") && w.size() >= 3) {
        SceneObject* o = findObject(w[2]);
        if (!o) {
            error = "no object " + w[2];
            return false;
        }
        label = q + " " + w[2];
        // The last letter gives the index: 'y' - 'x' is 1, the second coordinate.
        out = Value(double(o->transform().position()[q.back() - 'x']));
        next = 3;
        return true;
    }
    if (q == "exists") {
        if (w.size() < 3) {
            error = "usage: expect exists OBJ [== true|false]";
            return false;
        }
        // Hidden objects exist; removed ones do not, from the moment of their removal.
        const SceneObject* o = findObject(w[2]);
        label = q + " " + w[2];
        // A missing object is an answer here, false, while the other object queries treat it as an
        // error. That makes it possible to check that something is gone.
        out = Value(o != nullptr && !o->removed());
        next = 3;
        return true;
    }
    if (q == "active" || q == "position" || q == "rotation") {
        if (w.size() < 3) {
            error = "usage: expect " + q + " OBJ OP VALUE";
            return false;
        }
        SceneObject* o = findObject(w[2]);
        if (!o) {
            error = "no object " + w[2];
            return false;
        }
        label = q + " " + w[2];
        // Active here means active together with all its parents.
        if (q == "active")
            out = Value(o->activeInHierarchy());
        else if (q == "position")
            out = Value(o->transform().position());
        else
            out = Value(o->transform().eulerAngles());
        next = 3;
        return true;
    }
    if (q == "scene") {
        out = Value(world_.activeScene().name());
        label = "scene";
        // The scene query takes no object, so the operator follows at once.
        next = 2;
        return true;
    }
    Slot slot;
    if (!resolveSlot(w, 1, slot, next, error)) return false;
    out = slot.read(world_);
    label = slot.label;
    return true;
}

CommandResult Console::expect(const std::vector<std::string>& w) {
    CommandResult r;
    // Set before any check, so even a usage error is returned as an expectation. The result starts
    // as a success and is turned to a failure where something does not hold.
    r.expectation = true;
    if (w.size() < 3) {
        r.ok = false;
        r.error = "usage: expect QUERY OP VALUE";
        return r;
    }
    if (w[1] == "log" && w.size() >= 3 && w[2] == "count") {
        // expect log count TEXT OP N: how many lines of the log are exactly TEXT.
        if (w.size() < 6) {
            r.ok = false;
            r.error = "usage: expect log count TEXT OP N";
            return r;
        }
        // The last two words are the operator and the number, the rest from index 3 is the text.
        // In expect log count door opened == 2 the text is "door opened". At least six words
        // guarantee that one is left for it.
        const std::string text = unquote(joinWords(std::vector<std::string>(w.begin(), w.end() - 2), 3));
        const auto& lines = world_.log().lines();
        const auto n = std::count(lines.begin(), lines.end(), text);
        std::string err;
        const Value expected = parseValueText(w.back(), &err);
        if (!err.empty() || !expected.isNumber()) {
            r.ok = false;
            r.error =
                "usage: expect log count TEXT OP N (N a number" + (err.empty() ? ")" : ": " + err + ")");
            return r;
        }
        // The tolerance is 0, so ~= means equality for a count. A false result with an empty err
        // is a plain mismatch; with a text in err the operator was not known.
        if (!compareValues(Value(std::int64_t(n)), w[w.size() - 2], expected, 0, err)) {
            r.ok = false;
            r.error = err.empty() ? "expected the line \"" + text + "\" " + w[w.size() - 2] + " " +
                                        expected.toString() + " times in the log, found it " +
                                        std::to_string(n) + " times"
                                  : err;
        }
        return r;
    }
    if (w[1] == "log") {
        if (w.size() < 4 || (w[2] != "contains" && w[2] != "lacks")) {
            r.ok = false;
            r.error = "usage: expect log contains TEXT | expect log lacks TEXT | expect log count TEXT OP N";
            return r;
        }
        const std::string text = unquote(joinWords(w, 3));
        const bool has = world_.log().contains(text);
        // Fails when the finding and the wish differ: contains with no match, or lacks with one.
        if (has != (w[2] == "contains")) {
            r.ok = false;
            r.error = "expected the log " + std::string(has ? "not to contain" : "to contain") +
                      " the line \"" + text + "\"";
        }
        return r;
    }
    std::size_t next = 0;
    Value actual;
    std::string label, err;
    if (!queryValue(w, next, actual, label, err)) {
        r.ok = false;
        r.error = err;
        return r;
    }
    // Must come before the check for a missing operator, because exists is the one query that may
    // stand without it.
    if (next >= w.size() && w[1] == "exists") {
        // expect exists OBJ: as `== true`.
        if (!actual.asBool()) {
            r.ok = false;
            r.error = "expected " + label + ", there is no such object";
        }
        return r;
    }
    if (next >= w.size()) {
        r.ok = false;
        r.error = "expect: missing operator (== != < <= > >= ~=)";
        return r;
    }
    const std::string op = w[next];
    std::size_t end = w.size();
    // Used when no "within" is given, and only ~= looks at it.
    double tol = 1e-3;
    // The value ends where "within" begins: in expect position.y Door ~= 1.5 within 0.1 the
    // operator is word 3, the value word 4 and end is 5. A quoted "within" still has its quotes
    // and so remains part of the value.
    for (std::size_t i = next + 1; i < w.size(); ++i)
        if (w[i] == "within") {
            if (i + 1 >= w.size() || !parseFiniteNumber(w[i + 1], tol)) {
                r.ok = false;
                r.error = "expect: \"within\" needs a tolerance";
                return r;
            }
            end = i;
            break;
        }
    // Catches a line that ends after the operator and one where "within" follows it directly.
    if (next + 1 >= end) {
        r.ok = false;
        r.error = "usage: expect " + label + " " + op + " VALUE (the value to compare with is missing)";
        return r;
    }
    Value expected = valueFromWords(w, next + 1, end, err);
    if (!err.empty()) {
        r.ok = false;
        r.error = "expect: " + err;
        return r;
    }
    if (!compareValues(actual, op, expected, tol, err)) {
        r.ok = false;
        r.error = err.empty() ? "expected " + label + " " + op + " " + expected.toString() + ", got " +
                                    actual.toString()
                              : err;
    }
    return r;
}

// Returns false both when the comparison does not hold and when it cannot be made; only the second
// case fills error, so callers must pass it in empty. Numbers are handled first, then lists, then
// everything else, including mixed kinds, by text.
bool compareValues(const Value& a, const std::string& op, const Value& e, double tol, std::string& error) {
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
    bool known = false;
    for (const char* o : ops)
        known |= op == o;
    if (!known) {
        error = "unknown operator " + op + " (== != < <= > >= ~=)";
        return false;
    }
    if (a.isNumber() && e.isNumber()) {
        const double x = a.asNumber(), y = e.asNumber();
        // Exact equality, without tolerance: a computed 0.3 that is off in its last digit fails
        // here and passes with ~=.
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        return std::fabs(x - y) <= tol;
    }
    if (a.isList() && e.isList()) {
        const auto& la = a.asList();
        const auto& le = e.asList();
        if (op == "~=" || op == "==" || op == "!=") {
            // Lists of different lengths are unequal whatever the tolerance. Otherwise the loop
            // stops at the first pair that differs.
            bool same = la.size() == le.size();
            for (std::size_t i = 0; same && i < la.size(); ++i) {
                if (la[i].isNumber() && le[i].isNumber()) {
                    const double d = std::fabs(la[i].asNumber() - le[i].asNumber());
                    // The tolerance holds for each element by itself. With 0.001, the lists 1 2 3
                    // and 1.0005 2 3 match under ~= but not under ==.
                    same = op == "~=" ? d <= tol : d == 0;
                } else {
                    same = la[i].toString() == le[i].toString();
                }
            }
            return op == "!=" ? !same : same;
        }
        error = "lists compare only with ==, != and ~=";
        return false;
    }
    // Reached by booleans, strings, references and mixed kinds. Even ~= is refused, as closeness
    // means nothing for text.
    if (op != "==" && op != "!=") {
        error = "only numbers compare with " + op + " (got " + a.kindName() + ")";
        return false;
    }
    // Booleans, strings, references ("@path") and none compare by their text.
    std::string ta = a.toString(), te = e.toString();
    if (a.isString() && !e.isString()) ta = a.asString(); // a reference compared with @path
    const bool same = ta == te || (a.isString() && e.isString() && a.asString() == e.asString());
    return op == "==" ? same : !same;
}

ScriptReport Console::runScript(const std::filesystem::path& file, std::ostream& out) {
    std::error_code ec;
    std::string text, error;
    // The error code form does not throw. A path that does not exist is no folder, so it goes on
    // to the reader, which reports it.
    if (std::filesystem::is_directory(file, ec))
        error = file.string() + ": cannot be read (a folder, not a script file)";
    else
        readFileLimited(file, kMostScriptBytes, "a script", text, error);
    if (!error.empty()) {
        out << escapeControls(error) << "\n";
        out << "0 passed, 1 failed\n";
        // A script that cannot be read counts as one failure, so a caller looking only at the
        // counts does not take it for a success.
        return {0, 1, false};
    }
    return runScriptText(text, file.string(), out);
}

// Runs every line up to quit or the end; a failed line does not stop the ones after it. Failures
// of all commands are counted, but only expectations count as passed: three sets and two checks
// that all succeed give "2 passed, 0 failed".
ScriptReport Console::runScriptText(const std::string& text, const std::string& label, std::ostream& out) {
    ScriptReport rep;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Reading by line leaves the carriage return of Windows line ends, which would otherwise
        // stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Split once here only to recognise quit, which is not a console command. An unclosed
        // quote is ignored at this point because execute splits the line again and reports it.
        auto words = split(line);
        if (!words.empty() && words[0] == "quit") {
            rep.quit = true;
            break;
        }
        CommandResult r = execute(line);
        if (!r.ok) {
            ++rep.failed;
            // The line number counts from 1 and includes blank and comment lines, so it matches
            // what an editor shows.
            out << escapeControls(label + ":" + std::to_string(n) + ": " + r.error) << "\n";
        } else {
            if (r.expectation) ++rep.passed;
            if (!r.output.empty()) out << escapeControls(r.output) << "\n";
        }
    }
    // Printed after quit too, so the totals are the last line of the output.
    out << rep.passed << " passed, " << rep.failed << " failed\n";
    return rep;
}

} // namespace hex
