#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl_util.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/render_scene.h"
#include "engine/render/window.h"

namespace hex {

namespace {

constexpr int kMaxLights = 8;

// Linear fog by distance from the camera, shared by the scene's shaders.
#define HEX_FOG_GLSL                                                                                        \
    "uniform int uFogOn; uniform vec3 uFogColor; uniform vec2 uFogRange; uniform vec3 uCameraPosition;\n"  \
    "float fogKeep(vec3 world) {\n"                                                                         \
    "  if (uFogOn == 0) return 1.0;\n"                                                                      \
    "  float span = max(uFogRange.y - uFogRange.x, 1e-4);\n"                                                \
    "  return clamp((uFogRange.y - distance(world, uCameraPosition)) / span, 0.0, 1.0);\n"                 \
    "}\n"

// Every mesh of the picture is drawn from one buffer: its vertices carry the number of its row in a
// table (a float texture) that holds its pose and its look for the frame, and the lights reaching it are
// numbers into the picture's table of lights. Positions are computed the same way in the depth pass
// (which draws the same vertex shader with a fragment shader that does nothing) and the colour pass, so
// each pixel is shaded once, by the surface that ends up in front.
#define HEX_MESH_TABLE_ROW 13
#define HEX_MESH_TABLE_WIDTH 1024 // texels a row of the table texture holds
#define HEX_PICTURE_LIGHTS 64
#define HEX_MESH_TEXT(x) #x
#define HEX_MESH_TEXT_OF(x) HEX_MESH_TEXT(x)
const char* kMeshVertex = "#version 330 core\n#define TABLE_ROW " HEX_MESH_TEXT_OF(HEX_MESH_TABLE_ROW)
                          "\n#define TABLE_WIDTH " HEX_MESH_TEXT_OF(HEX_MESH_TABLE_WIDTH) R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aRow;
uniform sampler2D uMeshes;
// The table is a 2D texture TABLE_WIDTH texels wide, filled row after row.
vec4 tableTexel(int i) { return texelFetch(uMeshes, ivec2(i % TABLE_WIDTH, i / TABLE_WIDTH), 0); }
uniform mat4 uViewProjection;
invariant gl_Position;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;   // rgb; w: unlit
flat out vec2 vTexture;    // x: textured; y: layer
flat out int vLightCount;
flat out ivec4 vLightsA;
flat out ivec4 vLightsB;
void main() {
  int row = int(aRow) * TABLE_ROW;
  mat4 model = mat4(tableTexel(row), tableTexel(row + 1), tableTexel(row + 2),
                    tableTexel(row + 3));
  mat3 normalMatrix = mat3(tableTexel(row + 4).xyz, tableTexel(row + 5).xyz,
                           tableTexel(row + 6).xyz);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalMatrix * aNormal;
  vec4 look = tableTexel(row + 9);
  vUv = aUv * look.xy;
  vTexture = look.zw;
  vColor = tableTexel(row + 7);
  vEmission = tableTexel(row + 8);
  vec4 lights = tableTexel(row + 10);
  vLightCount = int(lights.x);
  vLightsA = ivec4(tableTexel(row + 11));
  vLightsB = ivec4(tableTexel(row + 12));
  gl_Position = uViewProjection * world;
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* kMeshFragment = "#version 330 core\n#define PICTURE_LIGHTS " HEX_MESH_TEXT_OF(HEX_PICTURE_LIGHTS) "\n" HEX_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec2 vTexture;
flat in int vLightCount;
flat in ivec4 vLightsA;
flat in ivec4 vLightsB;
uniform sampler2DArray uTextures;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[PICTURE_LIGHTS];  // xyz; w: 0 point, 1 spot, 2 directional
uniform vec4 uLightColor[PICTURE_LIGHTS];     // colour times intensity; w: range
uniform vec4 uLightDirection[PICTURE_LIGHTS]; // xyz: where it shines; w: cosine of half the spot cone
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (vTexture.x != 0.0) base *= texture(uTextures, vec3(vUv, vTexture.y));
  vec3 colour = base.rgb;
  if (vEmission.w == 0.0) {
    vec3 n = normalize(vNormal);
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n; // both sides of thin things are lit
    vec3 light = uAmbient;
    for (int i = 0; i < vLightCount; ++i) {
      int k = i < 4 ? vLightsA[i] : vLightsB[i - 4];
      int type = int(uLightPosition[k].w + 0.5);
      vec3 toLight;
      float strength = 1.0;
      if (type == 2) {
        toLight = -uLightDirection[k].xyz;
      } else {
        vec3 d = uLightPosition[k].xyz - vWorld;
        float dist = length(d);
        toLight = d / max(dist, 1e-4);
        float r = dist / max(uLightColor[k].w, 1e-4);
        strength = clamp(1.0 - r * r, 0.0, 1.0);
        strength *= strength;
        if (type == 1) {
          float edge = uLightDirection[k].w;
          strength *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-toLight, uLightDirection[k].xyz));
        }
      }
      light += uLightColor[k].rgb * max(dot(n, toLight), 0.0) * strength;
    }
    colour *= light;
  }
  colour += vEmission.rgb;
  fragColor = vec4(mix(uFogColor, colour, fogKeep(vWorld)), base.a);
}
)";

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kSpriteFragment = "#version 330 core\n" HEX_FOG_GLSL R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  float keep = fogKeep(vWorld);
  // Added light fades out in fog; blended sprites take the fog colour.
  c.rgb = uAdditive != 0 ? c.rgb * keep : mix(uFogColor, c.rgb, keep);
  fragColor = c;
}
)";

