#pragma once
// The sound of the house around the player, from the first frame (the music and the voices come later):
// - the room tone of the floor the listener is on (one looping source per floor; the others fade out);
// - creaks near him and knocks farther off (often on another floor), one at a time at random gaps, each
//   from a spot drawn round the listener within the house, on the source `noises` moved there; drawn
//   from a generator of its own seeded by the world's (a seed gives the same house every run, and the
//   game's own draws are untouched);
// - the witch's whispers from her side: the voices' source kept `voiceDistance` across the floor from the
//   listener toward her, at her height (within a storey and a half), so they sound from where she is,
//   above or below too, at full strength;
// - the music lowered while a whisper plays, so the whispers are heard over it.
// Nothing here changes what the game does: it only moves and sets its own sources.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

class HouseAmbience : public hex::Behaviour {
    HEX_CLASS(HouseAmbience)
  public:
    // Room tone: one source per floor, lowest first, and the height of each floor's walking surface.
    std::vector<hex::Ref<hex::AudioSource>> roomTones;
    std::vector<float> floorLevels;
    float toneVolume = 0.1f;
    float toneFadeSeconds = 1.5f;

    // Creaks and knocks.
    hex::Ref<hex::AudioSource> noises;
    std::vector<std::shared_ptr<hex::AudioClip>> creaks;
    std::vector<std::shared_ptr<hex::AudioClip>> knocks;
    float firstNoiseAfter = 2.5f;            // seconds of game time
    float noiseGapMin = 4, noiseGapMax = 10; // between two noises
    float knockChance = 0.35f;               // the share of knocks among them
    float creakNear = 2.5f, creakFar = 6;    // how far from the listener a creak is heard
    float knockNear = 5, knockFar = 10;
    float storey = 2.8f;                       // a knock on another floor is this much above or below
    hex::Vec3 houseMin{-1e4f}, houseMax{1e4f}; // the noises stay within this box

    // Her whispers and the music.
    hex::Ref<hex::AudioSource> voices;
    hex::Ref<hex::SceneObject> witch;
    float voiceDistance = 2;  // across the floor
    float voiceHeight = 1.6f; // her mouth above her feet
    hex::Ref<hex::AudioSource> music;
    float musicUnderVoices = 0.35f; // the music's share of its volume while a whisper plays
    float duckSeconds = 0.6f;

    int floorNow = -1;      // the listener's floor, an index of floorLevels
    double nextNoiseAt = 0; // game time of the next creak or knock

    void Start() override;
    void LateUpdate() override;

  private:
    void followFloor(const hex::Vec3& listener, float dt);
    void carryVoices(const hex::Vec3& listener);
    void duckMusic(float dt);
    void makeNoise(const hex::Vec3& listener);

    hex::Random random_;
    float musicVolume_ = -1;
    double lastTime_ = 0;
};
