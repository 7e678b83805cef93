/*
 * Turns a run's settings and timed steps into lines of text and back, and writes that text to a
 * file while the run goes on. A recording is a format line, header lines closed by "begin", one
 * line per step led by its frame, and an end line with the frame count and a hash. The helpers
 * that read throw LineError, which parseRecording() catches and reports with the line's number. A
 * RecordingWriter is opened first, then given steps in frame order, then finished or abandoned.
 * Writing and reading mirror each other, so a change to one side's word order or escapes needs the
 * same change on the other.
 */
#include "engine/input/recording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/console.h"
#include "engine/core/file_io.h"
#include "engine/core/state_hash.h"
#include "engine/input/float_text.h"

// libc++ before 14 (the browser build's) has no floating-point std::to_chars and std::from_chars.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define HEX_FLOAT_CHARCONV 0
#else
// appendExact() and number() choose their functions by this. Both choices must agree on the text,
// so that a recording made by one build reads the same in another.
#define HEX_FLOAT_CHARCONV 1
#endif

namespace hex {

namespace {

// The first word of every recording; a file that starts with anything else is refused before more
// of it is read.
constexpr const char* kMagic = "hexhouse-recording";
// The buffer of records kept before they go to the file.
constexpr std::size_t kBuffer = 256 * 1024;

// These three tables serve writing and reading alike. The names have to be single words, because
// Words splits at blanks, and renaming one makes recordings that hold the old name unreadable.
constexpr std::pair<MouseButton, std::string_view> kMouseButtons[] = {
    {MouseButton::Left, "left"}, {MouseButton::Right, "right"}, {MouseButton::Middle, "middle"}};
constexpr std::pair<GamepadAxis, std::string_view> kPadAxes[] = {{GamepadAxis::LeftX, "LeftX"},
                                                                 {GamepadAxis::LeftY, "LeftY"},
                                                                 {GamepadAxis::RightX, "RightX"},
                                                                 {GamepadAxis::RightY, "RightY"},
                                                                 {GamepadAxis::LeftTrigger, "LeftTrigger"},
                                                                 {GamepadAxis::RightTrigger, "RightTrigger"}};
constexpr std::pair<GamepadButton, std::string_view> kPadButtons[] = {
    {GamepadButton::A, "A"},
    {GamepadButton::B, "B"},
    {GamepadButton::X, "X"},
    {GamepadButton::Y, "Y"},
    {GamepadButton::Back, "Back"},
    {GamepadButton::Start, "Start"},
    {GamepadButton::LeftShoulder, "LeftShoulder"},
    {GamepadButton::RightShoulder, "RightShoulder"},
    {GamepadButton::DpadUp, "DpadUp"},
    {GamepadButton::DpadDown, "DpadDown"},
    {GamepadButton::DpadLeft, "DpadLeft"},
    {GamepadButton::DpadRight, "DpadRight"}};

// A value outside the table, such as Count, gives "?", which no table accepts when read back.
template <class E, std::size_t N>
std::string_view nameOf(const std::pair<E, std::string_view> (&table)[N], E e) {
    for (const auto& [v, n] : table)
        if (v == e) return n;
    return "?";
}
// Leaves `out` untouched when the name is not found; the callers declare it uninitialised and
// throw before using it.
template <class E, std::size_t N>
bool valueOf(const std::pair<E, std::string_view> (&table)[N], std::string_view n, E& out) {
    for (const auto& [v, name] : table)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- writing

void appendInt(std::string& out, std::int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. No terminating zero is written, hence the end pointer in the append.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The shortest text that reads back to the same float (or double).
template <class F> void appendExact(std::string& out, F v) {
#if HEX_FLOAT_CHARCONV
    // The type of `v` matters: a float 0.1 is written as "0.1", but widened to double first it
    // would become "0.10000000149011612". The longest double in this form is 24 characters.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
#else
    float_text::appendShortest(out, v);
#endif
}

void appendWord(std::string& out, std::string_view w) {
    out += ' ';
    out += w;
}

// Free text to the end of the line: backslashes, line breaks and other control bytes escaped.
void appendRest(std::string& out, std::string_view text) {
    // This one blank is the one restRaw() takes off again, so text that itself starts with blanks
    // keeps them.
    out += ' ';
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes;
        // as unsigned values they go through unchanged, which keeps UTF-8 text readable.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            // Two digits are written even for small values, a tab becoming \x09, because
            // unescapeRest() reads exactly two.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else
            out += ch;
    }
}

void appendPosition(std::string& out, Vec2 p) {
    out += ' ';
    appendExact(out, p.x);
    out += ' ';
    appendExact(out, p.y);
}

// Writes the words in the order readEvent() takes them, for example "touch down 0 120.5 64",
// "mouse move 10 20 3 -1", "key up Space" or "pad axis LeftX 0.5". The frame in front and the line
// break behind come from appendRecordedStep().
void appendEvent(std::string& out, const InputEvent& event) {
    std::visit(
        [&out](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, InputEvent::TouchDown> ||
                          std::is_same_v<T, InputEvent::TouchMove> ||
                          std::is_same_v<T, InputEvent::TouchUp>) {
                out += std::is_same_v<T, InputEvent::TouchDown>   ? "touch down "
                       : std::is_same_v<T, InputEvent::TouchMove> ? "touch move "
                                                                  : "touch up ";
                appendInt(out, e.fingerId);
                appendPosition(out, e.position);
            } else if constexpr (std::is_same_v<T, InputEvent::MouseMove>) {
                out += "mouse move";
                appendPosition(out, e.position);
                appendPosition(out, e.motion);
            } else if constexpr (std::is_same_v<T, InputEvent::MouseButtonChange>) {
                out += e.down ? "mouse down" : "mouse up";
                appendWord(out, nameOf(kMouseButtons, e.button));
                appendPosition(out, e.position);
            } else if constexpr (std::is_same_v<T, InputEvent::KeyChange>) {
                out += e.down ? "key down" : "key up";
                appendWord(out, keyName(e.key));
            } else if constexpr (std::is_same_v<T, InputEvent::GamepadAxisChange>) {
                out += "pad axis";
                appendWord(out, nameOf(kPadAxes, e.axis));
                out += ' ';
                appendExact(out, e.value);
            } else if constexpr (std::is_same_v<T, InputEvent::GamepadButtonChange>) {
                out += e.down ? "pad down" : "pad up";
                appendWord(out, nameOf(kPadButtons, e.button));
            } else {
                // The value comes before the name because the name is free text up to the end of
                // the line and may hold blanks, as in "axis 0.5 Mouse X" or "axis release Mouse
                // X".
                out += "axis";
                if (e.value) {
                    out += ' ';
                    appendExact(out, *e.value);
                } else {
                    out += " release";
                }
                appendRest(out, e.axis);
            }
        },
        event.what);
}

// ---------------------------------------------------------------- reading

// The words of one line, read from the left; `rest()` takes what is left as free text.
class Words {
  public:
    // Keeps a view, not a copy: the words it hands out are valid as long as the text behind the
    // line is.
    explicit Words(std::string_view line) : s_(line) {}
    // A blank left at the end of a line counts as not done, so the reader refuses trailing blanks.
    bool done() const { return pos_ >= s_.size(); }
    std::string_view next() {
        // Skips a single blank, not a run of them. Two blanks in a row therefore yield an empty
        // word, as does the end of the line, and number() reports that as "nothing".
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        const std::size_t end = std::min(s_.find(' ', pos_), s_.size());
        std::string_view w = s_.substr(pos_, end - pos_);
        pos_ = end;
        return w;
    }
    // The text is still escaped here; callers pass it through unescapeRest(). It moves to the end,
    // so done() holds afterwards, even for empty text.
    std::string_view restRaw() {
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        std::string_view r = s_.substr(std::min(pos_, s_.size()));
        pos_ = s_.size();
        return r;
    }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// Carries the message alone. The file and line are added where it is caught, so the helpers need
// not know them.
struct LineError {
    std::string what;
};

std::string quoted(std::string_view w) {
    return "\"" + std::string(w) + "\"";
}

// Undoes appendRest(). An escape that function does not write is an error instead of being passed
// through, so a damaged line is noticed.
std::string unescapeRest(std::string_view text) {
    std::string r;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            r += text[i];
            continue;
        }
        if (i + 1 >= text.size()) throw LineError{"a backslash ends the line"};
        const char e = text[++i];
        if (e == '\\')
            r += '\\';
        else if (e == 'n')
            r += '\n';
        else if (e == 'r')
            r += '\r';
        else if (e == 'x') {
            // `i` stands on the x, so the digits are at i + 1 and i + 2, and both must exist.
            if (i + 2 >= text.size()) throw LineError{"a \\x escape cut short"};
            unsigned v = 0;
            // Comparing the end pointer catches a bad second digit: for \x1G the conversion
            // succeeds with 1 but stops before the G.
            const auto res = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
            if (res.ec != std::errc() || res.ptr != text.data() + i + 3) throw LineError{"a bad \\x escape"};
            r += char(v);
            // Moves to the second digit; the loop's own step then goes past it.
            i += 2;
        } else
            throw LineError{std::string("an unknown escape \\") + e};
    }
    return r;
}

// Reads a whole word as one number or throws, with `what` naming the thing expected. Callers
// therefore get a value that fits its type, and a finite one if it is floating-point.
template <class N> N number(std::string_view w, const char* what) {
    N v{};
    // In builds without the floating-point functions the braced block below becomes the else
    // branch and serves whole numbers only; elsewhere it serves every type.
    bool read = false;
#if !HEX_FLOAT_CHARCONV
    if constexpr (std::is_floating_point_v<N>)
        read = float_text::parse(w, v);
    else
#endif
    {
        // The word has to be used up entirely, so "12a" fails, as does a leading plus sign, a
        // minus sign for an unsigned type or a value too large for N.
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        read = r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    if (w.empty() || !read)
        throw LineError{std::string("expected ") + what + ", got " + (w.empty() ? "nothing" : quoted(w))};
    // std::from_chars accepts "inf" and "nan" as numbers, so they have to be turned away
    // separately.
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(v)) throw LineError{std::string("expected ") + what + ", got " + quoted(w)};
    return v;
}

float coordinate(Words& w) {
    return number<float>(w.next(), "a number");
}
Vec2 position(Words& w) {
    // x gets a statement of its own because C++ does not fix the order in which function arguments
    // are evaluated; with both reads inside one call, x and y could change places.
    const float x = coordinate(w);
    return Vec2(x, coordinate(w));
}

// `record` is the line's kind and is used for the message alone.
bool downOrUp(std::string_view w, const char* record) {
    if (w == "down") return true;
    if (w == "up") return false;
    throw LineError{std::string(record) + " wants down or up, got " + (w.empty() ? "nothing" : quoted(w))};
}

// Reads what follows `kind`, which the caller has already taken and checked: whatever is not one
// of the first four kinds is read as an axis line. Words left over are not looked at here;
// parseRecording() refuses them.
InputEvent readEvent(std::string_view kind, Words& w) {
    if (kind == "touch") {
        const std::string_view how = w.next();
        const int id = number<int>(w.next(), "a finger id");
        const Vec2 at = position(w);
        if (how == "down") return {InputEvent::TouchDown{id, at}};
        if (how == "move") return {InputEvent::TouchMove{id, at}};
        if (how == "up") return {InputEvent::TouchUp{id, at}};
        throw LineError{"touch wants down, move or up, got " + quoted(how)};
    }
    if (kind == "mouse") {
        const std::string_view how = w.next();
        if (how == "move") {
            const Vec2 at = position(w);
            return {InputEvent::MouseMove{at, position(w)}};
        }
        const bool down = downOrUp(how, "mouse");
        const std::string_view name = w.next();
        MouseButton b;
        if (!valueOf(kMouseButtons, name, b)) throw LineError{"unknown mouse button " + quoted(name)};
        return {InputEvent::MouseButtonChange{b, down, position(w)}};
    }
    if (kind == "key") {
        const bool down = downOrUp(w.next(), "key");
        const std::string_view name = w.next();
        // Key::Unknown is also the answer for a name that is not in the table, so the word
        // "Unknown" is refused as well.
        const Key k = keyFromName(name);
        if (k == Key::Unknown) throw LineError{"unknown key " + quoted(name)};
        return {InputEvent::KeyChange{k, down}};
    }
    if (kind == "pad") {
        const std::string_view how = w.next();
        if (how == "axis") {
            const std::string_view name = w.next();
            GamepadAxis a;
            if (!valueOf(kPadAxes, name, a)) throw LineError{"unknown gamepad axis " + quoted(name)};
            return {InputEvent::GamepadAxisChange{a, number<float>(w.next(), "a number")}};
        }
        const bool down = downOrUp(how, "pad");
        const std::string_view name = w.next();
        GamepadButton b;
        if (!valueOf(kPadButtons, name, b)) throw LineError{"unknown gamepad button " + quoted(name)};
        return {InputEvent::GamepadButtonChange{b, down}};
    }
    // axis VALUE|release NAME
    const std::string_view v = w.next();
    // Stays empty for "release", which is how an AxisOverride gives the axis back to the devices.
    std::optional<float> value;
    if (v != "release") value = number<float>(v, "a number or release");
    std::string name = unescapeRest(w.restRaw());
    if (name.empty()) throw LineError{"axis wants the axis's name"};
    return {InputEvent::AxisOverride{std::move(name), value}};
}

FramePoint framePointOf(std::string_view w) {
    // "12" means before frame 12 and "12+" means late in it. A lone "+" leaves an empty word,
    // which number() refuses.
    const bool late = !w.empty() && w.back() == '+';
    if (late) w.remove_suffix(1);
    // The message mentions "end" because the caller has already tested for that word, so either
    // would have been valid here.
    const std::int64_t f = number<std::int64_t>(w, "a frame number or end");
    if (f < 1) throw LineError{"frame numbers start at 1, got " + std::to_string(f)};
    return {f, late};
}

std::uint64_t hashOf(std::string_view w) {
    std::uint64_t h = 0;
    if (!parseHashText(w, h)) throw LineError{"expected a hash of 16 hexadecimal digits, got " + quoted(w)};
    return h;
}

} // namespace

