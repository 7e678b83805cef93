#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl_util.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/render_scene.h"
#include "engine/render/shaders.h"
#include "engine/render/window.h"

namespace hex {

namespace {

constexpr int kMaxLights = shaders::kMeshLights;
constexpr int kTableRow = shaders::kMeshTableRow;
constexpr std::size_t kTableWidth = shaders::kMeshTableWidth;
constexpr int kPictureLights = shaders::kPictureLights;
constexpr int kShadowMaps = shaders::kShadowMaps;
constexpr int kShadowSize =
    256; // pixels a side of a shadow map: it covers only the casters, seen from the lamp

// Texture units of the mesh shaders: the meshes' textures, their table, the shadow maps.
constexpr int kUnitTextures = 0, kUnitTable = 1, kUnitShadows = 2;

// A box along the world's axes round a mesh: its centre and half its size.
struct Box {
    Vec3 centre{0}, half{0};
};

// The six planes of a camera's view, from the rows of its view-projection matrix (points inside have
// -w <= x, y, z <= w), normalised so that a sphere tests against them by its radius.
struct ViewVolume {
    Vec4 planes[6];
    explicit ViewVolume(const Mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);
        const Vec4 raw[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (int i = 0; i < 6; ++i) {
            const float len = glm::length(Vec3(raw[i]));
            planes[i] = len > 0 ? raw[i] / len : Vec4(0, 0, 0, 1);
        }
    }
    // Is a sphere (world centre, radius) at least partly inside? Beyond the far plane too, when asked.
    bool holds(const Vec3& centre, float radius, bool beyondFar = false) const {
        for (int i = 0; i < (beyondFar ? 5 : 6); ++i)
            if (glm::dot(Vec3(planes[i]), centre) + planes[i].w < -radius) return false;
        return true;
    }
    // The same for a box along the world's axes (centre, half its size): a long wall or floor slab, whose
    // sphere reaches far beyond it, is tested by its box too.
    bool holds(const Box& box, bool beyondFar = false) const {
        for (int i = 0; i < (beyondFar ? 5 : 6); ++i) {
            const Vec3 n(planes[i]);
            if (glm::dot(n, box.centre) + planes[i].w < -glm::dot(glm::abs(n), box.half)) return false;
        }
        return true;
    }
};

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
    Vec4 rect;
    Vec2 shape; // corner radius, kind
};

struct UiImage {
    std::weak_ptr<const ImageData> source; // tells a new image at a reused address from the old one
    std::uint64_t version = 0;
    GLuint texture = 0;
};

// One camera-facing quad to draw.
struct Sprite {
    Vec3 centre;
    Vec2 size;
    Color color;
    const Texture* texture;
    bool additive;
    float distance;    // from the camera, for back-to-front order
    std::size_t order; // where it came in, so that equal ones keep their order
};

// A mesh in view: its bounding sphere and box (for the lights that reach it) and its distance (for the
// order).
struct InView {
    float distance;
    std::size_t order; // where it came in, so that equal ones keep their order where that matters
    MeshRenderer* renderer;
    Vec3 centre;
    float radius;
    unsigned slot;
    Box box;
};

// A vertex of the mesh buffer: a mesh's own vertex, with the number of its mesh's row in the table.
struct BatchVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    float row;
};

// A text of the interface, laid out once and kept while its command stays the same.
struct TextLayout {
    std::string text;
    float fontSize = 0;
    Rect rect;
    TextAlign align = TextAlign::Center;
    std::vector<GlyphQuad> quads;
    bool matches(const DrawCommand& c) const {
        return c.text == text && c.fontSize == fontSize && c.rect.x == rect.x && c.rect.y == rect.y &&
               c.rect.w == rect.w && c.rect.h == rect.h && c.align == align;
    }
};

// A renderbuffer of a format, made and attached to the bound framebuffer.
GLuint attachRenderbuffer(GLenum attachment, GLenum format, int w, int h) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

// What the meshes of a picture are tested against, light by light: where it is, how far it reaches, its
// cone, and its shadow map (-1: none).
struct LightReach {
    LightType type;
    Vec3 position, forward;
    float range, cosHalf, sinHalf; // of half the spot's cone
    int map;
    LightReach(const Light& l, int shadowMap)
        : type(l.type), position(l.transform().position()), forward(l.transform().forward()), range(l.range),
          map(shadowMap) {
        const float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad;
        cosHalf = std::cos(half);
        sinHalf = std::sin(half);
    }
    // Does it reach a bounding sphere? Within its range, and for a spot light within its cone widened by
    // the angle a that the sphere takes up (sin a = radius / distance): the sphere's centre within
    // half + a of the axis, or anywhere when half + a passes a half turn.
    bool reaches(const Vec3& centre, float radius) const {
        if (type == LightType::Directional) return true;
        const Vec3 v = centre - position;
        const float distance = glm::length(v);
        if (!(distance < range + radius)) return false;
        if (type != LightType::Spot || distance <= radius) return true;
        const float sinA = radius / distance, cosA = std::sqrt(1 - sinA * sinA);
        const float cosWidened = cosHalf * cosA - sinHalf * sinA,
                    sinWidened = sinHalf * cosA + cosHalf * sinA;
        return sinWidened < 0 || glm::dot(v, forward) > cosWidened * distance;
    }
    // Does its range reach a box? (A long slab's sphere is reached by lamps that light none of it.)
    bool reaches(const Box& box) const {
        if (type == LightType::Directional) return true;
        const Vec3 outside = glm::max(glm::abs(position - box.centre) - box.half, Vec3(0));
        return glm::dot(outside, outside) < range * range;
    }
};

// A dynamic vertex array: attributes given as (count of floats) in order.
void makeDynamicArray(GLuint& vao, GLuint& vbo, std::initializer_list<int> floatsPerAttribute) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int stride = 0;
    for (int n : floatsPerAttribute)
        stride += n;
    int offset = 0;
    GLuint index = 0;
    for (int n : floatsPerAttribute) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(GLuint(index), n, GL_FLOAT, GL_FALSE, GLsizei(stride * int(sizeof(float))),
                              reinterpret_cast<void*>(std::size_t(offset) * sizeof(float)));
        offset += n;
        ++index;
    }
    glBindVertexArray(0);
}

template <class V> void streamVertices(GLuint vao, GLuint vbo, const std::vector<V>& vertices) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(V)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
}

void setFog(ShaderProgram& s, const RenderSettings& settings, Vec3 cameraPosition) {
    s.set("uFogOn", settings.fogEnabled ? 1 : 0);
    s.set("uFogColor", Vec3(settings.fogColor.r, settings.fogColor.g, settings.fogColor.b));
    s.set("uFogRange", Vec2(settings.fogStart, settings.fogEnd));
    s.set("uCameraPosition", cameraPosition);
}

// The lights that matter most for a camera, into `out`: directional ones first, then the nearest others
// (equal ones keep the order they were switched on in).
void chooseLights(const std::vector<Light*>& lights, Vec3 cameraPosition, std::vector<Light*>& out,
                  std::vector<float>& keys) {
    out.clear();
    keys.clear();
    for (Light* l : lights) {
        const float key =
            l->type == LightType::Directional
                ? -1.0f
                : std::fmax(0.0f, math::distance(l->transform().position(), cameraPosition) - l->range);
        // An insertion in order: a few dozen lights at most, and no buffer to allocate.
        std::size_t at = out.size();
        while (at > 0 && key < keys[at - 1])
            --at;
        out.insert(out.begin() + std::ptrdiff_t(at), l);
        keys.insert(keys.begin() + std::ptrdiff_t(at), key);
    }
}

