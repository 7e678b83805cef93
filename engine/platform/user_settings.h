#pragma once
// The player's own settings (a few numbers by name: brightness, volume, ...) kept in a small JSON file in
// the user's configuration folder: `world.system<UserSettings>()`. Without a file (headless runs, tests)
// they live in memory only. A missing file gives the defaults; a bad one (not JSON, wrong types, values
// that are not numbers) gives the defaults for what is bad, with one log line, and is written over at the
// next change. Changes are written at the end of a frame, at most twice a second, and when the world ends,
// each time as a whole new file renamed over the old one (through a symbolic link, to the file it names):
// on a failure (a full disk) the old file stays and one log line says so. A path that names a device, a
// FIFO or a folder is never read nor written.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace hex {

class UserSettings : public Subsystem {
  public:
    explicit UserSettings(World& world) : world_(world) {}
    ~UserSettings() override;

    // Reads the file and writes changes to it from now on; an empty path: memory only.
    void open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

    std::optional<double> number(std::string_view key) const;
    double number(std::string_view key, double fallback) const { return number(key).value_or(fallback); }
    // Every value stored, by name.
    const std::map<std::string, double, std::less<>>& values() const { return values_; }
    // Stores a value (not a number: ignored); written to the file soon.
    void setNumber(std::string_view key, double value);

    // Writes now if anything changed; "" or what went wrong.
    std::string save();

    void frameEnd() override;

    // Where the settings of an app live by the XDG rule: $XDG_CONFIG_HOME/<app>/settings.json when that is an
    // absolute path, else $HOME/.config/<app>/settings.json; empty when neither is known.
    static std::filesystem::path defaultFile(std::string_view app);

  private:
    World& world_;
    std::filesystem::path file_;
    std::map<std::string, double, std::less<>> values_;
    bool dirty_ = false;
    double savedAt_ = -1e9;
    std::string lastError_; // the failure of the last save, logged once
};

} // namespace hex
