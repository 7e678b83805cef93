#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace hex {

// A scene file's "settings" section (fog, light, navigation mesh, ...), a JSON object read by the engine's
// parts. Held by pointer, so that the headers that carry it need not bring in the whole JSON library:
// what reads or writes it includes <nlohmann/json.hpp>.
class SceneSettings {
  public:
    SceneSettings();
    SceneSettings(const SceneSettings& other);
    SceneSettings& operator=(const SceneSettings& other);
    ~SceneSettings();
    nlohmann::json& json() { return *json_; }
    const nlohmann::json& json() const { return *json_; }
    operator nlohmann::json&() { return *json_; }
    operator const nlohmann::json&() const { return *json_; }
    nlohmann::json& operator[](const char* key);

  private:
    std::unique_ptr<nlohmann::json> json_;
};

} // namespace hex