// One camera's picture: where it looks from and what it sees.
struct View {
    Camera* camera;
    Mat4 viewProjection;
    Vec3 eye;
};

// Where each kind of mesh lies among a camera's indices: the solid ones (first those that no shadowing
// lamp reaches, then those that one does), then the see-through ones.
struct IndexRanges {
    GLsizei solid = 0, shadowed = 0, seeThrough = 0; // solid counts the shadowed ones too
};

// A lamp that casts the shadow casters' shadows this frame: its shadow map's view, and the matrix that
// takes a world point to the map's 0..1 cube.
struct ShadowLight {
    const Light* light = nullptr;
    Mat4 viewProjection{1};
    Mat4 lookup{1};
    ViewVolume volume{Mat4(1)}; // where the shadow can fall: the view, and everything beyond it
};

// The shadow map's view from a lamp at `from` of everything within the box (lo, hi): a perspective
// view that just holds it. False when the lamp stands in the box or beside it (no view holds it then).
bool shadowView(Vec3 from, Vec3 lo, Vec3 hi, Mat4& viewProjection) {
    const Vec3 centre = (lo + hi) * 0.5f;
    const Vec3 ahead = centre - from;
    if (glm::length(ahead) < 1e-3f) return false;
    const Vec3 up = std::fabs(glm::normalize(ahead).y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAtLH(from, centre, up);
    float widest = 0, nearest = 1e9f, farthest = 0;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const Vec3 v = Vec3(view * Vec4(corner, 1));
        if (v.z < 0.05f) return false;
        widest = std::max({widest, std::fabs(v.x) / v.z, std::fabs(v.y) / v.z});
        nearest = std::min(nearest, v.z);
        farthest = std::max(farthest, v.z);
    }
    if (widest > 4) return false; // wider than about 150 degrees: too coarse to be worth it
    const float fov = 2 * std::atan(widest * 1.02f);
    viewProjection =
        glm::perspectiveLH_NO(fov, 1.0f, std::max(0.02f, nearest * 0.95f), farthest * 1.02f + 0.01f) * view;
    return true;
}

} // namespace

struct Renderer::Frame {
    int screenW = 0, screenH = 0; // the window's picture
    int targetW = 0, targetH = 0; // the 3D picture's
    float scale = 1;              // of the 3D picture to the window's
    bool ownTarget = false;       // the 3D picture is drawn apart (smaller, or to be smoothed)
    bool interface = true;        // drawn (not hidden by a camera over it that covers the screen)
};

struct Renderer::Gpu {
    ShaderProgram meshShader, shadowedMeshShader, depthShader, spriteShader, uiShader, antialiasShader,
        brightnessShader;
    std::unordered_map<const Mesh*, float>
        meshRadius; // of the sphere round its origin that holds every vertex
    std::unordered_map<const Texture*, GLuint> textures;
    std::unordered_map<const ImageData*, UiImage> uiImages;
    std::shared_ptr<Texture> particleTexture;
    GLuint fontTexture = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint fullScreenVao = 0; // for the passes over a finished picture (its triangle needs no vertices)
    // A copy of the picture for the brightness curve, made only while the curve is not flat.
    GLuint gammaTexture = 0;
    int gammaW = 0, gammaH = 0;

