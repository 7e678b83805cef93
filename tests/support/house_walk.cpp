#include "tests/support/house_walk.h"

#include "engine/input/input.h"
#include "game/player/Player.h"
#include "game/state/scriptJustPouDEuBool.h"

namespace hex::test {

namespace {

// A step aside on each leg, on the upper floor and at full walking speed on both legs, so the two
// cancel out: frames into the leg where the side key goes down and up.
constexpr int kAsideFrom[2] = {150, 40};
constexpr int kAsideFrames = 15;
// Mouse motion per frame while turning half round: "Mouse X" per pixel times the slider's sensitivity of 10.
constexpr float kTurnPixelsPerFrame =
    180.0f / (Input::kMouseAxisPerPixel * 10) / float(HouseWalk::kTurnFrames);

} // namespace

bool HouseWalk::begin(std::string& error) {
    const auto errors = world_.loadSceneNow("Game");
    if (!errors.empty()) {
        error = errors.front();
        return false;
    }
    world_.advanceFrames(2); // Start calls
    // The witch walks her round and looks for him as in play, but in the easiest difficulty she never
    // chases or catches: a catch is an event, not a steady frame.
    if (auto* flags = world_.findFirst<scriptJustPouDEuBool>()) flags->BabyMode = true;
    // The intro camera shows the house first; the player's object is shown when it hands over.
    Player* player = nullptr;
    for (int i = 0; i < 60 * 20 && !(player = world_.findFirst<Player>()); ++i)
        world_.advanceFrames(1);
    if (!player) {
        error = "the house has no Player (or the intro never showed him)";
        return false;
    }
    // The Tab key switches to the keyboard and mouse, as on a computer (unless an earlier house of this
    // run was switched already: the choice holds for the rest of the run).
    Input& input = world_.system<Input>();
    if (player->ModePcAndMobile != ControllerMode::PC) {
        input.keyDown(Key::Tab);
        world_.advanceFrames(1);
        input.keyUp(Key::Tab);
        world_.advanceFrames(1);
    }
    if (player->ModePcAndMobile != ControllerMode::PC) {
        error = "the Tab key did not switch the player to the keyboard and mouse";
        return false;
    }
    player->transform().setPosition({kStartX, kStartY, kStartZ});
    player->Look = {kStartYaw, 0};
    world_.advanceFrames(2);
    frame_ = 0;
    return true;
}

void HouseWalk::queueInput() {
    Input& input = world_.system<Input>();
    const int inRound = int(frame_ % kRoundFrames);
    const int half = inRound / (kLegFrames + kTurnFrames); // 0 going up, 1 coming down
    const int inHalf = inRound % (kLegFrames + kTurnFrames);
    if (inHalf == 0) input.keyDown(Key::W);
    if (inHalf == kLegFrames) input.keyUp(Key::W);
    if (inHalf == kAsideFrom[half]) input.keyDown(Key::D);
    if (inHalf == kAsideFrom[half] + kAsideFrames) input.keyUp(Key::D);
    if (inHalf >= kLegFrames) input.mouseMoveBy({kTurnPixelsPerFrame, 0});
    ++frame_;
}

} // namespace hex::test
