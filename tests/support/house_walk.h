#pragma once
// The house as a player walks it: the "Game" scene with the player switched to the keyboard and mouse by
// the Tab key, then a fixed round walked frame by frame through Input, as a player's keys and mouse
// would drive it: W up the main stair into the upper hall with a step aside (both move axes at once: the
// footsteps sound), the mouse turns him round, W back down the stair, the mouse turns him again. One round
// is kRoundFrames frames at 60 frames per second, and it ends where it began.
//
// Everything else in the house runs as it does in play, so the benchmarks and the allocation test that
// use this measure whatever behaviours the house holds.
#include <string>

#include "engine/core/world.h"

namespace hex::test {

class HouseWalk {
  public:
    static constexpr int kLegFrames = 190; // W held
    static constexpr int kTurnFrames = 30; // the mouse turns him half round
    static constexpr int kRoundFrames = 2 * (kLegFrames + kTurnFrames);
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Where the round begins: the foot of the main stair, looking south up it.
    static constexpr float kStartX = -14.975f, kStartY = -0.07f, kStartZ = -39.3f, kStartYaw = 180;

    explicit HouseWalk(World& world) : world_(world) {}

    // Loads the house (the witch in the easiest difficulty, the intro waited out), switches the player to the
    // keyboard and mouse and stands him at the start; false with the reason when the house cannot be walked.
    bool begin(std::string& error);
    // Queues the input of the next frame of the round (keys and mouse motion) without running it.
    void queueInput();
    // One frame of the round: its input, then the world's frame.
    void frame() {
        queueInput();
        world_.frame(kFrameSeconds);
    }
    // Frames walked since begin().
    long framesWalked() const { return frame_; }

  private:
    World& world_;
    long frame_ = 0;
};

} // namespace hex::test