    ~Gpu() {
        dropSceneTarget();
        if (gammaTexture) glDeleteTextures(1, &gammaTexture);
        glDeleteVertexArrays(1, &fullScreenVao);
        for (auto& [t, id] : textures)
            glDeleteTextures(1, &id);
        for (auto& [p, img] : uiImages)
            glDeleteTextures(1, &img.texture);
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        if (layers) glDeleteTextures(1, &layers);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteBuffers(1, &batchVbo);
        cameraDraws.drop();
        shadowDraws.drop();
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowMaps);
    }

    float radiusOf(const Mesh& m) {
        auto it = meshRadius.find(&m);
        if (it != meshRadius.end()) return it->second;
        float r = 0;
        for (const Vertex& v : m.vertices)
            r = std::max(r, glm::length(v.position));
        return meshRadius[&m] = r;
    }

    // The box along the world's axes that holds a renderer's mesh where it stands now.
    Box worldBox(const MeshRenderer& mr) {
        const auto& [lo, hi] = boundsOf(*mr.mesh);
        const Mat4& model = mr.transform().localToWorld();
        const glm::mat3 turn(model);
        const Vec3 localCentre = (lo + hi) * 0.5f, localHalf = (hi - lo) * 0.5f;
        Box b;
        b.centre = Vec3(model * Vec4(localCentre, 1));
        for (int c = 0; c < 3; ++c)
            b.half += glm::abs(turn[c]) * localHalf[c];
        return b;
    }

    // The box that holds a mesh's vertices, in its own space.
    std::unordered_map<const Mesh*, std::pair<Vec3, Vec3>> meshBounds;
    const std::pair<Vec3, Vec3>& boundsOf(const Mesh& m) {
        auto it = meshBounds.find(&m);
        if (it != meshBounds.end()) return it->second;
        Vec3 lo(m.vertices.empty() ? 0.0f : 1e30f), hi(m.vertices.empty() ? 0.0f : -1e30f);
        for (const Vertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return meshBounds[&m] = {lo, hi};
    }

    GLuint texture(const Texture& t) {
        auto it = textures.find(&t);
        if (it != textures.end()) return it->second;
        return textures[&t] = uploadTexture(t.image(), true);
    }

    GLuint uiImage(const std::shared_ptr<const ImageData>& image) {
        UiImage& entry = uiImages[image.get()];
        const bool same = !entry.source.expired() && entry.source.lock() == image;
        if (entry.texture && same && entry.version == image->version) return entry.texture;
        if (!entry.texture)
            entry.texture = uploadTexture(*image, false);
        else
            updateTexture(entry.texture, *image, false);
        entry.source = image;
        entry.version = image->version;
        return entry.texture;
    }

    // --- the textures of meshes, as the layers of one array texture (they are all one size), added as
    // meshes first show them. Layer -1: a texture of another size than the first one's, drawn untextured.
    GLuint layers = 0;
    std::vector<const Texture*> layerTextures;
    int layerSize = 0;
    int layerOf(const Texture& t) {
        for (std::size_t i = 0; i < layerTextures.size(); ++i)
            if (layerTextures[i] == &t) return int(i);
        const ImageData& image = t.image();
        if (layerTextures.empty()) layerSize = image.width;
        if (image.width != layerSize || image.height != layerSize) return -1;
        layerTextures.push_back(&t);
        // A new array with one more layer; every layer is uploaded again (this happens a few times, at the
        // start).
        if (layers) glDeleteTextures(1, &layers);
        glGenTextures(1, &layers);
        glBindTexture(GL_TEXTURE_2D_ARRAY, layers);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLsizei n = GLsizei(layerTextures.size());
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, layerSize, layerSize, n, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        for (GLsizei i = 0; i < n; ++i)
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, layerSize, layerSize, 1, GL_RGBA,
                            GL_UNSIGNED_BYTE, layerTextures[std::size_t(i)]->image().rgba.data());
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        return int(layerTextures.size() - 1);
    }

    // --- the mesh buffer: a copy of its mesh's vertices for each mesh renderer it has seen (kept while
    // the renderer comes and goes, so showing and hiding things costs nothing), the indices of each, and
    // the table rows of the frame.
    struct Slot {
        const Mesh* mesh;
        std::size_t firstIndex, indexCount;
    };
    std::vector<Slot> slots;
    std::unordered_map<const MeshRenderer*, unsigned> slotOf;
    std::vector<BatchVertex> batchVertices; // what the vertex buffer holds
    std::vector<unsigned> batchIndices;     // every slot's indices, pointing at its own vertices
    std::size_t uploadedVertices = 0, vertexCapacity = 0;
    GLuint batchVbo = 0;
    std::vector<float> table;
    std::vector<unsigned> frameIndices, shadowedIndices, casterIndices;

    // What a run of mesh draws reads besides the vertices: the table and the indices, in buffers of their
    // own. The cameras have one, the shadow maps another, so that handing over the cameras' table does not
    // wait for the shadow maps to be drawn from theirs.
    struct MeshDraws {
        GLuint vao = 0, indexBuffer = 0, tableTexture = 0;
        std::size_t tableHeight = 0, indexCapacity = 0; // texel rows of the table's texture, indices
        void make(GLuint vertexBuffer) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &indexBuffer);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            const auto attribute = [](GLuint index, int n, std::size_t offset) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                                      reinterpret_cast<void*>(offset));
            };
            attribute(0, 3, offsetof(BatchVertex, position));
            attribute(1, 3, offsetof(BatchVertex, normal));
            attribute(2, 2, offsetof(BatchVertex, uv));
            attribute(3, 1, offsetof(BatchVertex, row));
            glBindVertexArray(0);
            glGenTextures(1, &tableTexture);
        }
        void drop() {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &indexBuffer);
            glDeleteTextures(1, &tableTexture);
        }
        // Hands the rows (those from `first` to before `end`, or all) and the indices over, and binds the
        // vertex array and the table (unit kUnitTable).
        void upload(const std::vector<float>& rows, const std::vector<unsigned>& indices,
                    std::size_t first = 0, std::size_t end = ~std::size_t(0)) {
            glBindVertexArray(vao);
            constexpr std::size_t kRow = kTableRow * 4;
            const std::size_t n = rows.size() / kRow;
            end = std::min(end, n);
            // The table is a float texture (OpenGL ES 3.0 has no texture buffers), kTableWidth texels wide
            // and filled row after row; a mesh's texels may run on into the next row.
            glActiveTexture(GL_TEXTURE0 + kUnitTable);
            glBindTexture(GL_TEXTURE_2D, tableTexture);
            const std::size_t height = (n * kTableRow + kTableWidth - 1) / kTableWidth;
            if (height > tableHeight) {
                tableHeight = std::max(height, tableHeight * 2);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTableWidth, GLsizei(tableHeight), 0, GL_RGBA,
                             GL_FLOAT, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            }
            // The texels from `first`'s to `end`'s: the rest of a first row, whole rows, the start of a last.
            std::size_t at = first * kTableRow;
            const std::size_t stop = std::max(at, end * kTableRow);
            while (at < stop) {
                const std::size_t x = at % kTableWidth, y = at / kTableWidth;
                const std::size_t rowsWhole = x == 0 ? (stop - at) / kTableWidth : 0;
                const std::size_t w = rowsWhole > 0 ? kTableWidth : std::min(stop - at, kTableWidth - x);
                const std::size_t h = rowsWhole > 0 ? rowsWhole : 1;
                glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLsizei(w), GLsizei(h), GL_RGBA,
                                GL_FLOAT, rows.data() + at * 4);
                at += w * h;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            if (indices.size() > indexCapacity) {
                indexCapacity = std::max(indices.size(), indexCapacity * 2);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity * sizeof(unsigned)), nullptr,
                             GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size() * sizeof(unsigned)),
                            indices.data());
            bind();
        }
        // The vertex array and the table (unit kUnitTable), for the draws.
        void bind() const {
            glBindVertexArray(vao);
            glActiveTexture(GL_TEXTURE0 + kUnitTable);
            glBindTexture(GL_TEXTURE_2D, tableTexture);
        }
    };
    MeshDraws cameraDraws, shadowDraws;

    void makeBatch() {
        glGenBuffers(1, &batchVbo);
        cameraDraws.make(batchVbo);
        shadowDraws.make(batchVbo);
    }

    // Forgets every slot when most of them belong to renderers that are gone (their memory is reused).
    void compactSlots(std::size_t liveRenderers) {
        if (slots.size() <= 2 * liveRenderers + 64) return;
        slots.clear();
        slotOf.clear();
        shadowSlotOf.clear();
        batchVertices.clear();
        batchIndices.clear();
        uploadedVertices = 0;
    }

    unsigned slotFor(const MeshRenderer& mr) { return slotIn(slotOf, mr, *mr.mesh); }
    // A shadow caster is drawn into the shadow maps from a slot of its own, with a coarser copy of its mesh
    // where that is one of the rounded primitives or a fine mesh of a model file: its shadow needs no more.
    std::unordered_map<const MeshRenderer*, unsigned> shadowSlotOf;
    // Those of model files (her face, her hands, her robe: thousands of triangles) get a copy with their
    // vertices merged on a grid (coarseForShadows), made once for each mesh.
    std::unordered_map<const Mesh*, std::pair<std::shared_ptr<const Mesh>, Mesh>>
        coarseModels; // the model's mesh kept alive
    unsigned shadowSlotFor(const MeshRenderer& mr) {
        static const std::pair<const Mesh*, std::shared_ptr<Mesh>> coarse[] = {
            {Mesh::primitive("sphere").get(), std::make_shared<Mesh>(makeSphere(10, 6))},
            {Mesh::primitive("cylinder").get(), std::make_shared<Mesh>(makeCylinder(10))},
            {Mesh::primitive("capsule").get(), std::make_shared<Mesh>(makeCapsule(10, 3))}};
        const Mesh* mesh = mr.mesh.get();
        for (const auto& [fine, rough] : coarse)
            if (fine == mesh) mesh = rough.get();
        if (mesh == mr.mesh.get() && mesh->triangleCount() > kCoarseAbove) {
            auto it = coarseModels.find(mesh);
            if (it == coarseModels.end()) {
                const Vec3 scale = glm::abs(mr.transform().lossyScale());
                const float cell = kShadowCell / std::max({scale.x, scale.y, scale.z, 1e-6f});
                it = coarseModels.emplace(mesh, std::pair{mr.mesh, coarseForShadows(*mesh, cell)}).first;
            }
            mesh = &it->second.second;
        }
        return slotIn(shadowSlotOf, mr, *mesh);
    }
    static constexpr std::size_t kCoarseAbove = 200; // triangles
    static constexpr float kShadowCell = 0.02f;      // world units: about two texels of a map that holds her
    // A mesh with its vertices merged on a grid of cells (`cell` in its own units) and the triangles that
    // fold away dropped: the same outline within a cell, which the shadow maps do not resolve.
    static Mesh coarseForShadows(const Mesh& fine, float cell) {
        Vec3 lo(1e30f), hi(-1e30f);
        for (const Vertex& v : fine.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        const Vec3 size = hi - lo;
        cell = std::max(cell, std::max({size.x, size.y, size.z}) / 1e6f); // the cells' numbers fit the key
        Mesh out;
        out.name = fine.name;
        std::unordered_map<std::uint64_t, unsigned> vertexOfCell;
        std::vector<unsigned> merged(fine.vertices.size());
        for (std::size_t i = 0; i < fine.vertices.size(); ++i) {
            const glm::uvec3 at((fine.vertices[i].position - lo) / cell + 0.5f);
            const std::uint64_t key =
                (std::uint64_t(at.x) << 42) | (std::uint64_t(at.y) << 21) | std::uint64_t(at.z);
            const auto [it, fresh] = vertexOfCell.emplace(key, unsigned(out.vertices.size()));
            if (fresh) out.vertices.push_back(fine.vertices[i]);
            merged[i] = it->second;
        }
        for (std::size_t t = 0; t + 2 < fine.indices.size(); t += 3) {
            const unsigned a = merged[fine.indices[t]], b = merged[fine.indices[t + 1]],
                           c = merged[fine.indices[t + 2]];
            if (a != b && b != c && a != c) out.indices.insert(out.indices.end(), {a, b, c});
        }
        return out;
    }
    unsigned slotIn(std::unordered_map<const MeshRenderer*, unsigned>& slotsOf, const MeshRenderer& mr,
                    const Mesh& mesh) {
        if (auto it = slotsOf.find(&mr); it != slotsOf.end() && slots[it->second].mesh == &mesh)
            return it->second;
        // A new one (or a renderer that changed its mesh): its vertices go at the end of the buffer.
        const auto slot = unsigned(slots.size());
        const auto firstVertex = unsigned(batchVertices.size());
        for (const Vertex& v : mesh.vertices)
            batchVertices.push_back({v.position, v.normal, v.uv, float(slot)});
        slots.push_back({&mesh, batchIndices.size(), mesh.indices.size()});
        for (unsigned i : mesh.indices)
            batchIndices.push_back(firstVertex + i);
        slotsOf[&mr] = slot;
        return slot;
    }

    // Hands new vertices to the buffer (all of them again when it has to grow).
    void uploadVertices() {
        if (uploadedVertices == batchVertices.size()) return;
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
        if (batchVertices.size() > vertexCapacity || uploadedVertices > batchVertices.size()) {
            vertexCapacity = std::max(batchVertices.size(), vertexCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity * sizeof(BatchVertex)), nullptr,
                         GL_STATIC_DRAW);
            uploadedVertices = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(uploadedVertices * sizeof(BatchVertex)),
                        GLsizeiptr((batchVertices.size() - uploadedVertices) * sizeof(BatchVertex)),
                        batchVertices.data() + uploadedVertices);
        uploadedVertices = batchVertices.size();
    }

    // --- storage of the frame, kept from frame to frame
    std::vector<MeshRenderer*> renderers;
    std::vector<const Texture*> unready;
    std::vector<Billboard*> billboards;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Light*> sceneLights, allLights;
    std::vector<float> lightKeys;
    std::vector<int> lightSlot;         // the picture's table place of each of allLights (-1: not used yet)
    std::vector<LightReach> lightReach; // of each of allLights
    std::vector<const Light*> pictureLights;
    std::vector<Camera*> cameras, aboveCameras; // the frame's, under and over the interface
    std::vector<InView> solid, seeThrough;
    std::vector<Sprite> sprites;
    std::vector<SpriteVertex> spriteBatch;
    std::vector<UiVertex> uiBatch;
    std::vector<TextLayout> texts; // by the place of the text among the interface's texts
    float lightData[3][kPictureLights * 4] = {};

    // --- shadows: the casters' meshes, and the lamps that cast their shadows this frame (the strongest
    // at the casters first), each with a shadow map: the maps lie side by side in one depth texture, so
    // that they are drawn in one go.
    std::vector<ShadowCaster*> shadowCasters;
    std::vector<MeshRenderer*> casterMeshes;
    ShadowLight shadowLights[kShadowMaps];
    int shadowCount = 0;
    bool shadowMapsDrawn = false; // this frame
    GLuint shadowFbo = 0, shadowMaps = 0;
    float shadowMatrices[kShadowMaps * 16] = {};
    // What the maps were last drawn from: the casters' meshes and poses, the lamps and their views. While
    // none of it changes (she stands still, the lamp hangs still) the maps still hold and are not drawn.
    struct DrawnShadows {
        std::vector<const Mesh*> meshes;
        std::vector<float> poses; // each caster's slot and the pose of its table row
        const Light* lights[kShadowMaps] = {};
        Mat4 views[kShadowMaps];
        int count = -1;
    } drawnShadows, nextShadows;

    void makeShadowMaps() {
        glGenTextures(1, &shadowMaps);
        glBindTexture(GL_TEXTURE_2D, shadowMaps);
        // 24-bit depth comes as unsigned ints in OpenGL ES 3.0 (WebGL 2 refuses floats for it).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize * kShadowMaps, kShadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMaps, 0);
        const GLenum noColour = GL_NONE;
        glDrawBuffers(1, &noColour); // glDrawBuffer is not in OpenGL ES 3.0
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The meshes of an object and of everything under it that are drawn now.
    void collectCasters(const SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (MeshRenderer* mr = o.get<MeshRenderer>(); mr && mr->mesh && mr->isActiveAndEnabled())
            casterMeshes.push_back(mr);
        for (const auto& child : o.children())
            collectCasters(*child);
    }

    // The lamps that cast the casters' shadows this frame: those with shadows on whose range reaches the
    // box round the casters, the strongest there first, each with a view from the lamp that holds the box.
    void chooseShadows(bool on) {
        shadowCount = 0;
        shadowMapsDrawn = false;
        casterMeshes.clear();
        if (!on) return;
        for (ShadowCaster* c : shadowCasters)
            collectCasters(c->object());
        if (casterMeshes.empty()) return;
        Vec3 lo(1e30f), hi(-1e30f);
        for (MeshRenderer* mr : casterMeshes) {
            const auto& [meshLo, meshHi] = boundsOf(*mr->mesh);
            const Mat4& model = mr->transform().localToWorld();
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner{i & 1 ? meshHi.x : meshLo.x, i & 2 ? meshHi.y : meshLo.y,
                                  i & 4 ? meshHi.z : meshLo.z};
                const Vec3 w = Vec3(model * Vec4(corner, 1));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        }
        const Vec3 centre = (lo + hi) * 0.5f;
        const float reach = glm::length(hi - centre);
        // The strongest few at the casters, in order (an insertion into a short list: no allocation).
        constexpr int kCandidates = 8;
        const Light* best[kCandidates];
        float strength[kCandidates];
        int n = 0;
        for (const Light* l : sceneLights) {
            if (!l->shadows || l->type == LightType::Directional) continue;
            const float d = math::distance(l->transform().position(), centre);
            if (d >= l->range + reach) continue;
            const float s = l->intensity / (1 + d * d);
            int at = std::min(n, kCandidates);
            while (at > 0 && s > strength[at - 1])
                --at;
            if (at == kCandidates) continue;
            for (int k = std::min(n, kCandidates - 1); k > at; --k) {
                best[k] = best[k - 1];
                strength[k] = strength[k - 1];
            }
            best[at] = l;
            strength[at] = s;
            n = std::min(n + 1, kCandidates);
        }
        const Mat4 toUnitCube = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
        for (int i = 0; i < n && shadowCount < kShadowMaps; ++i) {
            ShadowLight& s = shadowLights[shadowCount];
            if (!shadowView(best[i]->transform().position(), lo, hi, s.viewProjection)) continue;
            s.light = best[i];
            s.lookup = toUnitCube * s.viewProjection;
            s.volume = ViewVolume(s.viewProjection);
            std::copy(&s.lookup[0][0], &s.lookup[0][0] + 16, shadowMatrices + shadowCount * 16);
            ++shadowCount;
        }
    }
    int shadowMapOf(const Light* l) const {
        for (int i = 0; i < shadowCount; ++i)
            if (shadowLights[i].light == l) return i;
        return -1;
    }

    // --- one camera's meshes: only what it can see; solid ones the nearest first (the depth test then
    // spares hidden pixels), see-through ones from the back to the front after them.
    void cullMeshes(const View& v) {
        const ViewVolume volume(v.viewProjection);
        solid.clear();
        seeThrough.clear();
        for (MeshRenderer* mr : renderers) {
            if (!mr->mesh) continue;
            const Vec3 s = glm::abs(mr->transform().lossyScale());
            const float radius = radiusOf(*mr->mesh) * std::max({s.x, s.y, s.z});
            const Vec3 centre = mr->transform().position();
            if (!volume.holds(centre, radius)) continue;
            const Box box = worldBox(*mr);
            if (!volume.holds(box)) continue;
            const float distance = math::distance(centre, v.eye);
            const unsigned slot = slotFor(*mr);
            if (mr->transparent())
                seeThrough.push_back({distance, seeThrough.size(), mr, centre, radius, slot, box});
            else
                solid.push_back({distance - radius, solid.size(), mr, centre, radius, slot, box});
        }
        // (Equal ones in the order they came, so that of two surfaces in one place the same one shows
        // whatever else is in view.)
        std::sort(solid.begin(), solid.end(), [](const InView& a, const InView& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
        });
        std::sort(seeThrough.begin(), seeThrough.end(), [](const InView& a, const InView& b) {
            return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
        });
    }

    // A mesh's pose in its table row.
    void writePose(float* row, const MeshRenderer& mr) {
        const Mat4& model = mr.transform().localToWorld();
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                row[c * 4 + k] = model[c][k];
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k)
                row[16 + c * 4 + k] = normals[c][k];
            row[16 + c * 4 + 3] = 0;
        }
    }

    // The frame's table rows and indices for one camera: the meshes in view with their look and the
    // lights that reach each (at most kMaxLights: a light's range against the mesh's bounding sphere, the
    // lights nearest the camera first; most things in a house are lit by one or two lamps, which keeps the
    // per-pixel work small on a software renderer).
    IndexRanges fillTable(const View& v) {
        chooseLights(sceneLights, v.eye, allLights, lightKeys);
        lightSlot.assign(allLights.size(), -1);
        lightReach.clear();
        for (const Light* l : allLights)
            lightReach.emplace_back(*l, shadowMapOf(l));
        pictureLights.clear();
        table.resize(slots.size() * kTableRow * 4);
        frameIndices.clear();
        shadowedIndices.clear();
        auto addIndices = [&](std::vector<unsigned>& to, unsigned slot) {
            const Slot& s = slots[slot];
            to.insert(to.end(), batchIndices.begin() + std::ptrdiff_t(s.firstIndex),
                      batchIndices.begin() + std::ptrdiff_t(s.firstIndex + s.indexCount));
        };
        auto addMesh = [&](const InView& m, bool seeThrough) {
            MeshRenderer& mr = *m.renderer;
            float* row = table.data() + std::size_t(m.slot) * kTableRow * 4;
            writePose(row, mr);
            const float put[4][4] = {{mr.color.r, mr.color.g, mr.color.b, mr.color.a},
                                     {mr.emission.r, mr.emission.g, mr.emission.b, mr.unlit ? 1.0f : 0.0f},
                                     {mr.tiling.x, mr.tiling.y, 0, 0},
                                     {0, 0, 0, 0}};
            std::copy(&put[0][0], &put[0][0] + 16, row + 28);
            if (mr.texture) {
                const int layer = layerOf(*mr.texture);
                if (layer >= 0) {
                    row[36 + 2] = 1;
                    row[36 + 3] = float(layer);
                }
            }
            float* lights = row + 40; // count, then eight places in the picture's lights
            std::fill(lights, lights + 12, 0.0f);
            // The first kMaxLights that reach its sphere light it; of these, those whose range misses its
            // box add nothing to it, and are left out of its shader's work.
            int count = 0, taken = 0;
            bool shadowed = false;
            for (std::size_t i = 0; i < allLights.size() && taken < kMaxLights; ++i) {
                const LightReach& reach = lightReach[i];
                if (!reach.reaches(m.centre, m.radius)) continue;
                ++taken;
                if (!reach.reaches(m.box)) continue;
                shadowed = shadowed || (reach.map >= 0 &&
                                        shadowLights[reach.map].volume.holds(m.centre, m.radius, true) &&
                                        shadowLights[reach.map].volume.holds(m.box, true));
                if (lightSlot[i] < 0) {
                    if (pictureLights.size() == std::size_t(kPictureLights))
                        continue; // the picture's table is full
                    lightSlot[i] = int(pictureLights.size());
                    pictureLights.push_back(allLights[i]);
                }
                lights[4 + count++] = float(lightSlot[i]);
            }
            lights[0] = float(count);
            addIndices(shadowed && !seeThrough ? shadowedIndices : frameIndices, m.slot);
        };
        IndexRanges ranges;
        for (const InView& m : solid)
            addMesh(m, false);
        ranges.shadowed = GLsizei(shadowedIndices.size());
        frameIndices.insert(frameIndices.end(), shadowedIndices.begin(), shadowedIndices.end());
        ranges.solid = GLsizei(frameIndices.size());
        for (const InView& m : seeThrough)
            addMesh(m, true);
        ranges.seeThrough = GLsizei(frameIndices.size()) - ranges.solid;
        return ranges;
    }

    // The shadow maps: the casters' depth seen from each shadowing lamp, drawn once a frame, for the first
    // camera that sees a mesh they can darken, before its picture (so that the software renderer draws
    // them apart, in one go).
    void drawShadowMaps() {
        casterIndices.clear();
        DrawnShadows& next = nextShadows;
        next.meshes.clear();
        next.poses.clear();
        unsigned first = ~0u, last = 0;
        for (MeshRenderer* mr : casterMeshes) {
            const unsigned slot = shadowSlotFor(*mr);
            table.resize(slots.size() * kTableRow * 4);
            float* row = table.data() + std::size_t(slot) * kTableRow * 4;
            writePose(row, *mr);
            first = std::min(first, slot);
            last = std::max(last, slot);
            const Slot& s = slots[slot];
            casterIndices.insert(casterIndices.end(), batchIndices.begin() + std::ptrdiff_t(s.firstIndex),
                                 batchIndices.begin() + std::ptrdiff_t(s.firstIndex + s.indexCount));
            next.meshes.push_back(s.mesh);
            next.poses.push_back(float(slot));
            next.poses.insert(next.poses.end(), row, row + 28);
        }
        next.count = shadowCount;
        for (int i = 0; i < shadowCount; ++i) {
            next.lights[i] = shadowLights[i].light;
            next.views[i] = shadowLights[i].viewProjection;
        }
        shadowMapsDrawn = true;
        const DrawnShadows& drawn = drawnShadows;
        if (next.count == drawn.count && next.meshes == drawn.meshes && next.poses == drawn.poses &&
            std::equal(next.lights, next.lights + next.count, drawn.lights) &&
            std::equal(next.views, next.views + next.count, drawn.views))
            return; // the maps already hold this
        std::swap(drawnShadows, nextShadows);
        uploadVertices();
        shadowDraws.upload(table, casterIndices, first, last + 1);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kShadowSize * shadowCount, kShadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f); // the casters' own surfaces do not shadow themselves
        depthShader.use();
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < shadowCount; ++i) {
            glViewport(kShadowSize * i, 0, kShadowSize, kShadowSize);
            glScissor(kShadowSize * i, 0, kShadowSize, kShadowSize);
            depthShader.set("uViewProjection", shadowLights[i].viewProjection);
            glDrawElements(GL_TRIANGLES, GLsizei(casterIndices.size()), GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }

    // Depth first, then colour where the depth is the nearest (each pixel is shaded once), then the
    // see-through meshes blended over them (with the mesh buffer bound).
    void drawMeshes(const View& v, const IndexRanges& ranges, const RenderSettings& settings) {
        glDisable(GL_BLEND);
        if (ranges.solid > 0) {
            depthShader.use();
            depthShader.set("uViewProjection", v.viewProjection);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDrawElements(GL_TRIANGLES, ranges.solid, GL_UNSIGNED_INT, nullptr);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        const auto used = GLsizei(pictureLights.size());
        for (GLsizei i = 0; i < used; ++i) {
            const Light& l = *pictureLights[std::size_t(i)];
            const Vec3 forward = l.transform().forward();
            const Vec3 at = l.transform().position();
            const float code = float(int(l.type) + 4 * (shadowMapOf(&l) + 1));
            const float values[3][4] = {
                {at.x, at.y, at.z, code},
                {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity,
                 l.falloff == LightFalloff::Even ? -l.range : l.range},
                {forward.x, forward.y, forward.z,
                 std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad)}};
            for (int a = 0; a < 3; ++a)
                std::copy(values[a], values[a] + 4, lightData[a] + i * 4);
        }
        auto prepare = [&](ShaderProgram& ms) {
            ms.use();
            ms.set("uViewProjection", v.viewProjection);
            ms.set("uAmbient", Vec3(settings.ambient.r, settings.ambient.g, settings.ambient.b));
            setFog(ms, settings, v.eye);
            if (used > 0) {
                glUniform4fv(ms.location("uLightPosition"), used, lightData[0]);
                glUniform4fv(ms.location("uLightColor"), used, lightData[1]);
                glUniform4fv(ms.location("uLightDirection"), used, lightData[2]);
            }
        };
        const GLsizei plain = ranges.solid - ranges.shadowed;
        if (ranges.shadowed > 0) {
            prepare(shadowedMeshShader);
            glUniformMatrix4fv(shadowedMeshShader.location("uShadowMatrix"), shadowCount, GL_FALSE,
                               shadowMatrices);
            glDrawElements(GL_TRIANGLES, ranges.shadowed, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::size_t(plain) * sizeof(unsigned)));
        }
        prepare(meshShader);
        if (plain > 0) glDrawElements(GL_TRIANGLES, plain, GL_UNSIGNED_INT, nullptr);
        if (ranges.seeThrough > 0) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDrawElements(GL_TRIANGLES, ranges.seeThrough, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::size_t(ranges.solid) * sizeof(unsigned)));
        }
    }

    // Billboards and particles face the camera; blended ones back to front, then glows.
    void drawSprites(const View& v, const RenderSettings& settings) {
        const Texture* particle = particleTexture.get();
        sprites.clear();
        for (Billboard* b : billboards) {
            const Vec3 s = b->transform().lossyScale();
            sprites.push_back({b->transform().position(), b->size * Vec2(s.x, s.y), b->color,
                               b->texture ? b->texture.get() : particle, b->additive,
                               math::distance(b->transform().position(), v.eye), sprites.size()});
        }
        for (ParticleSystem* ps : particleSystems) {
            const ParticleLook& look = particleLook(ps->kind);
            for (const Particle& p : ps->particles()) {
                const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
                const float size = math::lerp(p.size, look.endSize * ps->sizeScale, t);
                const Color c{math::lerp(look.startColor.r, look.endColor.r, t),
                              math::lerp(look.startColor.g, look.endColor.g, t),
                              math::lerp(look.startColor.b, look.endColor.b, t),
                              math::lerp(look.startColor.a, look.endColor.a, t)};
                sprites.push_back({p.position, Vec2(size), c, particle, look.additive,
                                   math::distance(p.position, v.eye), sprites.size()});
            }
        }
        if (sprites.empty()) return;
        std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
            if (a.additive != b.additive) return !a.additive;
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.order < b.order;
        });
        ShaderProgram& ss = spriteShader;
        ss.use();
        ss.set("uViewProjection", v.viewProjection);
        ss.set("uTexture", 0);
        setFog(ss, settings, v.eye);
        glActiveTexture(GL_TEXTURE0);
        const Quat rot = v.camera->transform().rotation();
        const Vec3 right = rot * math::kRight, up = rot * math::kUp;
        std::vector<SpriteVertex>& batch = spriteBatch;
        batch.clear();
        const Texture* batchTexture = nullptr;
        bool batchAdditive = false;
        auto flush = [&] {
            if (batch.empty()) return;
            glBlendFunc(GL_SRC_ALPHA, batchAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            ss.set("uAdditive", batchAdditive ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, texture(*batchTexture));
            streamVertices(spriteVao, spriteVbo, batch);
            batch.clear();
        };
        for (const Sprite& s : sprites) {
            if (s.texture != batchTexture || s.additive != batchAdditive) {
                flush();
                batchTexture = s.texture;
                batchAdditive = s.additive;
            }
            const Vec3 dx = right * (s.size.x / 2), dy = up * (s.size.y / 2);
            const Vec4 c{s.color.r, s.color.g, s.color.b, s.color.a};
            const SpriteVertex a{s.centre - dx - dy, {0, 0}, c}, b{s.centre - dx + dy, {0, 1}, c},
                cc{s.centre + dx + dy, {1, 1}, c}, d{s.centre + dx - dy, {1, 0}, c};
            batch.insert(batch.end(), {a, b, cc, a, cc, d});
        }
        flush();
    }

    // An offscreen picture for the 3D scene when it is drawn at less than the window's size or smoothed:
    // a colour texture (read by the finishing pass) and a depth buffer.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    void ensureSceneTarget(int w, int h) {
        if (sceneFbo && w == sceneW && h == sceneH) return;
        dropSceneTarget();
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glGenTextures(1, &sceneColor);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        sceneDepth = attachRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, w, h);
        sceneW = w;
        sceneH = h;
    }
    void dropSceneTarget() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        if (smoothFbo) glDeleteFramebuffers(1, &smoothFbo);
        if (smoothColor) glDeleteRenderbuffers(1, &smoothColor);
        smoothFbo = smoothColor = 0;
    }
    // The smoothed 3D picture at its own size, when it is smaller than the window: the antialiasing pass
    // runs for its pixels (a quarter of the window's at half size) and the stretch to the window follows.
    GLuint smoothFbo = 0, smoothColor = 0;
    void ensureSmoothTarget() {
        if (smoothFbo) return;
        glGenFramebuffers(1, &smoothFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo);
        smoothColor = attachRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, sceneW, sceneH);
    }
    void forgetGoneImages() {
        for (auto it = uiImages.begin(); it != uiImages.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = uiImages.erase(it);
            } else {
                ++it;
            }
        }
    }

    GLuint font(const FontAtlas& atlas) {
        if (fontTexture) return fontTexture;
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.atlasWidth(), atlas.atlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.coverage().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return fontTexture;
    }
};