// The interface in as few draws as its pictures allow: each quad carries its command's colour, rect,
// corner radius and kind; text takes its coverage from the font (unit 1), pictures from unit 0.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;
layout(location = 4) in vec2 aShape; // x: corner radius; y: 0 plain rect, 1 image, 2 text
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vRect;
flat out vec2 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vRect = aRect;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vRect; // x, y, width, height in pixels from the bottom left
flat in vec2 vShape;
uniform sampler2D uTexture;
uniform sampler2D uFont;
out vec4 fragColor;
// Coverage of a rounded rectangle at this pixel, from its signed distance (smooth over one pixel).
float roundedCoverage() {
  vec2 halfSize = vRect.zw * 0.5;
  vec2 p = gl_FragCoord.xy - (vRect.xy + halfSize);
  float r = clamp(vShape.x, 0.0, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - halfSize + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  return clamp(0.5 - d, 0.0, 1.0);
}
void main() {
  vec4 c = vColor;
  int mode = int(vShape.y);
  if (mode == 1) c *= texture(uTexture, vUv);
  if (mode == 2) c.a *= texture(uFont, vUv).r;
  else c.a *= roundedCoverage();
  fragColor = c;
}
)";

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
    // Is a sphere (world centre, radius) at least partly inside?
    bool holds(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The brightness curve over the 3D picture: each channel c becomes c^(1/gamma).
const char* kGammaVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)); // one triangle over the screen
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kGammaFragment = R"(#version 330 core
uniform sampler2D uPicture;
uniform float uInverseGamma;
out vec4 fragColor;
void main() {
  vec3 c = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0).rgb;
  fragColor = vec4(pow(c, vec3(uInverseGamma)), 1.0);
}
)";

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
    float distance; // from the camera, for back-to-front order
    std::size_t order; // where it came in, so that equal ones keep their order
};

// A mesh in view: its bounding sphere (for the lights that reach it) and its distance (for the order).
struct InView {
    float distance;
    std::size_t order; // where it came in, so that equal ones keep their order where that matters
    MeshRenderer* renderer;
    Vec3 centre;
    float radius;
    unsigned slot;
};

// A vertex of the mesh buffer: a mesh's own vertex, with the number of its mesh's row in the table.
struct BatchVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    float row;
};

