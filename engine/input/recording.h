#pragma once
// The recording of a run: what it started from (the header) and, frame by frame, everything from outside
// the world that changed it (input events, frame times, the screen's size, console commands), with the
// state hashes taken on the way. A small text file, one record to a line; docs/replays.md describes it.
//
//   hexhouse-recording 1
//   game hexhouse 1
//   scenes 5f0c1d2e3a4b5c6d
//   scene Game
//   seed 7
//   ads ok
//   setting volume 0.8
//   hash-every 60
//   begin
//   1 dt 0.016666666666666666
//   1 key down W
//   30+ cmd set Player.Speed 3
//   60+ hash 3f9a0c2e1d4b5a69
//   end 257 0c2e1d4b5a693f9a
//
// Numbers are written so that they read back to the same bits.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/file_io.h"
#include "engine/input/input.h"

namespace hex {

inline constexpr int kRecordingFormat = 1;

struct RecordingHeader {
    std::string game;         // the game and its version, as the application names them
    std::uint64_t scenes = 0; // the fingerprint of the scene set it was made with
    std::string scene;        // the first scene
    std::uint64_t seed = 0;
    std::string ads = "ok";                               // the advert service's mode
    std::vector<std::pair<std::string, double>> settings; // the player's settings at the start
    int hashEvery = 0; // the state was hashed every this many frames (0: only at the end)
};

// One record of the body.
struct RecordedFrameTime {
    double seconds;
}; // frames from this one on last this long
struct RecordedScreen {
    int width, height;
}; // the picture's size from this frame on
struct RecordedTouchScreen {
    bool present;
};
struct RecordedCommand {
    std::string line;
}; // a console command that changed the run
struct RecordedHash {
    std::uint64_t hash;
}; // the state hash at the end of the frame

struct RecordedStep {
    FramePoint at;
    std::variant<InputEvent, RecordedFrameTime, RecordedScreen, RecordedTouchScreen, RecordedCommand,
                 RecordedHash>
        what;
    int line = 0; // where it was read from (0 when made in memory)
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedStep> steps;
    std::int64_t frames = 0;   // frames run
    std::uint64_t endHash = 0; // the state hash after the last frame (and the commands after it)
};

// The text of the header, of one body line (with its newline), of the end line.
std::string recordingHeaderText(const RecordingHeader& h);
void appendRecordedStep(std::string& out, const RecordedStep& s);
std::string recordingEndText(std::int64_t frames, std::uint64_t hash);

// Reads a whole recording. On a fault: false, with a message that names the file and, for a bad line,
// its number ("run.hexrec:12: ..."); a file cut short, one of another format version and records out of
// order are refused too.
bool readRecording(const std::filesystem::path& file, Recording& out, std::string& error);
bool parseRecording(const std::string& text, const std::string& label, Recording& out, std::string& error);

// Writes a recording as the run goes: the header at once, the records into a buffer reserved up front
// (written out when it fills, so a long run does not grow it), the end line last.
class RecordingWriter {
  public:
    bool open(const std::filesystem::path& file, const RecordingHeader& header, std::string& error);
    bool isOpen() const { return out_.isOpen(); }
    void add(const RecordedStep& step);
    bool finish(std::int64_t frames, std::uint64_t hash, std::string& error);
    // Closes and deletes a file that will not be finished (the run could not start).
    void abandon();

  private:
    void flush();
    OutputFile out_;
    std::string buffer_;
};

} // namespace hex
