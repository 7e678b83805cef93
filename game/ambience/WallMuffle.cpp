#include "game/ambience/WallMuffle.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

HEX_DESCRIBE(WallMuffle) {
    c.field("sources", &WallMuffle::sources);
    c.field("shares", &WallMuffle::shares);
    c.field("height", &WallMuffle::height);
    c.field("interval", &WallMuffle::interval);
    c.field("fadeSeconds", &WallMuffle::fadeSeconds);
    c.field("blocked", &WallMuffle::blocked);
    c.field("muffled", &WallMuffle::muffled);
}

void WallMuffle::Start() {
    // What stands between two rooms: walls, floors, doors and furniture (the default layer); not bodies,
    // carried things, zones or the interface.
    walls_ = hex::LayerMask::allBut({"Ignore Raycast", "IngoreDetect", "UI", "Player", "Witch", "Props"});
    lastTime_ = world().clock().unscaledTime;
    nextRayAt_ = lastTime_;
}

void WallMuffle::castRay() {
    const hex::Vec3 from = transform().position() + hex::Vec3(0, height, 0);
    const hex::Vec3 to = world().system<hex::Audio>().listenerPose().position;
    const hex::Vec3 d = to - from;
    const float length = glm::length(d);
    // The last few centimetres are the listener's own head (the player's capsule is passed through anyway).
    blocked = length > 0.3f &&
              hex::Physics::of(world())
                  .raycast(from, d / length, length - 0.2f, walls_, hex::TriggerHits::Ignore, &object())
                  .has_value();
}

void WallMuffle::Update() {
    const double now = world().clock().unscaledTime;
    const float dt = float(now - lastTime_);
    lastTime_ = now;
    if (now >= nextRayAt_) {
        castRay();
        nextRayAt_ = now + interval;
    }
    const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1;
    muffled = std::clamp(muffled + (blocked ? step : -step), 0.0f, 1.0f);
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (hex::AudioSource* s = sources[i].get())
            s->muffle = muffled * (i < shares.size() ? std::clamp(shares[i], 0.0f, 1.0f) : 1.0f);
}