constexpr int kTableRow = HEX_MESH_TABLE_ROW;      // texels (four floats each) per mesh in the table
constexpr int kTableWidth = HEX_MESH_TABLE_WIDTH;  // the table texture's width in texels
constexpr int kPictureLights = HEX_PICTURE_LIGHTS; // lights one picture can use, over all its meshes
#undef HEX_MESH_TEXT_OF
#undef HEX_MESH_TEXT
#undef HEX_MESH_TABLE_ROW
#undef HEX_MESH_TABLE_WIDTH
#undef HEX_PICTURE_LIGHTS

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

} // namespace

struct Renderer::Gpu {
    ShaderProgram meshShader, depthShader, spriteShader, uiShader, gammaShader;
    std::unordered_map<const Mesh*, float> meshRadius; // of the sphere round its origin that holds every vertex
    std::unordered_map<const Texture*, GLuint> textures;
    std::unordered_map<const ImageData*, UiImage> uiImages;
    std::shared_ptr<Texture> particleTexture;
    GLuint fontTexture = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    // A copy of the picture for the brightness curve, made only while the curve is not flat.
    GLuint gammaVao = 0, gammaTexture = 0;
    int gammaW = 0, gammaH = 0;

    ~Gpu() {
        dropSceneTarget();
        if (gammaTexture) glDeleteTextures(1, &gammaTexture);
        glDeleteVertexArrays(1, &gammaVao);
        for (auto& [t, id] : textures) glDeleteTextures(1, &id);
        for (auto& [p, img] : uiImages) glDeleteTextures(1, &img.texture);
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        if (layers) glDeleteTextures(1, &layers);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteVertexArrays(1, &batchVao);
        glDeleteBuffers(1, &batchVbo);
        glDeleteBuffers(1, &batchEbo);
        glDeleteTextures(1, &tableTexture);
    }

    float radiusOf(const Mesh& m) {
        auto it = meshRadius.find(&m);
        if (it != meshRadius.end()) return it->second;
        float r = 0;
        for (const Vertex& v : m.vertices) r = std::max(r, glm::length(v.position));
        return meshRadius[&m] = r;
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
        if (!entry.texture) entry.texture = uploadTexture(*image, false);
        else updateTexture(entry.texture, *image, false);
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
        // A new array with one more layer; every layer is uploaded again (this happens a few times, at the start).
        if (layers) glDeleteTextures(1, &layers);
        glGenTextures(1, &layers);
        glBindTexture(GL_TEXTURE_2D_ARRAY, layers);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLsizei n = GLsizei(layerTextures.size());
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, layerSize, layerSize, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        for (GLsizei i = 0; i < n; ++i)
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, layerSize, layerSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            layerTextures[std::size_t(i)]->image().rgba.data());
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
    GLuint batchVao = 0, batchVbo = 0, batchEbo = 0;
    std::size_t indexCapacity = 0;
    GLuint tableTexture = 0;
    std::size_t tableHeight = 0; // texel rows of the table texture
    std::vector<float> table;
    std::vector<unsigned> frameIndices;