// ---------------------------------------------------------------- text

std::string recordingHeaderText(const RecordingHeader& h) {
    // appendRest() brings its own leading blank, which is why the words before it are written
    // without one. The six lines that are not settings are all required by the reader, in any
    // order, so a new one has to be added to its list and its switch too.
    std::string t = std::string(kMagic) + " " + std::to_string(kRecordingFormat) + "\n";
    t += "game";
    appendRest(t, h.game);
    t += "\nscenes " + hashText(h.scenes) + "\nscene";
    appendRest(t, h.scene);
    t += "\nseed " + std::to_string(h.seed) + "\nads";
    appendRest(t, h.ads);
    t += '\n';
    // As with an axis line, the number goes first because the key may hold blanks. There may be no
    // settings at all.
    for (const auto& [key, value] : h.settings) {
        t += "setting ";
        appendExact(t, value);
        appendRest(t, key);
        t += '\n';
    }
    t += "hash-every " + std::to_string(h.hashEvery) + "\nbegin\n";
    return t;
}

// Produces one whole line, such as "12 key down Space" or "12 dt 0.016". The step's `line` is not
// written; it is set when a recording is read.
void appendRecordedStep(std::string& out, const RecordedStep& s) {
    appendInt(out, s.at.frame);
    if (s.at.late) out += '+';
    out += ' ';
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, InputEvent>)
                appendEvent(out, x);
            else if constexpr (std::is_same_v<T, RecordedFrameTime>) {
                out += "dt ";
                appendExact(out, x.seconds);
            } else if constexpr (std::is_same_v<T, RecordedScreen>) {
                out += "screen ";
                appendInt(out, x.width);
                out += ' ';
                appendInt(out, x.height);
            } else if constexpr (std::is_same_v<T, RecordedTouchScreen>) {
                out += x.present ? "touchscreen true" : "touchscreen false";
            } else if constexpr (std::is_same_v<T, RecordedCommand>) {
                out += "cmd";
                appendRest(out, x.line);
            } else {
                // The last kind left is RecordedHash.
                out += "hash ";
                char buf[20];
                // Padded with zeros to 16 digits, so a hash of 255 ends in ff after fourteen
                // zeros. The cast matches the argument to %llx, as std::uint64_t is a different
                // type on some platforms.
                std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(x.hash));
                out += buf;
            }
        },
        s.what);
    out += '\n';
}

