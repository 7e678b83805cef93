#pragma once
// Reading and writing the game's own files with every failure said: what the game reads (scenes,
// templates, recordings, scripts, the player's settings) is read whole from a regular file of at most a
// given size, without waiting on a FIFO or reading a device for ever; what it writes (recordings, state
// dumps, pictures, settings) is checked to the last byte, and the player's settings are replaced whole or
// not at all.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hex {

// The most each reader takes, far above any real file (docs/reliability.md): the house's scene is some
// 240 KB, a template file 25 KB, an hour of the monkey's busy play some 15 MB of recording, a settings file
// 50 bytes.
inline constexpr std::size_t kMostSceneBytes = 32u << 20;
inline constexpr std::size_t kMostTemplateBytes = 8u << 20;
inline constexpr std::size_t kMostRecordingBytes = 128u << 20;
inline constexpr std::size_t kMostScriptBytes = 8u << 20;
inline constexpr std::size_t kMostSettingsBytes = 64u << 10;

// "64 KB", "8 MB": a size as the messages give it.
std::string byteSizeText(std::size_t bytes);

// What kind of thing a path names when it is not a regular file ("a folder", "a FIFO", "a device"), or ""
// for a regular file and for a path that does not exist. Symbolic links are followed.
std::string nonRegularKind(const std::filesystem::path& file);

enum class ReadResult { Ok, Missing, Refused };

// Reads a regular file of at most `limit` bytes into `out`. Without blocking: a FIFO, a device or a folder
// is refused at once, named. On a fault, `error` reads "FILE: why" ("FILE: cannot be read (No such file or
// directory)", "FILE: is larger than 32 MB, the most a scene file may be", "FILE: is a FIFO, not a file").
// `what` names the kind of file for the size message ("a scene file").
ReadResult readFileLimited(const std::filesystem::path& file, std::size_t limit, std::string_view what,
                           std::string& out, std::string& error);

// A file written in pieces, every write checked: the first failure is kept (with the system's reason) and
// later writes are skipped. close() says whether every byte reached the file.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file; false with error() set when it cannot be opened.
    bool open(const std::filesystem::path& file);
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return file_; }
    void write(std::string_view bytes);
    // Forces what was written onto the disk (fsync).
    void sync();
    // Closes; true when everything written got there. Afterwards error() holds the first failure.
    bool close();
    bool failed() const { return !error_.empty(); }
    // "cannot write FILE (No space left on device)" or "".
    const std::string& error() const { return error_; }
    // The system's reason alone: "No space left on device".
    const std::string& reason() const { return reason_; }

  private:
    void fail(int err);
    std::filesystem::path file_;
    int fd_ = -1;
    std::string error_, reason_;
};

// Replaces `file` by `bytes`, whole or not at all: written into a file beside the target, flushed, checked,
// synced to the disk and renamed over it. A symbolic link is written through (its target is replaced, the
// link stays); a path that is neither a regular file nor missing (a device, a FIFO, a folder) is refused.
// On any failure the old file stays as it was; returns "" or why ("cannot write F (No space left on
// device)").
std::string replaceFileWhole(const std::filesystem::path& file, std::string_view bytes);

} // namespace hex
