#pragma once
// Sound clips: 16-bit PCM mono WAV files under assets/sounds/, shared by name. Scene files name a clip
// ("clip": "door_wood_open") and every field that names it shares the one loaded copy.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hex {

class World;

class AudioClip {
  public:
    static constexpr const char* kAssetKind = "sound clip";

    // The clip `name` of the world's sounds/ folder (sounds/<name>.wav), loaded once per world.
    // On failure returns nullptr and says why in `error`, naming the clip and the file.
    static std::shared_ptr<AudioClip> loadAsset(World& world, const std::string& name, std::string& error);
    // Reads a WAV file (16-bit PCM, mono). On failure returns nullptr and says why in `error`.
    static std::shared_ptr<AudioClip> fromFile(const std::filesystem::path& file, const std::string& name,
                                               std::string& error);
    // A clip made from samples in memory (generated tones, tests).
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate,
                                                  std::vector<std::int16_t> samples);

    // A clip name is a plain file name under sounds/ without ".wav": letters, digits, '_', '-' and '.';
    // no folders, no blanks. Returns "" when `name` is fine, else what is wrong with it.
    static std::string checkName(const std::string& name);

    const std::string& assetName() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Length in seconds.
    double duration() const { return double(samples_.size()) / double(sampleRate_); }

  private:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

} // namespace hex
