#pragma once
// Small walkable scenes built in code: an L-shaped corridor, a staircase, rooms joined by doorways, and a
// house of about 300 boxes for the benchmarks.
#include <string>

#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace hex::test {

inline SceneObject& addBox(World& world, SceneObject* parent, const std::string& name, Vec3 center,
                           Vec3 size) {
    SceneObject& o = world.createObject(name, parent);
    o.transform().setPosition(center);
    auto& collider = o.add<BoxCollider>();
    collider.size = size;
    collider.refresh();
    return o;
}

// A box whose top lies at `top`, spanning x0..x1 and z0..z1, `thickness` deep.
inline SceneObject& addSlab(World& world, SceneObject* parent, const std::string& name, float x0, float x1,
                            float z0, float z1, float top, float thickness = 0.2f) {
    return addBox(world, parent, name, Vec3((x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2),
                  Vec3(x1 - x0, thickness, z1 - z0));
}

// A root object marked as walkable static geometry.
inline SceneObject& walkableRoot(World& world, const std::string& name = "Level") {
    SceneObject& root = world.createObject(name);
    root.add<NavigationStatic>();
    return root;
}

// A corridor 1.2 wide along +x from the origin to x = 10, turning along +z up to z = 10, walled in.
// Its walkable strip (walls kept 0.3 away) has its inner corner at (9.1, 0, 0.9).
inline void buildLCorridor(World& world, SceneObject& root) {
    addSlab(world, &root, "Floor A", 0, 10, 0, 1.2f, 0);
    addSlab(world, &root, "Floor B", 8.8f, 10, 1.2f, 10, 0);
    addBox(world, &root, "Wall south", Vec3(5, 1.25f, -0.1f), Vec3(10.4f, 2.5f, 0.2f));
    addBox(world, &root, "Wall inner A", Vec3(4.3f, 1.25f, 1.3f), Vec3(8.6f, 2.5f, 0.2f));
    addBox(world, &root, "Wall east", Vec3(10.1f, 1.25f, 5), Vec3(0.2f, 2.5f, 10.4f));
    addBox(world, &root, "Wall inner B", Vec3(8.7f, 1.25f, 5.6f), Vec3(0.2f, 2.5f, 8.8f));
}

// A floor at height 0 (x 0..4), `steps` steps of the given rise and run, and a landing 4 long at the top;
// all `width` wide (z 0..width), walled in on both sides when asked. Returns the height of the landing;
// it starts at x = 4 + run * steps.
inline float buildStaircase(World& world, SceneObject& root, float rise, int steps, float run = 0.3f,
                            float width = 1.5f, bool walled = false) {
    addSlab(world, &root, "Lower floor", 0, 4, 0, width, 0);
    for (int i = 0; i < steps; ++i) {
        const float x0 = 4 + run * float(i), top = rise * float(i + 1);
        addSlab(world, &root, "Step " + std::to_string(i), x0, x0 + run, 0, width, top, top);
    }
    const float landing = rise * float(steps), start = 4 + run * float(steps);
    addSlab(world, &root, "Landing", start, start + 4, 0, width, landing);
    if (walled) {
        const float length = start + 4, height = landing + 2.5f;
        addBox(world, &root, "Wall left", Vec3(length / 2, height / 2, -0.1f), Vec3(length, height, 0.2f));
        addBox(world, &root, "Wall right", Vec3(length / 2, height / 2, width + 0.1f),
               Vec3(length, height, 0.2f));
    }
    return landing;
}

// Rooms of 5 x 5 in a grid, walls 2.5 high with a doorway (1 wide by default) in the middle of each inner
// wall, and `propsPerRoom` boxes of furniture in each room. 6 x 5 rooms with 5 props: 300 boxes.
inline int buildHouse(World& world, SceneObject& root, int roomsX = 6, int roomsZ = 5, int propsPerRoom = 5,
                      float door = 1) {
    constexpr float room = 5, wall = 0.2f, height = 2.5f;
    int boxes = 0;
    auto box = [&](const std::string& name, Vec3 center, Vec3 size) {
        addBox(world, &root, name, center, size);
        ++boxes;
    };
    for (int x = 0; x < roomsX; ++x)
        for (int z = 0; z < roomsZ; ++z) {
            const std::string id = std::to_string(x) + "," + std::to_string(z);
            const float x0 = float(x) * room, z0 = float(z) * room;
            addSlab(world, &root, "Floor " + id, x0, x0 + room, z0, z0 + room, 0);
            ++boxes;
            // Furniture in the corners and the middle of the room, clear of the doorways.
            const Vec2 spots[] = {{0.8f, 0.6f}, {4.2f, 0.6f}, {0.8f, 4.4f}, {4.2f, 4.4f}, {2.5f, 2.5f}};
            for (int p = 0; p < propsPerRoom; ++p) {
                const Vec2 spot = spots[p % 5];
                box("Prop " + id + "/" + std::to_string(p), Vec3(x0 + spot.x, 0.4f, z0 + spot.y),
                    Vec3(0.8f, 0.8f, 0.6f));
            }
        }
    // Walls across x (constant x) and across z (constant z); inner ones have a doorway in the middle.
    for (int line = 0; line <= roomsX; ++line)
        for (int z = 0; z < roomsZ; ++z) {
            const float x = float(line) * room, z0 = float(z) * room;
            const std::string id = "Wall x" + std::to_string(line) + "," + std::to_string(z);
            if (line == 0 || line == roomsX) {
                box(id, Vec3(x, height / 2, z0 + room / 2), Vec3(wall, height, room));
            } else {
                const float part = (room - door) / 2;
                box(id + " a", Vec3(x, height / 2, z0 + part / 2), Vec3(wall, height, part));
                box(id + " b", Vec3(x, height / 2, z0 + room - part / 2), Vec3(wall, height, part));
            }
        }
    for (int line = 0; line <= roomsZ; ++line)
        for (int x = 0; x < roomsX; ++x) {
            const float z = float(line) * room, x0 = float(x) * room;
            const std::string id = "Wall z" + std::to_string(line) + "," + std::to_string(x);
            if (line == 0 || line == roomsZ) {
                box(id, Vec3(x0 + room / 2, height / 2, z), Vec3(room, height, wall));
            } else {
                const float part = (room - door) / 2;
                box(id + " a", Vec3(x0 + part / 2, height / 2, z), Vec3(part, height, wall));
                box(id + " b", Vec3(x0 + room - part / 2, height / 2, z), Vec3(part, height, wall));
            }
        }
    return boxes;
}

} // namespace hex::test
