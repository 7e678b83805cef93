/*
 * Gives each physics test its own world, stepped at a fixed frame time of 0.02, and helpers that
 * put boxes and trigger zones into it. Tests build a scene with these, then advance the world or
 * cast rays through physics().
 */
#pragma once
// Small scenes built in code for the physics tests.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace hex::test {

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : world(WorldOptions{HEX_ASSET_DIR, 1, false}) { world.setFixedFrameTime(0.02); }

    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, std::string tag = "Untagged") {
        SceneObject& o = world.createObject(name);
        o.tag = std::move(tag);
        o.transform().setPosition(position);
        auto& c = o.add<BoxCollider>();
        c.size = size;
        c.refresh();
        return o;
    }
    SceneObject& trigger(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& o = box(name, position, size);
        auto* c = o.get<BoxCollider>();
        c->isTrigger = true;
        // box() has already refreshed the collider as a solid one, so it is refreshed again once
        // isTrigger has changed.
        c->refresh();
        return o;
    }
    Physics& physics() { return Physics::of(world); }

    World world;
};

} // namespace hex::test
