/*
 * Records a run so that it can be repeated, and repeats it while checking that the state goes the
 * same way. On the live side RunWatch opens its outputs in begin, hooks into the world, input and
 * console in attach, writes each event with the frame point it happened at, and closes everything
 * in finish. On the other side runReplay compares the recording's header with this game and its
 * scenes, starts a session from it, and Replayer feeds the steps back at the same points. Both
 * take their hashes through StateHashes, so their printed lines and dumps can be compared
 * directly.
 */
#include "app/replay.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/core/state_hash.h"
#include "engine/input/input.h"
#include "engine/platform/user_settings.h"
#include "qa/invariants.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the scene set

std::uint64_t sceneSetFingerprint(const fs::path& root) {
    // Hashes the names and bytes of the scene files, so that a renamed, added or edited file
    // changes the result. Names are relative to the root: the same set in another folder gives the
    // same number.
    std::vector<fs::path> files;
    std::error_code ec;
    for (const char* folder : {"scenes", "templates"}) {
        // A folder that does not exist adds nothing and is no error.
        if (!fs::is_directory(root / folder, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec));
    }
    if (fs::is_regular_file(root / "layers.json", ec)) files.emplace_back("layers.json");
    // Directory iteration has no fixed order, and the hash depends on order. The generic form uses
    // forward slashes on every platform.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
    // 64-bit FNV-1a: xor a byte in, then multiply by the prime. Recordings store the result, so a
    // change to this scheme makes the older ones unreplayable.
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto feed = [&h](const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
    };
    // Without it a name "ab" with content "c" would feed the same bytes as a name "a" with content
    // "bc".
    auto separate = [&h] { h = (h ^ 0xffu) * 0x100000001b3ull; }; // a separator no text holds
    for (const fs::path& f : files) {
        const std::string name = f.generic_string();
        feed(name.data(), name.size());
        separate();
        // Read in pieces: a file of any size is hashed in the same small buffer.
        std::ifstream in(root / f, std::ios::binary);
        char buffer[65536];
        // The last piece is usually short: read() then fails but gcount() is above 0, so it still
        // counts. A file of 70000 bytes comes as 65536 and then 4464.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            feed(buffer, std::size_t(in.gcount()));
        separate();
    }
    return h;
}

// ---------------------------------------------------------------- hashes

bool StateHashes::openDump(const std::string& file, std::string& error) {
    // No name means no dump was asked for, which is a success; take() then only prints.
    if (file.empty()) return true;
    if (!dump_.open(file)) {
        error = "cannot write the state dump " + file + " (" + dump_.reason() + ")";
        return false;
    }
    return true;
}

// Prints the hash and, with a dump open, adds the text behind it under the same line, so a printed
// hash can be found again in the dump. The last one reads "hash end 600 ..." after 600 frames.
std::uint64_t StateHashes::take(hex::World& world, bool atEnd) {
    std::ostringstream text;
    // The state's text is asked for only when a dump will take it.
    const std::uint64_t h = hex::stateHash(world, dump_.isOpen() ? &text : nullptr);
    const std::string line = std::string("hash ") + (atEnd ? "end " : "") +
                             std::to_string(world.clock().frameCount) + " " + hex::hashText(h);
    std::cout << line << std::endl;
    if (dump_.isOpen()) dump_.write("# " + line + "\n" + text.str());
    return h;
}

// take() does not look at the result of its writes, so a dump that was cut short is reported here.
bool StateHashes::closeDump(std::string& error) {
    if (!dump_.isOpen()) return true;
    if (dump_.close()) return true;
    error =
        "the state dump " + dump_.path().string() + " could not be written in full (" + dump_.reason() + ")";
    return false;
}

// ---------------------------------------------------------------- recording a live run

RunWatch::~RunWatch() {
    // The world holds a plain pointer to this object, so it must be cleared if finish() was never
    // reached. The comparison leaves another observer in place. The world must outlive this
    // object.
    if (world_ && world_->frameObserver() == this) world_->setFrameObserver(nullptr);
}

bool RunWatch::active() const {
    // One test for the whole class: when none of the three outputs is wanted, attach() and
    // finish() do nothing.
    return !o_.record.empty() || o_.hashEvery || !o_.stateDump.empty();
}

