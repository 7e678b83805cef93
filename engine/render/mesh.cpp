/*
 * Builds the primitive meshes in code and hands out meshes by name. The builders append vertices
 * and triangles through a few helpers: flat faces, lathed surfaces and discs, each of which notes
 * the vertex count before adding so that its indices stay right in a mesh that already holds other
 * pieces. loadAsset sends names with a '/' to the model file reader and the rest to primitive(),
 * which builds a shape on first use and then shares it.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <map>

#include "engine/core/world.h"
#include "engine/render/model_file.h"

namespace hex {

namespace {

void addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
}

// Two triangles over the four last-added corners a, b, c, d (in order around the face, seen from the front).
void addQuadIndices(Mesh& m, unsigned a, unsigned b, unsigned c, unsigned d) {
    // The quad is split along the diagonal a-c, and both triangles keep the winding of the
    // corners.
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A face given its centre, normal and the two half-size axes (u to the right, v up, seen from the front).
void addFace(Mesh& m, Vec3 centre, Vec3 normal, Vec3 u, Vec3 v) {
    // Taken before the corners are added, so it is the index of the first of them. They go bottom
    // left, top left, top right, bottom right, which is clockwise seen from the front.
    const auto base = unsigned(m.vertices.size());
    addVertex(m, centre - u - v, normal, {0, 0});
    addVertex(m, centre - u + v, normal, {0, 1});
    addVertex(m, centre + u + v, normal, {1, 1});
    addVertex(m, centre + u - v, normal, {1, 0});
    addQuadIndices(m, base, base + 1, base + 2, base + 3);
}

// A surface of revolution about Y: profile points (radius, height) from the bottom up, with their
// normals in the (radius, height) plane. Seam vertices are doubled so textures wrap.
void addLathe(Mesh& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments,
              float vScale) {
    const auto base = unsigned(m.vertices.size());
    const int rows = int(profile.size());
    for (int r = 0; r < rows; ++r) {
        // Runs to segments inclusive: the last vertex lies where the first does but has u = 1
        // instead of 0.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * math::kPi * float(s) / float(segments);
            const float c = math::cos(a), sn = math::sin(a);
            const Vec3 p{profile[r].x * c, profile[r].y, profile[r].x * sn};
            // The tiny offset keeps a zero normal from being divided by its zero length.
            const Vec3 n =
                glm::normalize(Vec3{normals[r].x * c, normals[r].y, normals[r].x * sn} + Vec3(1e-9f));
            // Heights from -vScale/2 to vScale/2 map to v from 0 to 1: with vScale 2, y = -1 gives
            // 0, y = 0 gives 0.5 and y = 1 gives 1.
            addVertex(m, p, n, {float(s) / float(segments), (profile[r].y + vScale * 0.5f) / vScale});
        }
    }
    // Vertices per row, the doubled seam included: 24 segments make rows of 25, so the vertex
    // above number 3 is number 28.
    const unsigned stride = unsigned(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            const unsigned a = base + unsigned(r) * stride + unsigned(s);
            // Seen from outside, going up (b) then around against the angle keeps clockwise winding.
            addQuadIndices(m, a, a + stride, a + stride + 1, a + 1);
        }
}

// A flat disc at height y, facing up (up = true) or down.
void addDisc(Mesh& m, float y, float radius, bool up, int segments) {
    // The centre vertex comes first and the rim follows it, so rim vertex s is centre + 1 + s. The
    // texture coordinates trace a circle that touches the edges of the picture.
    const auto centre = unsigned(m.vertices.size());
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * math::kPi * float(s) / float(segments);
        addVertex(m, {radius * math::cos(a), y, radius * math::sin(a)}, n,
                  {0.5f + 0.5f * math::cos(a), 0.5f + 0.5f * math::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        const unsigned a = centre + 1 + unsigned(s);
        // The rim runs from +X toward +Z, so the two facings need opposite orders to be clockwise
        // from their own front.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a + 1, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
    }
}

} // namespace

Mesh makeBox() {
    Mesh m;
    // Half the edge. Each face brings its own four corners, 24 vertices in all, because a corner
    // shared between faces could not hold three different normals. For each face u and v must be
    // right and up as seen from outside, or its winding turns round.
    const float h = 0.5f;
    addFace(m, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});  // front (toward -Z)
    addFace(m, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});   // back
    addFace(m, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});    // right
    addFace(m, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0}); // left
    addFace(m, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});    // top
    addFace(m, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, -h}); // bottom
    return m;
}

Mesh makePlane(float size, int cells) {
    Mesh m;
    // Needs at least one cell. Texture coordinates grow by 1 per unit of length, whatever the cell
    // count: the default plane of size 10 runs from 0 to 10, with 11 x 11 vertices.
    const float step = size / float(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            addVertex(m, {-size / 2 + step * float(x), 0, -size / 2 + step * float(z)}, {0, 1, 0},
                      {float(x) / float(cells) * size, float(z) / float(cells) * size});
    const unsigned stride = unsigned(cells + 1);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const unsigned a = unsigned(z) * stride + unsigned(x);
            addQuadIndices(m, a, a + stride, a + stride + 1, a + 1);
        }
    return m;
}

Mesh makeQuad() {
    Mesh m;
    addFace(m, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return m;
}

Mesh makeSphere(int segments, int rings) {
    Mesh m;
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        // From -90 to +90 degrees, bottom pole to top. On a circle round the origin the unit
        // direction is the normal, and half of it is the profile point. At the poles the radius is
        // about zero, so one triangle of each quad there has almost no area.
        const float a = -math::kPi / 2 + math::kPi * float(r) / float(rings);
        normals.push_back({math::cos(a), math::sin(a)});
        profile.push_back(normals.back() * 0.5f);
    }
    addLathe(m, profile, normals, segments, 1.0f);
    return m;
}

Mesh makeCylinder(int segments) {
    Mesh m;
    // Two rows with normals pointing straight out make the side. The discs add rim vertices of
    // their own with vertical normals, which keeps the edge sharp in the lighting.
    addLathe(m, {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, segments, 2.0f);
    addDisc(m, 1, 0.5f, true, segments);
    addDisc(m, -1, 0.5f, false, segments);
    return m;
}

Mesh makeCapsule(int segments, int capRings) {
    Mesh m;
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= capRings; ++r) { // bottom half sphere, centred at y = -0.5
        const float a = -math::kPi / 2 + math::kPi / 2 * float(r) / float(capRings);
        normals.push_back({math::cos(a), math::sin(a)});
        profile.push_back(normals.back() * 0.5f + Vec2(0, -0.5f));
    }
    // The equator appears twice, at y = -0.5 and at y = 0.5, both with radius 0.5 and a level
    // normal. The lathe joins these two rows into the straight side, so it needs no points of its
    // own.
    for (int r = 0; r <= capRings; ++r) { // top half sphere, centred at y = 0.5
        const float a = math::kPi / 2 * float(r) / float(capRings);
        normals.push_back({math::cos(a), math::sin(a)});
        profile.push_back(normals.back() * 0.5f + Vec2(0, 0.5f));
    }
    addLathe(m, profile, normals, segments, 2.0f);
    return m;
}

const std::vector<std::string>& Mesh::primitiveNames() {
    // Listed in loadAsset's error message; a shape added to primitive() has to be added here too.
    static const std::vector<std::string> names{"box", "plane", "quad", "sphere", "cylinder", "capsule"};
    return names;
}

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    // Holds the meshes until the program ends. Callers share one object, so changing a returned
    // mesh changes it for all who use that name. Unknown names return before anything is stored.
    static std::map<std::string, std::shared_ptr<Mesh>> built;
    if (auto it = built.find(name); it != built.end()) return it->second;
    Mesh m;
    if (name == "box")
        m = makeBox();
    else if (name == "plane")
        m = makePlane();
    else if (name == "quad")
        m = makeQuad();
    else if (name == "sphere")
        m = makeSphere();
    else if (name == "cylinder")
        m = makeCylinder();
    else if (name == "capsule")
        m = makeCapsule();
    else
        return nullptr;
    m.name = name;
    auto shared = std::make_shared<Mesh>(std::move(m));
    built[name] = shared;
    return shared;
}

std::shared_ptr<Mesh> Mesh::loadAsset(World& world, const std::string& name, std::string& error) {
    // A name with a '/' is settled by the model reader alone, its error included; it does not fall
    // back to the primitives.
    if (isModelMeshName(name)) return loadModelMesh(world.assetRoot(), name, error);
    if (auto m = primitive(name)) return m;
    std::string all;
    for (const auto& n : primitiveNames())
        all += (all.empty() ? "" : ", ") + n;
    error = "no mesh named \"" + name + "\" (meshes: " + all + ", or FILE/MESH from a model file of models/)";
    return nullptr;
}

} // namespace hex