Renderer::Renderer(World& world) : world_(world) {
    // The scene's lists exist before the renderer, so particles move before they are drawn each frame.
    RenderScene::of(world);
}

Renderer::~Renderer() {
    detach();
}

bool Renderer::attach(Window& window, std::string& error) {
    detach();
    window.makeCurrent();
    auto gpu = std::make_unique<Gpu>();
    namespace s = shaders;
    if (!gpu->meshShader.build("mesh", s::kMeshVertex, s::kMeshFragment, error) ||
        !gpu->shadowedMeshShader.build("shadowed mesh", s::kMeshVertex, s::kShadowedMeshFragment, error) ||
        !gpu->depthShader.build("depth", s::kMeshVertex, s::kDepthFragment, error) ||
        !gpu->spriteShader.build("sprite", s::kSpriteVertex, s::kSpriteFragment, error) ||
        !gpu->uiShader.build("interface", s::kUiVertex, s::kUiFragment, error) ||
        !gpu->antialiasShader.build("antialias", s::kFullScreenVertex, s::kAntialiasFragment, error) ||
        !gpu->brightnessShader.build("brightness", s::kFullScreenVertex, s::kBrightnessFragment, error))
        return false;
    glGenVertexArrays(1, &gpu->fullScreenVao);
    makeDynamicArray(gpu->spriteVao, gpu->spriteVbo, {3, 2, 4});
    makeDynamicArray(gpu->uiVao, gpu->uiVbo, {2, 2, 4, 4, 2});
    gpu->makeBatch();
    gpu->makeShadowMaps();
    gpu->particleTexture = Texture::byName("particle");
    // Texture units: the meshes' textures, their table and the shadow maps (kUnit...); the interface's
    // pictures on 0 and the font on 1; a finished picture on 0.
    for (ShaderProgram* ms : {&gpu->meshShader, &gpu->shadowedMeshShader}) {
        ms->use();
        ms->set("uTextures", kUnitTextures);
        ms->set("uMeshes", kUnitTable);
    }
    gpu->shadowedMeshShader.set("uShadows", kUnitShadows);
    gpu->depthShader.use();
    gpu->depthShader.set("uMeshes", kUnitTable);
    gpu->uiShader.use();
    gpu->uiShader.set("uTexture", 0);
    gpu->uiShader.set("uFont", 1);
    gpu->antialiasShader.use();
    gpu->antialiasShader.set("uPicture", 0);
    gpu->brightnessShader.use();
    gpu->brightnessShader.set("uPicture", 0);
    glUseProgram(0);
    gpu_ = std::move(gpu);
    window_ = &window;
#ifdef __EMSCRIPTEN__
    // WebGL calls itself "WebKit WebGL"; the driver behind it (SwiftShader draws on the processor) is its
    // unmasked name, which the page gives once the extension is on.
    emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info");
    const char* name = reinterpret_cast<const char*>(glGetString(0x9246 /* UNMASKED_RENDERER_WEBGL */));
    if (!name) name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#else
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#endif
    rendererName_ = name ? name : "";
    return true;
}

