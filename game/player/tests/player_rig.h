#pragma once
// A small room with a player in it, built in code for the controller's tests.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/player/InputBoss.h"
#include "game/player/Player.h"

namespace player_test {

using namespace hex;

// Reads a registered number field, private ones included, as the console does.
inline double number(const Component& c, const std::string& field) {
    return c.classInfo()->field(field)->get(c).asNumber();
}

// Sets a registered field the way a scene file does (references as "@path", clips by name).
inline void set(Component& c, const std::string& field, const Value& v) {
    ResolveContext ctx;
    ctx.world = &c.world();
    ctx.findObject = [&c](std::string_view path) { return c.world().findPath(path); };
    const FieldInfo* f = c.classInfo()->field(field);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_EQ(f->set(c, v, ctx), "") << field;
}

// A floor of 20 x 20 tagged `floorTag`, its top at y = 0.
inline SceneObject& floor(World& w, const std::string& floorTag, Vec3 at = {0, -0.5f, 0},
                          Vec3 size = {20, 1, 20}) {
    auto& f = w.createObject("Floor");
    f.tag = floorTag;
    f.transform().setPosition(at);
    auto& box = f.add<BoxCollider>();
    box.size = size;
    box.refresh();
    return f;
}

// The interface the controller reads: a canvas with the joystick (left), the crouch button (right, low)
// and the look-sensitivity slider.
struct Controls {
    SceneObject* canvas;
    Joystick* joystick;
    Image* crouchImage;
    Slider* slider;
    InputBoss* boss;
};

inline Controls controls(World& w) {
    Controls c{};
    c.canvas = &w.createObject("Canvas");
    c.canvas->add<Canvas>();
    auto& stick = w.createObject("Joystick", c.canvas);
    auto& sr = stick.add<UiRect>();
    sr.anchorMin = {0, 0};
    sr.anchorMax = {0.35f, 0.6f};
    sr.size = {0, 0};
    c.joystick = &stick.add<Joystick>();
    auto& crouch = w.createObject("Crouch", c.canvas);
    auto& cr = crouch.add<UiRect>();
    cr.anchorMin = cr.anchorMax = {0.9f, 0.2f};
    cr.size = {120, 120};
    c.crouchImage = &crouch.add<Image>();
    c.crouchImage->raycastTarget = true;
    auto& sl = w.createObject("Sensitivity", c.canvas);
    auto& slr = sl.add<UiRect>();
    slr.anchorMin = slr.anchorMax = {0.5f, 0.95f};
    slr.size = {300, 40};
    c.slider = &sl.add<Slider>();
    c.slider->maxValue = 30;
    auto& bossObj = w.createObject("InputBoss");
    c.boss = &bossObj.add<InputBoss>();
    c.boss->joystickMobile = Ref<Joystick>(c.joystick);
    return c;
}

struct Rig {
    SceneObject* body;
    SceneObject* holder;
    Player* player;
    CharacterController* mover;
    AudioSource* source;
};

// A player standing at `at`, as the house has him: mover 1.4 tall with its centre at half height, one
// audio source, the camera holder 1.4 above the feet.
inline void player(World& w, const Controls& c, Rig& r, Vec3 at = {0, 0.05f, 0}) {
    r.body = &w.createObject("Player");
    r.body->tag = "Player";
    r.body->transform().setPosition(at);
    r.mover = &r.body->add<CharacterController>();
    r.mover->height = 1.4f;
    r.mover->radius = 0.3f;
    r.mover->center = {0, 0.7f, 0};
    r.mover->syncShape();
    r.source = &r.body->add<AudioSource>();
    r.holder = &w.createObject("CameraHolder", r.body);
    r.holder->transform().setLocalPosition({0, 1.4f, 0});
    r.player = &r.body->add<Player>();
    r.player->CameraHolder = Ref<Transform>(r.holder->transform());
    r.player->imageToChange = Ref<Image>(c.crouchImage);
    r.player->spriteIdle = Sprite::named("stand");
    r.player->spriteCrouch = Sprite::named("crouch");
    set(*r.player, "slider", Value("@Canvas/Sensitivity"));
    set(*r.player, "woodFootstepSounds", Value(ValueList{"footstep_wood_1", "footstep_wood_2"}));
    set(*r.player, "concreteFootstepSounds", Value(ValueList{"footstep_stone_1"}));
    set(*r.player, "CrouchSound", Value("crouch"));
}

} // namespace player_test
