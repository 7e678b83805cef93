/*
 * Writes a world out as lines of text and folds those same bytes into a 64-bit FNV-1a hash, so the
 * text explains the hash. The top call builds one StateText, which writes clock, random generator
 * and registered values, then walks each scene's object tree depth first. Every line is built in a
 * shared buffer and leaves through emit, the one place that updates the hash and the optional
 * stream. The order of lines and each character of formatting count towards the result, so
 * changing either changes every hash with it. The last two functions turn a hash into 16 digits
 * and back.
 */
#include "engine/core/state_hash.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>

#include "engine/core/registry.h"
#include "engine/core/world.h"

HEX_DESCRIBE(hex::NotInStateHash) {}

namespace hex {

namespace {

// FNV-1a, 64 bits: simple, fast enough for a few thousand lines, and the same everywhere.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Numbers below this magnitude are written as 0: what is left of a sum that should have been 0.
constexpr double kZero = 1e-5;

void appendNumber(std::string& out, double x) {
    // NaN and infinity are spelled by hand, because printf may write a NaN with a sign or extra
    // characters depending on the platform.
    if (std::isnan(x)) {
        out += "nan";
        return;
    }
    if (std::isinf(x)) {
        out += x > 0 ? "inf" : "-inf";
        return;
    }
    if (std::fabs(x) < kZero) {
        out += '0';
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", x);
    out += buf;
}

// Quotes and escapes text so that a line break inside a name or a string field cannot split one
// value over two lines.
void appendText(std::string& out, std::string_view s) {
    out += '"';
    for (const char ch : s) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters below; as unsigned they go out unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    out += '"';
}

// Whole numbers take their branch before isNumber: 1234567 is written in full, where appendNumber
// would give 1.23457e+06. A list calls this again for each entry, so lists may nest.
void appendValue(std::string& out, const Value& v) {
    if (v.isNone())
        out += "none";
    else if (v.isBool())
        out += v.asBool() ? "true" : "false";
    else if (v.isInt())
        out += std::to_string(v.asInt());
    else if (v.isNumber())
        appendNumber(out, v.asNumber());
    else if (v.isString())
        appendText(out, v.asString());
    else {
        out += '[';
        bool first = true;
        for (const Value& e : v.asList()) {
            if (!first) out += ", ";
            first = false;
            appendValue(out, e);
        }
        out += ']';
    }
}

void appendVector(std::string& out, const float* v, int n) {
    out += '[';
    for (int i = 0; i < n; ++i) {
        if (i) out += ", ";
        appendNumber(out, v[i]);
    }
    out += ']';
}

class StateText {
  public:
    StateText(World& world, std::ostream* text) : world_(world), text_(text) {}

    // Good for one call per StateText: hash_ is not reset here, so a second run would carry on
    // from the first one's hash.
    std::uint64_t run() {
        const Clock& c = world_.clock();
        line_ = "clock frame " + std::to_string(c.frameCount) + " time ";
        appendNumber(line_, c.time);
        line_ += " fixed ";
        appendNumber(line_, c.fixedTime);
        emit();
        line_ = "random " + hashText(world_.random().peek());
        emit();
        for (const WorldValueInfo* v : Registry::instance().worldValues()) {
            line_ = "value " + v->name + " ";
            appendValue(line_, v->get(world_));
            emit();
        }
        for (Scene* s : world_.scenes()) {
            line_ = "scene ";
            appendText(line_, s->name());
            emit();
            objects(s->roots(), "");
        }
        return hash_;
    }

  private:
    // Hashes the line with its newline, then sends the same bytes to the stream. line_ is not
    // cleared, so each caller starts its line with an assignment.
    void emit() {
        line_ += '\n';
        for (const char ch : line_)
            hash_ = (hash_ ^ static_cast<unsigned char>(ch)) * kFnvPrime;
        if (text_) *text_ << line_;
    }

    // Objects in scene order, parents before their children. Siblings of the same name are told apart by
    // their place among them: "Table/Leg", "Table/Leg[2]", ...
    void objects(const std::vector<std::unique_ptr<SceneObject>>& list, const std::string& parentPath) {
        std::map<std::string_view, int> seen;
        for (const auto& o : list) {
            // Skipped before counting, so a removed "Leg" does not turn the next one into
            // "Leg[2]". The continue also passes over the recursion, which leaves out everything
            // below the object.
            if (o->removed() || o->get<NotInStateHash>()) continue;
            const int nth = ++seen[o->name];
            std::string path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
            if (nth > 1) path += "[" + std::to_string(nth) + "]";
            object(*o, path);
            objects(o->children(), path);
        }
    }

    void object(const SceneObject& o, const std::string& path) {
        const Transform& t = o.transform();
        line_ = "object ";
        line_ += path;
        line_ += o.activeSelf() ? " active" : " hidden";
        line_ += " tag ";
        appendText(line_, o.tag);
        line_ += " layer " + std::to_string(o.layer) + " position ";
        const Vec3 p = t.localPosition();
        appendVector(line_, &p.x, 3);
        // q and -q are the same rotation: the one with w >= 0 is written.
        Quat q = t.localRotation();
        // For example (0, 0, 0.5, -0.866) becomes (0, 0, -0.5, 0.866); the zeros that turn into -0
        // are still written as 0.
        if (q.w < 0) q = -q;
        const float r[4] = {q.x, q.y, q.z, q.w};
        line_ += " rotation ";
        appendVector(line_, r, 4);
        line_ += " scale ";
        const Vec3 s = t.localScale();
        appendVector(line_, &s.x, 3);
        emit();

        // Components of the same class are numbered like siblings: "A:Recorder.number", then
        // "A:Recorder[2].number".
        std::map<std::string_view, int> seen;
        for (const auto& c : o.components()) {
            if (c->removed()) continue;
            const ClassInfo* info = c->classInfo();
            if (!info) continue;
            const int nth = ++seen[info->name];
            std::string prefix = path + ":" + info->name;
            if (nth > 1) prefix += "[" + std::to_string(nth) + "]";
            prefix += ".";
            for (const FieldInfo& f : info->fields) {
                // A keyed field gives one line per key, with the key quoted before the value.
                // Without a keys function its entries cannot be listed, so it is left out.
                if (f.keyed()) {
                    if (!f.keys) continue;
                    for (const std::string& key : f.keys(*c)) {
                        line_ = prefix + f.name + " ";
                        appendText(line_, key);
                        line_ += ' ';
                        appendValue(line_, f.getKeyed(*c, key));
                        emit();
                    }
                    continue;
                }
                line_ = prefix + f.name + " ";
                appendValue(line_, f.get(*c));
                emit();
            }
        }
    }

    World& world_;
    std::ostream* text_;
    std::string line_;
    std::uint64_t hash_ = kFnvOffset;
};

} // namespace

std::uint64_t stateHash(World& world, std::ostream* text) {
    return StateText(world, text).run();
}

std::string hashText(std::uint64_t hash) {
    char buf[20];
    // Padding with zeros keeps the length at 16, which parseHashText insists on: 42 becomes
    // 000000000000002a.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

// Takes capitals too, and leaves out as it was on failure. Sixteen digits of 4 bits fill the 64
// bits exactly, so the shift loses none.
bool parseHashText(std::string_view text, std::uint64_t& out) {
    if (text.size() != 16) return false;
    std::uint64_t h = 0;
    for (const char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        h = h << 4 | std::uint64_t(d);
    }
    out = h;
    return true;
}

} // namespace hex
