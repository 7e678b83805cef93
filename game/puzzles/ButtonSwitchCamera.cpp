/*
 * Cycles one index through three pairs of camera and label, and blanks them all while the player
 * is out of reach. SwitchCameras moves the index on, clears every pair and then shows the chosen
 * one, so the pairs never add up on screen. DisableAllCameras leaves the index alone, which is how
 * the cycle survives a blackout. Update repeats the distance test on each call once the player has
 * been found.
 */
#include "game/puzzles/ButtonSwitchCamera.h"

#include "game/common/find_by_name.h"
#include "game/common/objects.h"
#include "game/puzzles/parts.h"

HEX_DESCRIBE(ButtonSwitchCamera) {
    c.field("camera1", &ButtonSwitchCamera::camera1).required();
    c.field("camera2", &ButtonSwitchCamera::camera2).required();
    c.field("camera3", &ButtonSwitchCamera::camera3).required();
    c.field("testt1", &ButtonSwitchCamera::testt1).required();
    c.field("testt2", &ButtonSwitchCamera::testt2).required();
    c.field("testt3", &ButtonSwitchCamera::testt3).required();
    c.field("currentCameraIndex", &ButtonSwitchCamera::currentCameraIndex);
    c.field("player", &ButtonSwitchCamera::player);
    c.field("audioSource", &ButtonSwitchCamera::audioSource);
    c.field("distannce", &ButtonSwitchCamera::distannce);
    c.field("EffectChange", &ButtonSwitchCamera::EffectChange).required();
    c.op("SwitchCameras", &ButtonSwitchCamera::SwitchCameras);
    c.op("EnableCameraAtIndex", &ButtonSwitchCamera::EnableCameraAtIndex);
    c.op("DisableAllCameras", &ButtonSwitchCamera::DisableAllCameras);
}

namespace {

void setCameraShown(const hex::Behaviour& self, const hex::Ref<hex::Camera>& camera, bool shown,
                    std::string_view field) {
    // The whole object that carries the camera is switched, not just the camera component; a
    // camera that can't be had is skipped.
    if (hex::Camera* c = puzzles::piece(self, camera, field)) c->object().setActive(shown);
}

} // namespace

// The closing DisableAllCameras undoes the enable above it, so the desk starts dark. The index is
// kept: from its default 0, the first use moves to 1 and shows camera2.
void ButtonSwitchCamera::Start() {
    EnableCameraAtIndex(currentCameraIndex);
    game::lookUp(world(), player, game::kPlayerName);
    audioSource = puzzles::own<hex::AudioSource>(*this);
    DisableAllCameras();
}

void ButtonSwitchCamera::Update() {
    const hex::SceneObject* p = game::lookUp(world(), player, game::kPlayerName);
    // Without a player there is no distance to test, so views that are on stay on.
    if (!p) return;
    distannce = hex::math::distance(transform().position(), p->transform().position());
    // Exactly 5 units still counts as within reach. Beyond that the views are cleared again on
    // every update, so a pair switched on from afar lasts only until the next one.
    if (distannce > kReach) DisableAllCameras();
}

void ButtonSwitchCamera::SwitchCameras() {
    // Wraps after the third camera: 0 gives 1, 1 gives 2, and at 2 the test 2 + 1 >= 3 gives 0.
    currentCameraIndex = currentCameraIndex + 1 >= 3 ? 0 : currentCameraIndex + 1;
    puzzles::sound(*this, audioSource, EffectChange, puzzles::SoundRule::Always);
    DisableAllCameras();
    EnableCameraAtIndex(currentCameraIndex);
}

// Shows one pair without hiding the others, so a caller that wants a single view must call
// DisableAllCameras first. An index outside 0 to 2 changes nothing.
void ButtonSwitchCamera::EnableCameraAtIndex(int index) {
    switch (index) {
    case 0:
        setCameraShown(*this, camera1, true, "camera1");
        game::setShown(*this, testt1, true);
        break;
    case 1:
        setCameraShown(*this, camera2, true, "camera2");
        game::setShown(*this, testt2, true);
        break;
    case 2:
        setCameraShown(*this, camera3, true, "camera3");
        game::setShown(*this, testt3, true);
        break;
    default:
        break;
    }
}

void ButtonSwitchCamera::DisableAllCameras() {
    setCameraShown(*this, camera1, false, "camera1");
    setCameraShown(*this, camera2, false, "camera2");
    setCameraShown(*this, camera3, false, "camera3");
    game::setShown(*this, testt1, false);
    game::setShown(*this, testt2, false);
    game::setShown(*this, testt3, false);
}