    void makeBatch() {
        glGenVertexArrays(1, &batchVao);
        glGenBuffers(1, &batchVbo);
        glGenBuffers(1, &batchEbo);
        glBindVertexArray(batchVao);
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchEbo);
        const auto attribute = [](GLuint index, int n, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, offsetof(BatchVertex, position));
        attribute(1, 3, offsetof(BatchVertex, normal));
        attribute(2, 2, offsetof(BatchVertex, uv));
        attribute(3, 1, offsetof(BatchVertex, row));
        glBindVertexArray(0);
        glGenTextures(1, &tableTexture);
    }

    // Forgets every slot when most of them belong to renderers that are gone (their memory is reused).
    void compactSlots(std::size_t liveRenderers) {
        if (slots.size() <= 2 * liveRenderers + 64) return;
        slots.clear();
        slotOf.clear();
        batchVertices.clear();
        batchIndices.clear();
        uploadedVertices = 0;
    }

    unsigned slotFor(const MeshRenderer& mr) {
        const Mesh* mesh = mr.mesh.get();
        if (auto it = slotOf.find(&mr); it != slotOf.end() && slots[it->second].mesh == mesh) return it->second;
        // A new one (or a renderer that changed its mesh): its vertices go at the end of the buffer.
        const auto slot = unsigned(slots.size());
        const auto firstVertex = unsigned(batchVertices.size());
        for (const Vertex& v : mesh->vertices) batchVertices.push_back({v.position, v.normal, v.uv, float(slot)});
        slots.push_back({mesh, batchIndices.size(), mesh->indices.size()});
        for (unsigned i : mesh->indices) batchIndices.push_back(firstVertex + i);
        slotOf[&mr] = slot;
        return slot;
    }

    // Hands new vertices to the buffer (all of them again when it has to grow).
    void uploadVertices() {
        if (uploadedVertices == batchVertices.size()) return;
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
        if (batchVertices.size() > vertexCapacity || uploadedVertices > batchVertices.size()) {
            vertexCapacity = std::max(batchVertices.size(), vertexCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity * sizeof(BatchVertex)), nullptr, GL_STATIC_DRAW);
            uploadedVertices = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(uploadedVertices * sizeof(BatchVertex)),
                        GLsizeiptr((batchVertices.size() - uploadedVertices) * sizeof(BatchVertex)),
                        batchVertices.data() + uploadedVertices);
        uploadedVertices = batchVertices.size();
    }

    // Hands the frame's rows and indices over (with the mesh buffer's vertex array bound).
    void uploadFrame() {
        // The table in a float texture (OpenGL ES 3.0 has no texture buffers): whole texel rows, then the
        // rest of the last one.
        const std::size_t texels = slots.size() * kTableRow;
        const std::size_t height = (texels + kTableWidth - 1) / kTableWidth;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tableTexture);
        if (height > tableHeight) {
            tableHeight = std::max(height, tableHeight * 2);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTableWidth, GLsizei(tableHeight), 0, GL_RGBA, GL_FLOAT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        }
        const std::size_t whole = texels / kTableWidth, rest = texels % kTableWidth;
        if (whole > 0) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTableWidth, GLsizei(whole), GL_RGBA, GL_FLOAT, table.data());
        if (rest > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(whole), GLsizei(rest), 1, GL_RGBA, GL_FLOAT,
                            table.data() + whole * kTableWidth * 4);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchEbo);
        if (frameIndices.size() > indexCapacity) {
            indexCapacity = std::max(frameIndices.size(), indexCapacity * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity * sizeof(unsigned)), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(frameIndices.size() * sizeof(unsigned)), frameIndices.data());
    }

    // --- storage of the frame, kept from frame to frame
    std::vector<MeshRenderer*> renderers;
    std::vector<const Texture*> unready;
    std::vector<Billboard*> billboards;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Light*> sceneLights, allLights;
    std::vector<float> lightKeys;
    std::vector<int> lightSlot;        // the picture's table place of each of allLights (-1: not used yet)
    std::vector<const Light*> pictureLights;
    std::vector<Camera*> cameras;
    std::vector<InView> solid, seeThrough;
    std::vector<Sprite> sprites;
    std::vector<SpriteVertex> spriteBatch;
    std::vector<UiVertex> uiBatch;
    std::vector<TextLayout> texts; // by the place of the text among the interface's texts
    float lightData[3][kPictureLights * 4] = {};

    // An offscreen picture for the 3D scene when it is drawn at less than the window's size.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    void ensureSceneTarget(int w, int h) {
        if (sceneFbo && w == sceneW && h == sceneH) return;
        dropSceneTarget();
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        sceneW = w;
        sceneH = h;
    }
    void dropSceneTarget() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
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
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.atlasWidth(), atlas.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.coverage().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return fontTexture;
    }
};