bool RunWatch::begin(hex::World& world, const fs::path& assetRoot, std::string& error) {
    world_ = &world;
    // The dump is opened first because it can be wanted without a recording; everything after the
    // next line is for --record alone.
    if (!hashes_.openDump(o_.stateDump, error)) return false;
    if (o_.record.empty()) return true;
    hex::RecordingHeader h;
    h.game = kGameVersion;
    h.scenes = sceneSetFingerprint(assetRoot);
    h.scene = o_.scene;
    // The default seed is written out as well, so the replay gets its seed from the file in either
    // case.
    h.seed = o_.seed ? *o_.seed : hex::WorldOptions{}.seed;
    h.ads = o_.ads;
    // Taken from the world and not from the settings file, so these are the values in force at
    // this moment. runReplay hands them on as presetSettings.
    for (const auto& [key, value] : world.system<hex::UserSettings>().values())
        h.settings.emplace_back(key, value);
    // 0 stands for no regular hashes; the replay uses this number when its own command line gives
    // none.
    h.hashEvery = o_.hashEvery.value_or(0);
    // The size that frameBegins compares with; only later changes become steps.
    lastScreen_ = world.screen();
    return writer_.open(o_.record, h, error);
}

// Needs begin() first, which opens the writer these hooks write to.
void RunWatch::attach(Session& s) {
    if (!active()) return;
    world_ = s.world.get();
    console_ = s.console.get();
    // Set even without a recording, because --hash-every takes its hashes in frameEnded.
    world_->setFrameObserver(this);
    if (o_.record.empty()) return;
    input_ = &world_->system<hex::Input>();
    input_->setTap(this);
    // The callback captures this object, so finish() has to remove it before the object goes away.
    s.console->setCommandObserver([this](const std::string& line) {
        writer_.add({world_->framePoint(), hex::RecordedCommand{line}});
    });
}

// Writes only what changed: a run of steady frames adds no step for each one. The false in the
// point means before the frame's work, and the replay applies such steps before it runs that
// frame.
void RunWatch::frameBegins(double realSeconds) {
    if (!writer_.isOpen()) return;
    const hex::FramePoint now{world_->clock().frameCount, false};
    // Compared exactly, without a tolerance: the smallest difference in frame time could lead the
    // replay to another state.
    if (realSeconds != lastDt_) {
        lastDt_ = realSeconds;
        writer_.add({now, hex::RecordedFrameTime{realSeconds}});
    }
    const hex::Screen& screen = world_->screen();
    if (screen.width != lastScreen_.width || screen.height != lastScreen_.height) {
        lastScreen_ = screen;
        writer_.add({now, hex::RecordedScreen{screen.width, screen.height}});
    }
}

void RunWatch::frameEnded() {
    const std::int64_t frame = world_->clock().frameCount;
    // With N = 60 this hashes frames 60, 120 and so on. The recorded point carries true, after the
    // frame, where Replayer::frameEnded looks for it.
    if (!o_.hashEvery || frame % *o_.hashEvery != 0) return;
    const std::uint64_t h = hashes_.take(*world_, false);
    writer_.add({{frame, true}, hex::RecordedHash{h}});
}

void RunWatch::inputQueued(const hex::InputEvent& event, hex::FramePoint at) {
    writer_.add({at, event});
}

void RunWatch::touchScreenChanged(bool present, hex::FramePoint at) {
    writer_.add({at, hex::RecordedTouchScreen{present}});
}

// Returns the run's own code unless an output failed. A second call, or one before a world was
// set, changes nothing.
int RunWatch::finish(int code) {
    if (!active() || finished_ || !world_) return code;
    finished_ = true;
    // The hooks come off first, so nothing more is added to the recording while the end is
    // written.
    world_->setFrameObserver(nullptr);
    if (input_) input_->setTap(nullptr);
    if (console_) console_->setCommandObserver({});
    // Taken whatever --hash-every says, so a recording has at least its end to compare.
    const std::uint64_t h = hashes_.take(*world_, true);
    // Every output is closed and each failure told: a run whose files were cut short does not end well.
    std::string recordError, dumpError;
    // Both results are stored before they are combined; joining the two calls with && would leave
    // the dump open when the recording fails.
    const bool recorded = writer_.finish(world_->clock().frameCount, h, recordError);
    const bool dumped = hashes_.closeDump(dumpError);
    for (const std::string* e : {&recordError, &dumpError})
        if (!e->empty()) std::cerr << "hexhouse: " << hex::escapeControls(*e) << "\n";
    return recorded && dumped ? code : 1;
}