void Renderer::detach() {
    if (window_) window_->makeCurrent();
    gpu_.reset();
    window_ = nullptr;
}

void Renderer::frameEnd() {
    if (!window_) return;
    window_->makeCurrent();
    draw();
    if (!pendingShot_.empty()) {
        const std::string error = writeImage(readPixels(), pendingShot_);
        world_.log().write(error.empty() ? "screenshot written: " + pendingShot_.string() : error);
        pendingShot_.clear();
    }
    window_->swapBuffers();
    if (world_.clock().frameCount % 300 == 0) gpu_->forgetGoneImages();
}

ImageData Renderer::capture() {
    if (!window_) return {};
    window_->makeCurrent();
    draw();
    return readPixels();
}

std::string Renderer::screenshot(const std::filesystem::path& file) {
    if (!window_) return "no window to take a screenshot of (headless run)";
    return writeImage(capture(), file);
}

ImageData Renderer::readPixels() const {
    ImageData image;
    image.name = "screenshot";
    image.width = world_.screen().width;
    image.height = world_.screen().height;
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255; // a picture has no holes
    return image;
}

// A frame, pass by pass.
void Renderer::draw() {
    const Frame frame = gatherFrame();
    gpu_->chooseShadows(shadows_);
    beginScene(frame);
    for (Camera* camera : gpu_->cameras)
        drawCamera(*camera, frame);
    finishScene(frame);
    // the player's brightness over the 3D picture only: the interface drawn next keeps its own colours (a
    // brighter house must not wash out the pause panel)
    if (std::fabs(gamma_ - 1.0f) > 1e-3f) applyGamma(frame.screenW, frame.screenH);
    const bool above = !gpu_->aboveCameras.empty();
    if (frame.interface) drawInterface(frame, above ? InterfaceLayer::UnderCameras : InterfaceLayer::Whole);
    if (above) {
        // cameras over the interface that leave some of it in view: straight into the window, in full
        Frame window = frame;
        window.scale = 1;
        window.targetW = frame.screenW;
        window.targetH = frame.screenH;
        window.ownTarget = false;
        for (Camera* camera : gpu_->aboveCameras)
            drawCamera(*camera, window);
    }
    // what of the interface a player must read whatever shows (the captions), over those cameras too
    if (above || !frame.interface) drawInterface(frame, InterfaceLayer::OverCameras);
    if (tools_) tools_();
}

