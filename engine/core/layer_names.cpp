#include "engine/core/layer_names.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"

namespace hex {

using json = nlohmann::json;

LayerNames& LayerNames::instance() {
    static LayerNames names;
    return names;
}

LayerNames::LayerNames()
    : names_{"Default", "TransparentFX", "Ignore Raycast", "IngoreDetect", "Water", "UI"} {}

void LayerNames::load(const std::filesystem::path& file) {
    // A project file of 32 names: what is not a small regular file (a FIFO would hold the start) is none.
    std::string text, why;
    if (readFileLimited(file, 1u << 20, "a layer file", text, why) != ReadResult::Ok) return;
    try {
        json j = json::parse(text);
        std::vector<std::string> names;
        for (const auto& n : j.at("layers"))
            names.push_back(n.get<std::string>());
        if (names.size() > 32) names.resize(32);
        if (names.size() >= 3) names_ = std::move(names);
        // Pairs of layer names whose colliders never touch; unknown names are skipped.
        ignored_.fill(0);
        if (auto pairs = j.find("ignoreCollisions"); pairs != j.end() && pairs->is_array())
            for (const auto& p : *pairs) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) continue;
                const int a = find(p[0].get<std::string>()), b = find(p[1].get<std::string>());
                if (a < 0 || b < 0) continue;
                ignored_[std::size_t(a)] |= 1u << b;
                ignored_[std::size_t(b)] |= 1u << a;
            }
    } catch (const std::exception&) {
        // A broken project file keeps the built-in names.
    }
}

int LayerNames::find(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    return -1;
}

const std::string& LayerNames::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < int(names_.size()) ? names_[layer] : none;
}

} // namespace hex