// Marks the run as finished too, so a later finish() passes its code through and writes no end.
void RunWatch::abandon() {
    finished_ = true;
    writer_.abandon();
}

// ---------------------------------------------------------------- replaying

namespace {

// Observes the frames because steps recorded after a frame's work must be applied at that point
// inside frame(), before run() gets control back.
class Replayer : public hex::FrameObserver {
  public:
    Replayer(const Options& o, const hex::Recording& rec, Session& s)
        : o_(o), rec_(rec), s_(s), w_(*s.world) {}

    bool start(std::string& error) {
        if (!hashes_.openDump(o_.stateDump, error)) return false;
        // The same moment as a recording run's: the input part exists from here on in both.
        input_ = &w_.system<hex::Input>();
        // The command line's number goes before the recording's. It only decides which extra
        // hashes are printed; the recorded ones are compared in either case.
        every_ = o_.hashEvery.value_or(rec_.header.hashEvery);
        if (o_.invariants) invariants_ = std::make_unique<Invariants>(w_);
        return true;
    }

    int run() {
        w_.setFrameObserver(this);
        // Frames count from 1. The order inside matters: the steps before the frame can change dt_
        // and the input, then the frame runs and calls frameEnded, then the invariants are
        // checked.
        for (std::int64_t f = 1; f <= rec_.frames; ++f) {
            apply({f, false});
            w_.frame(dt_);
            // The monkey's checks, at the same point of the frame as in its run.
            if (invariants_ && broken_.empty()) {
                broken_ = invariants_->check();
                if (!broken_.empty())
                    std::cout << "replay: invariant broken after frame " << f << ": "
                              << hex::escapeControls(broken_) << std::endl;
            }
        }
        w_.setFrameObserver(nullptr);
        // Input or commands may have arrived after the last frame, for one that never ran. They
        // belong to the recorded end state, so they go in before its hash is taken.
        apply({rec_.frames + 1, false});
        const std::uint64_t h = hashes_.take(w_, true);
        compare(h, rec_.endHash, "the end");
        if (std::string error; !hashes_.closeDump(error)) {
            std::cerr << "hexhouse: " << hex::escapeControls(error) << "\n";
            return 1;
        }
        // Differences are told before the invariants: once the run has gone another way, its
        // invariants say nothing about the recorded one.
        if (differences_ > 0) {
            std::cerr << "hexhouse: " << label()
                      << ": the replay went another way than the recorded run: " << differences_ << " of "
                      << checks_ << " checks differ, the first at " << hex::escapeControls(first_)
                      << " (made by another build of the game? --state-dump FILE writes what the hashes "
                         "read, to compare "
                         "two runs)\n";
            return 1;
        }
        if (invariants_)
            std::cout << "replay: " << (broken_.empty() ? "no invariant broken; " : "")
                      << invariants_->summary() << "\n";
        // Without --invariants broken_ stays empty, so the result is 0.
        return broken_.empty() ? 0 : 1;
    }

    void frameEnded() override {
        const std::int64_t f = w_.clock().frameCount;
        // At most one hash is taken for a frame. Recorded with N = 60 and replayed with N = 100,
        // frame 60 is compared, frame 100 only printed, and frame 300, which is both, is printed
        // once.
        std::optional<std::uint64_t> h;
        for (; next_ < rec_.steps.size() && rec_.steps[next_].at == hex::FramePoint{f, true}; ++next_) {
            const hex::RecordedStep& step = rec_.steps[next_];
            if (const auto* recorded = std::get_if<hex::RecordedHash>(&step.what)) {
                if (!h) h = hashes_.take(w_, false);
                compare(*h, recorded->hash,
                        "frame " + std::to_string(f) + " (line " + std::to_string(step.line) + ")");
            } else {
                applyStep(step);
            }
        }
        if (!h && every_ > 0 && f % every_ == 0) hashes_.take(w_, false);
    }

  private:
    std::string label() const { return hex::escapeControls(o_.replay); }

    // Counts each difference but describes only the first, since later ones usually follow from
    // it.
    void compare(std::uint64_t got, std::uint64_t recorded, const std::string& where) {
        ++checks_;
        if (got == recorded) return;
        if (differences_++ == 0)
            first_ = where + ": hash " + hex::hashText(got) + ", the recording's " + hex::hashText(recorded);
    }

    // Everything the recording holds for this point of the frames, in its order.
    void apply(hex::FramePoint at) {
        // Stops at the first step of another point and never goes back, so the steps must be
        // sorted by point: one out of place would hold up all those after it.
        for (; next_ < rec_.steps.size() && rec_.steps[next_].at == at; ++next_)
            applyStep(rec_.steps[next_]);
    }