// The frame's lists (what takes part now) and the sizes of its pictures. The 3D scene may be drawn
// smaller and stretched to the window (software rendering), and is drawn apart to be smoothed; the
// interface is always drawn at the window's own size.
Renderer::Frame Renderer::gatherFrame() {
    Gpu& gpu = *gpu_;
    RenderScene& scene = RenderScene::of(world_);
    Frame f;
    f.screenW = world_.screen().width;
    f.screenH = world_.screen().height;
    f.scale = renderScale_ < 0.999f ? renderScale_ : 1.0f;
    f.targetW = std::max(1, int(std::lround(float(f.screenW) * f.scale)));
    f.targetH = std::max(1, int(std::lround(float(f.screenH) * f.scale)));
    f.ownTarget = f.scale < 1.0f || antialiasing_;

    scene.meshRenderers.live(gpu.renderers);
    scene.billboards.live(gpu.billboards);
    scene.particleSystems.live(gpu.particleSystems);
    scene.lights.live(gpu.sceneLights);
    scene.shadowCasters.live(gpu.shadowCasters);
    gpu.compactSlots(gpu.renderers.size());
    // Textures not made yet (the first pictures) are made all at once, side by side.
    gpu.unready.clear();
    for (MeshRenderer* mr : gpu.renderers)
        if (mr->texture && !mr->texture->ready() &&
            std::find(gpu.unready.begin(), gpu.unready.end(), mr->texture.get()) == gpu.unready.end())
            gpu.unready.push_back(mr->texture.get());
    if (!gpu.unready.empty()) Texture::prepare(gpu.unready);
    scene.drawOrder(gpu.cameras);
    // The cameras over the interface go after it, in the same order. From the last of them that covers the
    // whole screen, they are the frame's 3D picture (smoothed, stretched and brightened as any) and the
    // interface and the cameras under them are left out.
    gpu.aboveCameras.clear();
    std::size_t under = 0;
    for (Camera* c : gpu.cameras) {
        if (c->object().get<OverInterface>())
            gpu.aboveCameras.push_back(c);
        else
            gpu.cameras[under++] = c;
    }
    gpu.cameras.resize(under);
    for (std::size_t i = gpu.aboveCameras.size(); i-- > 0;)
        if (gpu.aboveCameras[i]->coversWholeScreen()) {
            gpu.cameras.assign(gpu.aboveCameras.begin() + std::ptrdiff_t(i), gpu.aboveCameras.end());
            gpu.aboveCameras.clear();
            f.interface = false;
            break;
        }
    return f;
}