// Without this line a recording counts as cut short, so it has to be the last thing written.
std::string recordingEndText(std::int64_t frames, std::uint64_t hash) {
    return "end " + std::to_string(frames) + " " + hashText(hash) + "\n";
}

// ---------------------------------------------------------------- reading

bool parseRecording(const std::string& text, const std::string& label, Recording& out, std::string& error) {
    // Clears what an earlier use left behind. After a failure `out` holds whatever was read up to
    // the bad line, so it is of use only when the result is true.
    out = Recording{};
    if (text.empty()) {
        error = label + ": the file is empty, not a hexhouse recording";
        return false;
    }
    int n = 0;
    std::size_t pos = 0;
    // The parts follow one another in this order and never go back; each line is judged by the
    // part it falls in.
    enum class Part { Magic, Header, Body, Ended } part = Part::Magic;
    // `seen`, `required` and the switch below share their numbering, 0 for "game" to 5 for
    // "hash-every", so a change to one must be made in all three. "setting" lines stand outside it
    // because they may repeat or be absent.
    bool seen[6] = {};
    const char* const required[6] = {"game", "scenes", "scene", "seed", "ads", "hash-every"};
    // The earliest point a record can have, so the first record passes the order test whatever its
    // frame.
    FramePoint last{1, false};
    try {
        while (pos < text.size()) {
            ++n;
            const std::size_t eol = text.find('\n', pos);
            // A last line without its line break cannot be trusted even if it looks complete: "5
            // dt 0.01" may be the start of "5 dt 0.016".
            if (eol == std::string::npos) {
                error = label + ":" + std::to_string(n) +
                        ": the last line stops short of its end: the recording was cut short";
                return false;
            }
            std::string_view line(text.data() + pos, eol - pos);
            pos = eol + 1;
            // Lets files with Windows line endings through. No text is lost by it, since a
            // carriage return within free text is written as an escape.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            Words w(line);
            const std::string_view first = w.next();

            if (part == Part::Magic) {
                if (first != kMagic)
                    throw LineError{std::string("not a hexhouse recording (its first line is \"") + kMagic +
                                    " " + std::to_string(kRecordingFormat) + "\")"};
                const int format = number<int>(w.next(), "the format's number");
                // Settled before any header line is read, so a recording of another format gets
                // this message and not one about a line it does not know.
                if (format != kRecordingFormat)
                    throw LineError{"a recording of format " + std::to_string(format) +
                                    "; this game reads format " + std::to_string(kRecordingFormat)};
                part = Part::Header;
                continue;
            }
            if (part == Part::Ended) throw LineError{"a line after the end line"};

            if (part == Part::Header) {
                // The header is closed only when all six required lines have been seen; the
                // message names the first one missing, in the order of the list.
                if (first == "begin") {
                    for (int i = 0; i < 6; ++i)
                        if (!seen[i])
                            throw LineError{std::string("the header has no \"") + required[i] + "\" line"};
                    part = Part::Body;
                    continue;
                }
                RecordingHeader& h = out.header;
                // Settings are kept in file order, and a key that comes twice is kept twice.
                if (first == "setting") {
                    const double v = number<double>(w.next(), "the setting's number");
                    std::string key = unescapeRest(w.restRaw());
                    if (key.empty()) throw LineError{"the setting has no name"};
                    h.settings.emplace_back(std::move(key), v);
                    continue;
                }
                int which = -1;
                for (int i = 0; i < 6; ++i)
                    if (first == required[i]) which = i;
                if (which < 0) throw LineError{"unknown header line " + quoted(first)};
                // Refused rather than letting the later line win, so each of these values has a
                // single source.
                if (seen[which]) throw LineError{"a second \"" + std::string(first) + "\" line"};
                seen[which] = true;
                switch (which) {
                case 0:
                    h.game = unescapeRest(w.restRaw());
                    break;
                case 1:
                    h.scenes = hashOf(w.next());
                    break;
                case 2:
                    h.scene = unescapeRest(w.restRaw());
                    break;
                case 3:
                    h.seed = number<std::uint64_t>(w.next(), "a whole number");
                    break;
                case 4:
                    h.ads = unescapeRest(w.restRaw());
                    break;
                default:
                    h.hashEvery = number<int>(w.next(), "a whole number");
                    break;
                }
                if (h.hashEvery < 0) throw LineError{"hash-every is 0 or more"};
                // Free text takes the whole line, so this test catches extra words after a hash or
                // a number.
                if (!w.done()) throw LineError{"text after the " + std::string(first) + " line's value"};
                continue;
            }

            // The body.
            if (first == "end") {
                out.frames = number<std::int64_t>(w.next(), "the number of frames");
                if (out.frames < 0 || out.frames > kMostRunFrames)
                    throw LineError{"the number of frames is 0 to " + std::to_string(kMostRunFrames) +
                                    ", not " + std::to_string(out.frames)};
                out.endHash = hashOf(w.next());
                if (!w.done()) throw LineError{"text after the end line's hash"};
                // Input that arrives after the last frame is marked with the frame that would have
                // come next. With 600 frames a record for 601 is therefore fine, while 601+ or 602
                // would need a frame that was never run.
                if (last.frame > out.frames + 1 || (last.frame == out.frames + 1 && last.late))
                    throw LineError{"the recording ends at frame " + std::to_string(out.frames) +
                                    " but holds records for frame " + std::to_string(last.frame)};
                part = Part::Ended;
                continue;
            }
            RecordedStep step;
            step.line = n;
            step.at = framePointOf(first);
            // Equal points pass: many events can belong to one frame, and their order in the file
            // is the order in which they came.
            if (step.at < last)
                throw LineError{"a record for frame " + std::to_string(step.at.frame) +
                                (step.at.late ? "+" : "") + " after one for frame " +
                                std::to_string(last.frame) + (last.late ? "+" : "") +
                                ": the records are out of order"};
            last = step.at;
            const std::string_view kind = w.next();
            if (kind == "dt") {
                // number() has already refused infinite and not-a-number values, so only the sign
                // is left to check. A frame time of 0 is allowed.
                const double s = number<double>(w.next(), "a frame time");
                if (s < 0) throw LineError{"a frame time is 0 or more"};
                step.what = RecordedFrameTime{s};
            } else if (kind == "screen") {
                const int width = number<int>(w.next(), "a width");
                const int height = number<int>(w.next(), "a height");
                // Both sides are checked here, so a RecordedScreen from a parsed file always lies
                // within the limits.
                if (width < 1 || height < 1 || width > Screen::kMostSide || height > Screen::kMostSide)
                    throw LineError{"a screen is 1 to " + std::to_string(Screen::kMostSide) +
                                    " pixels a side, not " + std::to_string(width) + " by " +
                                    std::to_string(height)};
                step.what = RecordedScreen{width, height};
            } else if (kind == "touchscreen") {
                const std::string_view v = w.next();
                if (v != "true" && v != "false")
                    throw LineError{"touchscreen wants true or false, got " + quoted(v)};
                step.what = RecordedTouchScreen{v == "true"};
            } else if (kind == "cmd") {
                std::string cmd = unescapeRest(w.restRaw());
                if (cmd.empty()) throw LineError{"cmd wants a console command"};
                // Only what a recording run keeps (Console::changesRun): a replay writes no file, waits no
                // extra frames and runs nothing else.
                const std::vector<std::string> words = Console::split(Console::withoutComment(cmd));
                // A command that is nothing but a comment leaves no words; it is refused too, and
                // the message then quotes the whole text.
                if (words.empty() || !Console::changesRun(words[0]))
                    throw LineError{"the command \"" + (words.empty() ? cmd : words[0]) +
                                    "\" is not one a recording holds (load, seed, set, call, show, hide, "
                                    "move, rotate, timescale)"};
                step.what = RecordedCommand{std::move(cmd)};
            } else if (kind == "hash") {
                if (!step.at.late)
                    throw LineError{"a hash is taken at the end of a frame: write the frame as " +
                                    std::to_string(step.at.frame) + "+"};
                // The hash is read after the test above, so a misplaced record is reported as such
                // even when its hash is malformed.
                step.what = RecordedHash{hashOf(w.next())};
            } else if (kind == "touch" || kind == "mouse" || kind == "key" || kind == "pad" ||
                       kind == "axis") {
                // The kinds are listed in the condition above because readEvent() would take an
                // unknown one for an axis line.
                step.what = readEvent(kind, w);
            } else {
                throw LineError{"unknown record " + (kind.empty() ? std::string("(none)") : quoted(kind))};
            }
            // One test for every kind of record, which is why the branches above do not look for
            // leftover words themselves.
            if (!w.done()) throw LineError{"text after the record: " + quoted(w.restRaw())};
            out.steps.push_back(std::move(step));
        }
    } catch (const LineError& e) {
        // `n` is still the number of the line being read when the error was thrown. Other
        // exceptions, such as running out of memory, pass through to the caller.
        error = label + ":" + std::to_string(n) + ": " + e.what;
        return false;
    }
    // Every line was whole and valid, but the file stops between two of them, as when a run was
    // broken off after a flush.
    if (part != Part::Ended) {
        error = label + ": ends after line " + std::to_string(n) +
                " without its end line: the recording was cut short";
        return false;
    }
    return true;
}

