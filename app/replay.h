#pragma once
// Recordings and replays (docs/replays.md): --record FILE keeps what a run started from and everything
// from outside the world that changed it; --replay FILE plays it back headless, frame by frame, and prints
// the state hash every N frames and at the end, checking it against the hashes the recording holds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "engine/core/file_io.h"
#include "engine/input/recording.h"

// The game as recordings name it. Raise the number when a change makes older recordings play differently
// (they are refused then, instead of going another way).
inline constexpr const char* kGameVersion = "hexhouse 1";

// The fingerprint of the scene set under an asset folder: every file of scenes/ and templates/, and
// layers.json, by name and content.
std::uint64_t sceneSetFingerprint(const std::filesystem::path& assetRoot);

// The state hashes of a run: printed as "hash F H" (frame F) and "hash end F H", and with --state-dump the
// text they are the hashes of, each after a line "# hash F H".
class StateHashes {
  public:
    bool openDump(const std::string& file, std::string& error);
    std::uint64_t take(hex::World& world, bool atEnd);
    // Closes the dump; false with `error` when any of it could not be written (a full disk).
    bool closeDump(std::string& error);

  private:
    hex::OutputFile dump_;
};

// A live run's recording (--record) and state hashes (--hash-every, --state-dump). Idle without them.
class RunWatch : public hex::FrameObserver, public hex::InputTap {
  public:
    explicit RunWatch(const Options& o) : o_(o) {}
    ~RunWatch() override;
    bool active() const;
    // Before the first scene loads: the header, from the options and the player's settings.
    bool begin(hex::World& world, const std::filesystem::path& assetRoot, std::string& error);
    // Once it loaded: from here on input, frames and console commands are watched.
    void attach(Session& s);
    // The run is over: the last hash, the end of the file. Returns the exit code (1 when the file failed).
    int finish(int code);
    // The run could not start: no recording is left behind.
    void abandon();

    void frameBegins(double realSeconds) override;
    void frameEnded() override;
    void inputQueued(const hex::InputEvent& event, hex::FramePoint at) override;
    void touchScreenChanged(bool present, hex::FramePoint at) override;

  private:
    const Options& o_;
    hex::World* world_ = nullptr;
    hex::Input* input_ = nullptr;
    hex::Console* console_ = nullptr;
    hex::RecordingWriter writer_;
    StateHashes hashes_;
    double lastDt_ = -1;
    hex::Screen lastScreen_{};
    bool finished_ = false;
};

// --replay FILE: returns the exit code (0 when every hash agreed with the recording's).
int runReplay(const Options& o, const std::string& assetRoot);