namespace {

// A dynamic vertex array: attributes given as (count of floats) in order.
void makeDynamicArray(GLuint& vao, GLuint& vbo, std::initializer_list<int> floatsPerAttribute) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int stride = 0;
    for (int n : floatsPerAttribute) stride += n;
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
void chooseLights(const std::vector<Light*>& lights, Vec3 cameraPosition, std::vector<Light*>& out, std::vector<float>& keys) {
    out.clear();
    keys.clear();
    for (Light* l : lights) {
        const float key = l->type == LightType::Directional
                              ? -1.0f
                              : std::fmax(0.0f, math::distance(l->transform().position(), cameraPosition) - l->range);
        // An insertion in order: a few dozen lights at most, and no buffer to allocate.
        std::size_t at = out.size();
        while (at > 0 && key < keys[at - 1]) --at;
        out.insert(out.begin() + std::ptrdiff_t(at), l);
        keys.insert(keys.begin() + std::ptrdiff_t(at), key);
    }
}

} // namespace

Renderer::Renderer(World& world) : world_(world) {
    // The scene's lists exist before the renderer, so particles move before they are drawn each frame.
    RenderScene::of(world);
}

Renderer::~Renderer() { detach(); }

bool Renderer::attach(Window& window, std::string& error) {
    detach();
    window.makeCurrent();
    auto gpu = std::make_unique<Gpu>();
    if (!gpu->meshShader.build("mesh", kMeshVertex, kMeshFragment, error) ||
        !gpu->depthShader.build("depth", kMeshVertex, kDepthFragment, error) ||
        !gpu->spriteShader.build("sprite", kSpriteVertex, kSpriteFragment, error) ||
        !gpu->uiShader.build("interface", kUiVertex, kUiFragment, error) ||
        !gpu->gammaShader.build("brightness", kGammaVertex, kGammaFragment, error))
        return false;
    glGenVertexArrays(1, &gpu->gammaVao);
    makeDynamicArray(gpu->spriteVao, gpu->spriteVbo, {3, 2, 4});
    makeDynamicArray(gpu->uiVao, gpu->uiVbo, {2, 2, 4, 4, 2});
    gpu->makeBatch();
    gpu->particleTexture = Texture::byName("particle");
    // Texture units: the meshes' textures on 0 and their table on 1; the interface's pictures on 0 and
    // the font on 1.
    gpu->meshShader.use();
    gpu->meshShader.set("uTextures", 0);
    gpu->meshShader.set("uMeshes", 1);
    gpu->depthShader.use();
    gpu->depthShader.set("uMeshes", 1);
    gpu->uiShader.use();
    gpu->uiShader.set("uTexture", 0);
    gpu->uiShader.set("uFont", 1);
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
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255; // a picture has no holes
    return image;
}