    void applyStep(const hex::RecordedStep& step) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, hex::InputEvent>)
                    input_->push(x);
                else if constexpr (std::is_same_v<T, hex::RecordedFrameTime>)
                    dt_ = x.seconds;
                else if constexpr (std::is_same_v<T, hex::RecordedScreen>) {
                    // Only the size is set, the same two values that frameBegins records.
                    w_.screen().width = x.width;
                    w_.screen().height = x.height;
                } else if constexpr (std::is_same_v<T, hex::RecordedTouchScreen>)
                    input_->setTouchScreenPresent(x.present);
                else if constexpr (std::is_same_v<T, hex::RecordedCommand>) {
                    const hex::CommandResult r = s_.console->execute(x.line);
                    // A command that fails counts as a check that differs; one that succeeds adds
                    // nothing to the checks.
                    if (!r.ok) {
                        ++checks_;
                        if (differences_++ == 0)
                            first_ = "line " + std::to_string(step.line) + ": the command \"" + x.line +
                                     "\" failed in the replay: " + r.error;
                    }
                    if (!r.output.empty()) std::cout << hex::escapeControls(r.output) << "\n";
                } else {
                    // A hash before a frame cannot be read; the reader refuses it.
                }
            },
            step.what);
    }

    const Options& o_;
    const hex::Recording& rec_;
    Session& s_;
    hex::World& w_;
    hex::Input* input_ = nullptr;
    StateHashes hashes_;
    // The first step not applied yet, shared by apply() and frameEnded().
    std::size_t next_ = 0;
    // Used until the recording's first frame time step replaces it.
    double dt_ = 1.0 / 60.0;
    int every_ = 0;
    int checks_ = 0;
    int differences_ = 0;
    std::string first_;
    std::unique_ptr<Invariants> invariants_;
    std::string broken_; // the first invariant broken, with --invariants
};

} // namespace

// Refuses a recording that does not fit before any session is started; each refusal returns 1.
int runReplay(const Options& o, const std::string& assetRoot) {
    hex::Recording rec;
    std::string error;
    const std::string name = hex::escapeControls(o.replay);
    if (!hex::readRecording(o.replay, rec, error)) {
        std::cerr << "hexhouse: " << hex::escapeControls(error) << "\n";
        return 1;
    }
    const hex::RecordingHeader& h = rec.header;
    if (h.game != kGameVersion) {
        std::cerr << "hexhouse: " << name << ": recorded by \"" << hex::escapeControls(h.game)
                  << "\", this is \"" << kGameVersion << "\": it cannot be replayed\n";
        return 1;
    }
    // Compared before playing, since with other scenes the hashes would differ and the message
    // would point at the wrong cause.
    const std::uint64_t scenes = sceneSetFingerprint(assetRoot);
    if (h.scenes != scenes) {
        std::cerr << "hexhouse: " << name << ": recorded with another set of scenes (fingerprint "
                  << hex::hashText(h.scenes) << "; the scenes in " << hex::escapeControls(assetRoot)
                  << " give " << hex::hashText(scenes)
                  << "): it cannot be replayed (made with another asset folder? name it with --assets DIR)\n";
        return 1;
    }
    hex::AdsMode mode;
    // The header's text comes from a file and has not passed the command line's check of --ads.
    if (!hex::parseAdsMode(h.ads, mode)) {
        std::cerr << "hexhouse: " << name << ": the header's advert mode \"" << hex::escapeControls(h.ads)
                  << "\" is none of ok, no-fill, offline, slow\n";
        return 1;
    }
    // Built afresh from the header instead of copied from `o`, so the session takes only the asset
    // folder from this command line. Replayer still reads `o` for the hashes, the dump and the
    // invariants.
    Options run;
    run.headless = true;
    run.assets = o.assets;
    run.scene = h.scene;
    run.seed = h.seed;
    run.ads = h.ads;
    run.presetSettings = h.settings;
    Session s;
    if (!startSession(run, assetRoot, s)) return 1;
    // Declared after the session and the recording, because it keeps references to both and must
    // be destroyed first.
    Replayer r(o, rec, s);
    if (!r.start(error)) {
        std::cerr << "hexhouse: " << hex::escapeControls(error) << "\n";
        return 1;
    }
    return r.run();
}
