/*
 * Blinks a light sprite while turning it toward the player, and makes knocks against certain
 * surfaces audible to the enemy. Start() resolves the references and sets the first switch time,
 * then Update() turns the sprite and checks that time each frame. Collisions take a separate path
 * through clink(), which plays the sound and passes on this object's position.
 */
#include "game/ambience/BlinkingLight.h"

#include <algorithm>
#include <string_view>

#include "game/common/find_by_name.h"
#include "game/witch/Enemy.h"

HEX_DESCRIBE(BlinkingLight) {
    c.field("rotationSpeed", &BlinkingLight::rotationSpeed);
    c.field("blinkInterval", &BlinkingLight::blinkInterval);
    c.field("player", &BlinkingLight::player);
    c.field("nextBlinkTime", &BlinkingLight::nextBlinkTime);
    c.field("isLightVisible", &BlinkingLight::isLightVisible);
    c.field("PngLight", &BlinkingLight::PngLight).required();
    c.field("collisionZlizSound", &BlinkingLight::collisionZlizSound).required();
    c.field("collisionWoodSound", &BlinkingLight::collisionWoodSound).required();
    c.field("audioSource", &BlinkingLight::audioSource);
    c.field("ennemy", &BlinkingLight::ennemy);
}

void BlinkingLight::Start() {
    ennemy = hex::Ref<Enemy>(world().findFirst<Enemy>());
    game::lookUp(world(), player, game::kPlayerName);
    // Overrides any scene value, so the first switch comes a full interval after the start.
    nextBlinkTime = world().time() + blinkInterval;
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
}

void BlinkingLight::Update() {
    turnTowardPlayer();
    const double now = world().time();
    // However far the time has jumped, one switch, and the next one counted from now.
    if (now >= nextBlinkTime) {
        isLightVisible = !isLightVisible;
        if (hex::SceneObject* sprite = need(PngLight)) sprite->setActive(isLightVisible);
        // With an interval of 0.5 and a switch due at 10.0, a frame at 11.7 sets 12.2; adding to
        // the old time would give 10.5 and switch again on the next frame.
        nextBlinkTime = now + blinkInterval;
    }
}

void BlinkingLight::turnTowardPlayer() {
    // The player's object may still be hidden by the intro: looked for until found.
    const hex::SceneObject* p = game::lookUp(world(), player, game::kPlayerName);
    hex::SceneObject* sprite = PngLight.get();
    if (!p || !sprite) return;
    hex::Vec3 d = p->transform().position() - transform().position();
    // Dropping the height keeps the turn about the vertical axis, so the sprite does not tilt
    // toward the player.
    d.y = 0;
    if (d == hex::Vec3(0)) return; // straight above or below: no way to face
    const hex::Quat target = hex::math::lookRotation(d, hex::math::kUp);
    hex::Transform& t = sprite->transform();
    const float remaining = hex::math::angle(t.rotation(), target);
    const float step = rotationSpeed * world().deltaTime();
    // Dividing the step by the remaining angle gives a constant turning speed: 3 of 90 left is a
    // fraction of 1/30, while 3 of 2 left is capped at 1 and lands exactly on the target. The zero
    // case avoids dividing by zero.
    t.setRotation(remaining == 0 ? target
                                 : hex::math::slerp(t.rotation(), target, std::min(1.0f, step / remaining)));
}

void BlinkingLight::OnCollisionEnter(const hex::Contact& contact) {
    if (contact.tag == "Concrete") clink(collisionZlizSound);
    if (contact.tag == "PlancherWood") clink(collisionWoodSound);
}

void BlinkingLight::clink(const std::shared_ptr<hex::AudioClip>& clip) {
    hex::AudioSource* source = need(audioSource);
    // A knock while the source is still playing is dropped whole, so the enemy is not told of it
    // either; a missing clip only silences the sound.
    if (!source || source->isPlaying()) return;
    if (clip) source->PlayOneShot(clip);
    if (Enemy* witch = need(ennemy)) witch->CheckPlaceSound(transform().position());
}