void Renderer::draw() {
    Gpu& gpu = *gpu_;
    RenderScene& scene = RenderScene::of(world_);
    const RenderSettings& settings = scene.settings;
    const int screenW = world_.screen().width, screenH = world_.screen().height;

    // The 3D scene may be drawn smaller and stretched to the window (software rendering); the interface
    // is always drawn at the window's own size.
    const bool scaled = renderScale_ < 0.999f;
    const float scale = scaled ? renderScale_ : 1.0f;
    const int targetW = std::max(1, int(std::lround(float(screenW) * scale)));
    const int targetH = std::max(1, int(std::lround(float(screenH) * scale)));
    glDisable(GL_SCISSOR_TEST);
    if (scaled) {
        gpu.ensureSceneTarget(targetW, targetH);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.sceneFbo);
    }
    glViewport(0, 0, targetW, targetH);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);

    scene.meshRenderers.live(gpu.renderers);
    scene.billboards.live(gpu.billboards);
    scene.particleSystems.live(gpu.particleSystems);
    scene.lights.live(gpu.sceneLights);
    const Texture* particleTexture = gpu.particleTexture.get();
    gpu.compactSlots(gpu.renderers.size());
    // Textures not made yet (the first pictures) are made all at once, side by side.
    gpu.unready.clear();
    for (MeshRenderer* mr : gpu.renderers)
        if (mr->texture && !mr->texture->ready() &&
            std::find(gpu.unready.begin(), gpu.unready.end(), mr->texture.get()) == gpu.unready.end())
            gpu.unready.push_back(mr->texture.get());
    if (!gpu.unready.empty()) Texture::prepare(gpu.unready);

    scene.drawOrder(gpu.cameras);
    for (Camera* camera : gpu.cameras) {
        const Rect r = camera->pixelRect();
        const GLint x = GLint(std::lround(r.x * scale)), y = GLint(std::lround(r.y * scale));
        const GLsizei w = GLsizei(std::lround(r.w * scale)), h = GLsizei(std::lround(r.h * scale));
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        const Color bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        const Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
        const Vec3 eye = camera->transform().position();

        // --- meshes: only what the camera can see; solid ones the nearest first (the depth test then
        // spares hidden pixels), see-through ones from the back to the front after them.
        const ViewVolume view(viewProjection);
        gpu.solid.clear();
        gpu.seeThrough.clear();
        for (MeshRenderer* mr : gpu.renderers) {
            if (!mr->mesh) continue;
            const Vec3 s = glm::abs(mr->transform().lossyScale());
            const float radius = gpu.radiusOf(*mr->mesh) * std::max({s.x, s.y, s.z});
            const Vec3 centre = mr->transform().position();
            if (!view.holds(centre, radius)) continue;
            const float distance = math::distance(centre, eye);
            const unsigned slot = gpu.slotFor(*mr);
            if (mr->transparent()) gpu.seeThrough.push_back({distance, gpu.seeThrough.size(), mr, centre, radius, slot});
            else gpu.solid.push_back({distance - radius, gpu.solid.size(), mr, centre, radius, slot});
        }
        std::sort(gpu.solid.begin(), gpu.solid.end(), [](const InView& a, const InView& b) { return a.distance < b.distance; });
        std::sort(gpu.seeThrough.begin(), gpu.seeThrough.end(), [](const InView& a, const InView& b) {
            return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
        });

        // Each mesh is lit by the lights that reach it (at most kMaxLights): a light's range against the
        // mesh's bounding sphere, the lights nearest the camera first. Most things in a house are lit by
        // one or two lamps, which keeps the per-pixel work small on a software renderer.
        chooseLights(gpu.sceneLights, eye, gpu.allLights, gpu.lightKeys);
        gpu.lightSlot.assign(gpu.allLights.size(), -1);
        gpu.pictureLights.clear();
        gpu.table.resize(gpu.slots.size() * kTableRow * 4);
        gpu.frameIndices.clear();
        auto addMesh = [&](const InView& v) {
            MeshRenderer& mr = *v.renderer;
            float* row = gpu.table.data() + std::size_t(v.slot) * kTableRow * 4;
            const Mat4& model = mr.transform().localToWorld();
            const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < 4; ++k) row[c * 4 + k] = model[c][k];
            for (int c = 0; c < 3; ++c) {
                for (int k = 0; k < 3; ++k) row[16 + c * 4 + k] = normals[c][k];
                row[16 + c * 4 + 3] = 0;
            }
            const float put[4][4] = {{mr.color.r, mr.color.g, mr.color.b, mr.color.a},
                                     {mr.emission.r, mr.emission.g, mr.emission.b, mr.unlit ? 1.0f : 0.0f},
                                     {mr.tiling.x, mr.tiling.y, 0, 0},
                                     {0, 0, 0, 0}};
            std::copy(&put[0][0], &put[0][0] + 16, row + 28);
            if (mr.texture) {
                const int layer = gpu.layerOf(*mr.texture);
                if (layer >= 0) {
                    row[36 + 2] = 1;
                    row[36 + 3] = float(layer);
                }
            }
            float* lights = row + 40; // count, then eight places in the picture's lights
            std::fill(lights, lights + 12, 0.0f);
            int count = 0;
            for (std::size_t i = 0; i < gpu.allLights.size() && count < kMaxLights; ++i) {
                const Light* l = gpu.allLights[i];
                if (l->type != LightType::Directional && !(math::distance(l->transform().position(), v.centre) < l->range + v.radius))
                    continue;
                if (gpu.lightSlot[i] < 0) {
                    if (gpu.pictureLights.size() == std::size_t(kPictureLights)) continue; // the picture's table is full
                    gpu.lightSlot[i] = int(gpu.pictureLights.size());
                    gpu.pictureLights.push_back(l);
                }
                lights[4 + count++] = float(gpu.lightSlot[i]);
            }
            lights[0] = float(count);
            const Gpu::Slot& slot = gpu.slots[v.slot];
            gpu.frameIndices.insert(gpu.frameIndices.end(), gpu.batchIndices.begin() + std::ptrdiff_t(slot.firstIndex),
                                    gpu.batchIndices.begin() + std::ptrdiff_t(slot.firstIndex + slot.indexCount));
        };
        for (const InView& v : gpu.solid) addMesh(v);
        const auto solidIndices = GLsizei(gpu.frameIndices.size());
        for (const InView& v : gpu.seeThrough) addMesh(v);
        const auto seeThroughIndices = GLsizei(gpu.frameIndices.size()) - solidIndices;

        if (!gpu.frameIndices.empty()) {
            glBindVertexArray(gpu.batchVao);
            gpu.uploadVertices();
            gpu.uploadFrame();
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, gpu.tableTexture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D_ARRAY, gpu.layers);
            glDisable(GL_BLEND);
            if (solidIndices > 0) {
                // Depth first, then colour where the depth is the nearest: each pixel is shaded once.
                ShaderProgram& ds = gpu.depthShader;
                ds.use();
                ds.set("uViewProjection", viewProjection);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glDrawElements(GL_TRIANGLES, solidIndices, GL_UNSIGNED_INT, nullptr);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            }
            ShaderProgram& ms = gpu.meshShader;
            ms.use();
            ms.set("uViewProjection", viewProjection);
            ms.set("uAmbient", Vec3(settings.ambient.r, settings.ambient.g, settings.ambient.b));
            setFog(ms, settings, eye);
            const auto used = GLsizei(gpu.pictureLights.size());
            for (GLsizei i = 0; i < used; ++i) {
                const Light& l = *gpu.pictureLights[std::size_t(i)];
                const Vec3 forward = l.transform().forward();
                const Vec3 at = l.transform().position();
                const float values[3][4] = {
                    {at.x, at.y, at.z, float(int(l.type))},
                    {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, l.range},
                    {forward.x, forward.y, forward.z, std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad)}};
                for (int a = 0; a < 3; ++a) std::copy(values[a], values[a] + 4, gpu.lightData[a] + i * 4);
            }
            if (used > 0) {
                glUniform4fv(ms.location("uLightPosition"), used, gpu.lightData[0]);
                glUniform4fv(ms.location("uLightColor"), used, gpu.lightData[1]);
                glUniform4fv(ms.location("uLightDirection"), used, gpu.lightData[2]);
            }
            if (solidIndices > 0) glDrawElements(GL_TRIANGLES, solidIndices, GL_UNSIGNED_INT, nullptr);
            if (seeThroughIndices > 0) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glDrawElements(GL_TRIANGLES, seeThroughIndices, GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(std::size_t(solidIndices) * sizeof(unsigned)));
            }
            glBindVertexArray(0);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);

        // --- sprites: billboards and particles face the camera; blended ones back to front, then glows
        std::vector<Sprite>& sprites = gpu.sprites;
        sprites.clear();
        for (Billboard* b : gpu.billboards) {
            const Vec3 s = b->transform().lossyScale();
            sprites.push_back({b->transform().position(), b->size * Vec2(s.x, s.y), b->color,
                               b->texture ? b->texture.get() : particleTexture, b->additive,
                               math::distance(b->transform().position(), eye), sprites.size()});
        }
        for (ParticleSystem* ps : gpu.particleSystems) {
            const ParticleLook& look = particleLook(ps->kind);
            for (const Particle& p : ps->particles()) {
                const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
                const float size = math::lerp(p.size, look.endSize * ps->sizeScale, t);
                const Color c{math::lerp(look.startColor.r, look.endColor.r, t), math::lerp(look.startColor.g, look.endColor.g, t),
                              math::lerp(look.startColor.b, look.endColor.b, t), math::lerp(look.startColor.a, look.endColor.a, t)};
                sprites.push_back({p.position, Vec2(size), c, particleTexture, look.additive, math::distance(p.position, eye),
                                   sprites.size()});
            }
        }
        if (!sprites.empty()) {
            std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
                if (a.additive != b.additive) return !a.additive;
                if (a.distance != b.distance) return a.distance > b.distance;
                return a.order < b.order;
            });
            ShaderProgram& ss = gpu.spriteShader;
            ss.use();
            ss.set("uViewProjection", viewProjection);
            ss.set("uTexture", 0);
            setFog(ss, settings, eye);
            glActiveTexture(GL_TEXTURE0);
            const Quat rot = camera->transform().rotation();
            const Vec3 right = rot * math::kRight, up = rot * math::kUp;
            std::vector<SpriteVertex>& batch = gpu.spriteBatch;
            batch.clear();
            const Texture* batchTexture = nullptr;
            bool batchAdditive = false;
            auto flush = [&] {
                if (batch.empty()) return;
                glBlendFunc(GL_SRC_ALPHA, batchAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                ss.set("uAdditive", batchAdditive ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, gpu.texture(*batchTexture));
                streamVertices(gpu.spriteVao, gpu.spriteVbo, batch);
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
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    if (scaled) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, targetW, targetH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // --- the player's brightness: a curve over the 3D picture only, so the interface drawn next keeps its
    // own colours (a brighter house must not wash out the pause panel).
    if (std::fabs(gamma_ - 1.0f) > 1e-3f) applyGamma(screenW, screenH);

    // --- the user interface on top, in screen pixels: runs of commands that need no other picture are
    // one draw. Texts are laid out once and kept while their command stays the same.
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
        auto addQuad = [&](const DrawCommand& cmd, float kind, const Rect& r, Vec2 uvMin, Vec2 uvMax, bool flipV) {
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
        std::size_t textIndex = 0;
        for (const DrawCommand& cmd : list->commands) {
            if (cmd.kind == DrawCommand::Kind::Text) {
                if (!font || cmd.text.empty()) continue;
                if (gpu.texts.size() <= textIndex) gpu.texts.resize(textIndex + 1);
                TextLayout& layout = gpu.texts[textIndex++];
                if (!layout.matches(cmd)) {
                    layout.text.assign(cmd.text);
                    layout.fontSize = cmd.fontSize;
                    layout.rect = cmd.rect;
                    layout.align = cmd.align;
                    layout.quads = font->layout(cmd.text, cmd.fontSize, cmd.rect, cmd.align);
                }
                for (const GlyphQuad& g : layout.quads) addQuad(cmd, 2, g.screen, g.uvMin, g.uvMax, true);
            } else if (cmd.kind == DrawCommand::Kind::Image && cmd.image && cmd.image->width > 0 &&
                       cmd.image->rgba.size() >= std::size_t(cmd.image->width) * std::size_t(cmd.image->height) * 4) {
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
    if (tools_) tools_();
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
    gpu.gammaShader.use();
    gpu.gammaShader.set("uPicture", 0);
    gpu.gammaShader.set("uInverseGamma", 1.0f / gamma_);
    glBindVertexArray(gpu.gammaVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace hex
