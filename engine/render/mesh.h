#pragma once
// Triangle meshes: the primitives built in code that a scene names ("box", "plane", "cylinder", "sphere",
// "capsule", "quad"), and the meshes of model files ("witch.glb/Head": engine/render/model_file.h). Each is
// one unit in size around its origin, like the scene's scale expects: box 1x1x1, plane 10x10 facing up,
// cylinder and capsule 2 high with radius 0.5, sphere radius 0.5, quad 1x1 facing -Z (toward a camera that
// looks along +Z).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hex {

class World;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
  public:
    static constexpr const char* kAssetKind = "mesh";
    // A primitive or a model file's mesh by name, shared by every renderer that uses it; nullptr and an
    // error for unknown names.
    static std::shared_ptr<Mesh> loadAsset(World& world, const std::string& name, std::string& error);
    static std::shared_ptr<Mesh> primitive(const std::string& name);
    static const std::vector<std::string>& primitiveNames();

    const std::string& assetName() const { return name; }
    std::size_t triangleCount() const { return indices.size() / 3; }

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices; // three per triangle; faces are drawn from both sides
};

// Builders of the primitives (segments: around the axis; rings: along it).
Mesh makeBox();
Mesh makePlane(float size = 10, int cells = 10);
Mesh makeQuad();
Mesh makeSphere(int segments = 24, int rings = 16);
Mesh makeCylinder(int segments = 24);
Mesh makeCapsule(int segments = 24, int capRings = 8);

} // namespace hex
