/*
 * Keeps named finite numbers in memory and mirrors them to one JSON file. The path set by open
 * decides where save writes; setNumber marks changes in dirty_, and frameEnd or the destructor
 * flushes them by writing the whole map. savedAt_ spaces out the writes made at frame ends. While
 * file_ is empty, save only clears the flag.
 */
#include "engine/platform/user_settings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace hex {

namespace fs = std::filesystem;

UserSettings::~UserSettings() {
    if (dirty_) save();
}

void UserSettings::open(const fs::path& file) {
    file_ = file;
    if (file_.empty()) return;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return; // a first start: the defaults
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text parses to a discarded value, which is no object either, so
    // the one test below also covers a top-level array or number.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        world_.log().write("Settings: " + file_.string() + " is not a settings file; the defaults are used");
        return;
    }
    bool bad = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_number() && std::isfinite(it.value().get<double>())) values_[it.key()] = it.value().get<double>();
        else bad = true;
    }
    if (bad) world_.log().write("Settings: " + file_.string() + " holds values that are not numbers; their defaults are used");
}

std::optional<double> UserSettings::number(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void UserSettings::setNumber(std::string_view key, double value) {
    if (!std::isfinite(value)) return;
    auto it = values_.find(key);
    // An unchanged value leaves dirty_ alone, so setting the same number every frame causes no
    // writes.
    if (it != values_.end() && it->second == value) return;
    values_[std::string(key)] = value;
    dirty_ = true;
}

std::string UserSettings::save() {
    // Cleared before writing, so a failed write is not repeated every half second; the next change
    // sets it again.
    dirty_ = false;
    if (file_.empty()) return {};
    savedAt_ = world_.clock().unscaledTime;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = v;
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    // Written beside the file and renamed over it, so a crash never leaves half a file.
    fs::path temporary = file_;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << j.dump(1) << "\n";
        if (!out) {
            const std::string e = "Settings: cannot write " + file_.string();
            world_.log().write(e);
            return e;
        }
    }
    fs::rename(temporary, file_, ec);
    if (ec) {
        fs::remove(temporary, ec);
        const std::string e = "Settings: cannot write " + file_.string();
        world_.log().write(e);
        return e;
    }
    return {};
}

void UserSettings::frameEnd() {
    // savedAt_ starts far in the past, so a first change is written at the end of its own frame.
    // After a save at 10.0, a change at 10.2 waits for the first frame end at 10.5 or later.
    if (dirty_ && world_.clock().unscaledTime - savedAt_ >= 0.5) save();
}

fs::path UserSettings::defaultFile(std::string_view app) {
    // A relative XDG_CONFIG_HOME is passed over and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / std::string(app) / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / std::string(app) / "settings.json";
    return {};
}

} // namespace hex