// The 3D picture's target, made; cleared where no camera draws (the main one clears its own picture).
void Renderer::beginScene(const Frame& frame) {
    Gpu& gpu = *gpu_;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    if (frame.ownTarget) gpu.ensureSceneTarget(frame.targetW, frame.targetH);
    if (!gpu.cameras.empty() && gpu.cameras.front()->coversWholeScreen()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frame.ownTarget ? gpu.sceneFbo : 0);
    glViewport(0, 0, frame.targetW, frame.targetH);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// One camera's picture in its rectangle: its meshes (the shadow maps first when they darken one of
// them and are not drawn yet), then its billboards and particles.
void Renderer::drawCamera(Camera& camera, const Frame& frame) {
    Gpu& gpu = *gpu_;
    const RenderSettings& settings = RenderScene::of(world_).settings;
    const Rect r = camera.pixelRect();
    const GLint x = GLint(std::lround(r.x * frame.scale)), y = GLint(std::lround(r.y * frame.scale));
    const GLsizei w = GLsizei(std::lround(r.w * frame.scale)), h = GLsizei(std::lround(r.h * frame.scale));
    if (w <= 0 || h <= 0) return;
    const View view{&camera, camera.projectionMatrix() * camera.viewMatrix(), camera.transform().position()};

    gpu.cullMeshes(view);
    const IndexRanges ranges = gpu.fillTable(view);
    const bool meshes = !gpu.frameIndices.empty();
    if (meshes) {
        gpu.uploadVertices();
        gpu.cameraDraws.upload(gpu.table, gpu.frameIndices);
        glActiveTexture(GL_TEXTURE0 + kUnitShadows);
        glBindTexture(GL_TEXTURE_2D, gpu.shadowMaps);
        glActiveTexture(GL_TEXTURE0 + kUnitTextures);
        glBindTexture(GL_TEXTURE_2D_ARRAY, gpu.layers);
        if (ranges.shadowed > 0 && !gpu.shadowMapsDrawn) gpu.drawShadowMaps();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame.ownTarget ? gpu.sceneFbo : 0);
    if (meshes) gpu.cameraDraws.bind();
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (meshes) {
        gpu.drawMeshes(view, ranges, settings);
        glBindVertexArray(0);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    gpu.drawSprites(view, settings);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The 3D picture into the window: smoothed by the antialiasing pass at its own size (straight into the
// window when it is the window's size), then stretched to the window when it is smaller; or stretched as
// it is; or (drawn in the window itself) left as it is.
void Renderer::finishScene(const Frame& frame) {
    if (!frame.ownTarget) return;
    Gpu& gpu = *gpu_;
    glDisable(GL_SCISSOR_TEST);
    const bool stretch = frame.targetW != frame.screenW || frame.targetH != frame.screenH;
    auto stretchFrom = [&](GLuint fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frame.targetW, frame.targetH, 0, 0, frame.screenW, frame.screenH,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    if (!antialiasing_) {
        stretchFrom(gpu.sceneFbo);
        return;
    }
    if (stretch) gpu.ensureSmoothTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, stretch ? gpu.smoothFbo : 0);
    glViewport(0, 0, frame.targetW, frame.targetH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.sceneColor);
    ShaderProgram& as = gpu.antialiasShader;
    as.use();
    as.set("uPictureTexel", Vec2(1.0f / float(frame.targetW), 1.0f / float(frame.targetH)));
    glUniform2i(as.location("uPictureLast"), frame.targetW - 1, frame.targetH - 1);
    glBindVertexArray(gpu.fullScreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    if (stretch) stretchFrom(gpu.smoothFbo);
}

// The user interface on top, in screen pixels: runs of commands that need no other picture are one draw.
// Texts are laid out once and kept while their command stays the same (by their place among the list's
// texts, whichever layer is drawn).
void Renderer::drawInterface(const Frame& frame, InterfaceLayer layer) {
    Gpu& gpu = *gpu_;
    const int screenW = frame.screenW, screenH = frame.screenH;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, screenW, screenH);
    const DrawList* list = overlay_ ? overlay_() : nullptr;
    if (list && !list->commands.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ShaderProgram& us = gpu.uiShader;
        us.use();
        us.set("uScreen", Vec2(float(screenW), float(screenH)));
        const FontAtlas* font = FontAtlas::shared();
        if (font) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, gpu.font(*font));
        }
        glActiveTexture(GL_TEXTURE0);
        std::vector<UiVertex>& quads = gpu.uiBatch;
        quads.clear();
        GLuint boundImage = 0;
        auto flush = [&] {
            if (quads.empty()) return;
            streamVertices(gpu.uiVao, gpu.uiVbo, quads);
            quads.clear();
        };
        auto addQuad = [&](const DrawCommand& cmd, float kind, const Rect& r, Vec2 uvMin, Vec2 uvMax,
                           bool flipV) {
            // uvMin / uvMax at the bottom-left / top-right corners, or swapped in v for top-down pixels.
            const float vBottom = flipV ? uvMax.y : uvMin.y, vTop = flipV ? uvMin.y : uvMax.y;
            const Vec4 color{cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
            const Vec4 rect{cmd.rect.x, cmd.rect.y, cmd.rect.w, cmd.rect.h};
            const Vec2 shape{cmd.cornerRadius, kind};
            const UiVertex a{{r.x, r.y}, {uvMin.x, vBottom}, color, rect, shape},
                b{{r.x, r.y + r.h}, {uvMin.x, vTop}, color, rect, shape},
                c{{r.x + r.w, r.y + r.h}, {uvMax.x, vTop}, color, rect, shape},
                d{{r.x + r.w, r.y}, {uvMax.x, vBottom}, color, rect, shape};
            quads.insert(quads.end(), {a, b, c, a, c, d});
        };
        std::size_t texts = 0;
        for (const DrawCommand& cmd : list->commands) {
            const std::size_t textIndex = cmd.kind == DrawCommand::Kind::Text ? texts++ : 0;
            if (layer != InterfaceLayer::Whole && cmd.overCameras != (layer == InterfaceLayer::OverCameras))
                continue;
            if (cmd.kind == DrawCommand::Kind::Text) {
                if (!font || cmd.text.empty()) continue;
                if (gpu.texts.size() <= textIndex) gpu.texts.resize(textIndex + 1);
                TextLayout& layout = gpu.texts[textIndex];
                if (!layout.matches(cmd)) {
                    layout.text.assign(cmd.text);
                    layout.fontSize = cmd.fontSize;
                    layout.rect = cmd.rect;
                    layout.align = cmd.align;
                    layout.quads = font->layout(cmd.text, cmd.fontSize, cmd.rect, cmd.align);
                }
                for (const GlyphQuad& g : layout.quads)
                    addQuad(cmd, 2, g.screen, g.uvMin, g.uvMax, true);
            } else if (cmd.kind == DrawCommand::Kind::Image && cmd.image && cmd.image->width > 0 &&
                       cmd.image->rgba.size() >=
                           std::size_t(cmd.image->width) * std::size_t(cmd.image->height) * 4) {
                const GLuint image = gpu.uiImage(cmd.image);
                if (image != boundImage) {
                    flush();
                    glBindTexture(GL_TEXTURE_2D, image);
                    boundImage = image;
                }
                addQuad(cmd, 1, cmd.rect, {0, 0}, {1, 1}, false);
            } else {
                addQuad(cmd, 0, cmd.rect, {0, 0}, {1, 1}, false);
            }
        }
        flush();
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void Renderer::applyGamma(int w, int h) {
    Gpu& gpu = *gpu_;
    glActiveTexture(GL_TEXTURE0);
    if (!gpu.gammaTexture) glGenTextures(1, &gpu.gammaTexture);
    glBindTexture(GL_TEXTURE_2D, gpu.gammaTexture);
    if (gpu.gammaW != w || gpu.gammaH != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gpu.gammaW = w;
        gpu.gammaH = h;
    }
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    gpu.brightnessShader.use();
    gpu.brightnessShader.set("uInverseGamma", 1.0f / gamma_);
    glBindVertexArray(gpu.fullScreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace hex