bool readRecording(const std::filesystem::path& file, Recording& out, std::string& error) {
    std::error_code ec;
    // Asked first so that a folder gets a plain message. With the error code given, a path that
    // cannot be examined does not throw; it counts as no folder and is left to the read below.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": a folder, not a recording";
        return false;
    }
    std::string text;
    // The size limit keeps an oversized file from being taken into memory whole; the message comes
    // from readFileLimited().
    if (readFileLimited(file, kMostRecordingBytes, "a recording", text, error) != ReadResult::Ok)
        return false;
    return parseRecording(text, file.string(), out, error);
}

// ---------------------------------------------------------------- writing as the run goes

bool RecordingWriter::open(const std::filesystem::path& file, const RecordingHeader& header,
                           std::string& error) {
    // Failure to open is the one error reported here. The header waits in the buffer with the
    // first records, so trouble with writing it is reported by finish().
    if (!out_.open(file)) {
        error = "cannot write the recording " + file.string() + " (" + out_.reason() + ")";
        return false;
    }
    buffer_.reserve(kBuffer + 4096);
    buffer_ = recordingHeaderText(header);
    return true;
}

// Called after whole lines have been added, so each write ends at a line's end. No result is
// checked here; finish() asks for it when it closes the file.
void RecordingWriter::flush() {
    out_.write(buffer_);
    buffer_.clear();
}

