#include "engine/platform/user_settings.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hex {

namespace fs = std::filesystem;

UserSettings::~UserSettings() {
    if (dirty_) save();
}

void UserSettings::open(const fs::path& file) {
    file_ = file;
    lastError_.clear();
    if (file_.empty()) return;
    if (const std::string kind = nonRegularKind(file_); !kind.empty()) {
        // A device, a FIFO or a folder is neither read nor ever replaced by a file of settings.
        world_.log().write("Settings: " + file_.string() + " is " + kind +
                           ", not a settings file; the defaults are used and nothing is written");
        file_.clear();
        return;
    }
    std::string text, why;
    const ReadResult read = readFileLimited(file_, kMostSettingsBytes, "a settings file", text, why);
    if (read == ReadResult::Missing) return; // a first start: the defaults
    if (read != ReadResult::Ok) {
        world_.log().write("Settings: " + why + "; the defaults are used");
        return;
    }
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        world_.log().write("Settings: " + file_.string() + " is not a settings file; the defaults are used");
        return;
    }
    bool bad = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_number() && std::isfinite(it.value().get<double>()))
            values_[it.key()] = it.value().get<double>();
        else
            bad = true;
    }
    if (bad)
        world_.log().write("Settings: " + file_.string() +
                           " holds values that are not numbers; their defaults are used");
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
    dirty_ = false;
    if (file_.empty()) return {};
    savedAt_ = world_.clock().unscaledTime;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_)
        j[k] = v;
    // Replaced whole or not at all (a full disk, a crash in the middle): the old file stays otherwise.
    const std::string why = replaceFileWhole(file_, j.dump(1) + "\n");
    if (why.empty()) {
        lastError_.clear();
#ifdef __EMSCRIPTEN__
        // In a browser the settings folder is IndexedDB's (the page mounts it): the new file is written
        // through to it now, so that it outlives the page.
        EM_ASM({
            FS.syncfs(
                false, function(err) {
                    if (err) console.warn("Settings: not kept in IndexedDB: " + err);
                });
        });
#endif
        return {};
    }
    const std::string e = "Settings: " + why + "; the file keeps its last settings";
    // One line for a failure, not one for every change that meets it again (a slider dragged on a full disk).
    if (e != lastError_) world_.log().write(e);
    lastError_ = e;
    return e;
}

void UserSettings::frameEnd() {
    // savedAt_ starts far in the past, so a first change is written at the end of its own frame.
    // After a save at 10.0, a change at 10.2 waits for the first frame end at 10.5 or later.
    if (dirty_ && world_.clock().unscaledTime - savedAt_ >= 0.5) save();
}

fs::path UserSettings::defaultFile(std::string_view app) {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / std::string(app) / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / std::string(app) / "settings.json";
    return {};
}

} // namespace hex