void RecordingWriter::add(const RecordedStep& step) {
    // Without an open file a step is dropped silently, so a caller may add steps whether or not a
    // recording is running.
    if (!out_.isOpen()) return;
    appendRecordedStep(buffer_, step);
    // Gathers 262144 bytes before writing, so most steps cost no file access. If the program dies,
    // the steps still in the buffer are lost.
    if (buffer_.size() >= kBuffer) flush();
}

bool RecordingWriter::finish(std::int64_t frames, std::uint64_t hash, std::string& error) {
    // Nothing was being recorded, so there is nothing that could have failed.
    if (!out_.isOpen()) return true;
    buffer_ += recordingEndText(frames, hash);
    // The order matters: the end line has to leave the buffer before the file is synced, and both
    // must happen before it is closed.
    flush();
    out_.sync();
    // Closing is where the outcome is learned, so a true result from finish() is the sign that the
    // recording is complete.
    if (!out_.close()) {
        error =
            "the recording " + out_.path().string() + " could not be written in full (" + out_.reason() + ")";
        return false;
    }
    return true;
}

// Gives up the recording and deletes its file; what is in the buffer is not written.
void RecordingWriter::abandon() {
    if (!out_.isOpen()) return;
    // Closed before it is removed, because Windows as a rule does not delete a file that is still
    // open. An error from the removal is ignored, and the file then stays behind without its end
    // line.
    out_.close();
    std::error_code ec;
    std::filesystem::remove(out_.path(), ec);
}

} // namespace hex
