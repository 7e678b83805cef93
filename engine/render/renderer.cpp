#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>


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

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTiling;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = "#version 330 core\n" HEX_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz; w: 0 point, 1 spot, 2 directional
uniform vec4 uLightColor[8];     // colour times intensity; w: range
uniform vec4 uLightDirection[8]; // xyz: where it shines; w: cosine of half the spot cone
out vec4 fragColor;
void main() {
  vec4 base = uColor;
  if (uTextured != 0) base *= texture(uTexture, vUv);
  vec3 colour = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n; // both sides of thin things are lit
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      int type = int(uLightPosition[i].w + 0.5);
      vec3 toLight;
      float strength = 1.0;
      if (type == 2) {
        toLight = -uLightDirection[i].xyz;
      } else {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float dist = length(d);
        toLight = d / max(dist, 1e-4);
        float r = dist / max(uLightColor[i].w, 1e-4);
        strength = clamp(1.0 - r * r, 0.0, 1.0);
        strength *= strength;
        if (type == 1) {
          float edge = uLightDirection[i].w;
          strength *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-toLight, uLightDirection[i].xyz));
        }
      }
      light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * strength;
    }
    colour *= light;
  }
  colour += uEmission;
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

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
uniform int uMode; // 0 plain rect, 1 image, 2 text
uniform vec4 uColor;
uniform vec4 uRect; // x, y, width, height in pixels from the bottom left
uniform float uRadius;
uniform sampler2D uTexture;
out vec4 fragColor;
// Coverage of a rounded rectangle at this pixel, from its signed distance (smooth over one pixel).
float roundedCoverage() {
  vec2 halfSize = uRect.zw * 0.5;
  vec2 p = gl_FragCoord.xy - (uRect.xy + halfSize);
  float r = clamp(uRadius, 0.0, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - halfSize + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  return clamp(0.5 - d, 0.0, 1.0);
}
void main() {
  vec4 c = uColor;
  if (uMode == 1) c *= texture(uTexture, vUv);
  if (uMode == 2) c.a *= texture(uTexture, vUv).r;
  else c.a *= roundedCoverage();
  fragColor = c;
}
)";

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    float radius = 0; // of the sphere round the mesh's origin that holds every vertex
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
    // Is a sphere (world centre, radius) at least partly inside?
    bool holds(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The brightness curve over the finished picture: each channel c becomes c^(1/gamma).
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
};

} // namespace

struct Renderer::Gpu {
    ShaderProgram meshShader, spriteShader, uiShader, gammaShader;
    // Where the mesh shader's light arrays are: position, colour, direction of each light.
    GLint lightLocations[kMaxLights][3] = {};
    void findLightLocations() {
        for (int i = 0; i < kMaxLights; ++i) {
            const std::string n = std::to_string(i);
            lightLocations[i][0] = meshShader.location(("uLightPosition[" + n + "]").c_str());
            lightLocations[i][1] = meshShader.location(("uLightColor[" + n + "]").c_str());
            lightLocations[i][2] = meshShader.location(("uLightDirection[" + n + "]").c_str());
        }
    }
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GLuint> textures;
    std::unordered_map<const ImageData*, UiImage> uiImages;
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
        for (auto& [m, g] : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ebo);
        }
        for (auto& [t, id] : textures) glDeleteTextures(1, &id);
        for (auto& [p, img] : uiImages) glDeleteTextures(1, &img.texture);
        if (fontTexture) glDeleteTextures(1, &fontTexture);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
    }

    const GpuMesh& mesh(const Mesh& m) {
        auto it = meshes.find(&m);
        if (it != meshes.end()) return it->second;
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(unsigned)), m.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindVertexArray(0);
        g.indexCount = GLsizei(m.indices.size());
        for (const Vertex& v : m.vertices) g.radius = std::max(g.radius, glm::length(v.position));
        return meshes[&m] = g;
    }

    GLuint texture(const Texture& t) {
        auto it = textures.find(&t);
        if (it != textures.end()) return it->second;
        return textures[&t] = uploadTexture(t.image, true);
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
    int offset = 0, index = 0;
    for (int n : floatsPerAttribute) {
        glEnableVertexAttribArray(GLuint(index));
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

// The lights that matter most for a camera: directional ones first, then the nearest others.
std::vector<Light*> chooseLights(std::vector<Light*> lights, Vec3 cameraPosition, std::size_t most = kMaxLights) {
    auto key = [&](Light* l) {
        if (l->type == LightType::Directional) return -1.0f;
        return std::fmax(0.0f, math::distance(l->transform().position(), cameraPosition) - l->range);
    };
    std::stable_sort(lights.begin(), lights.end(), [&](Light* a, Light* b) { return key(a) < key(b); });
    if (lights.size() > most) lights.resize(most);
    return lights;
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
        !gpu->spriteShader.build("sprite", kSpriteVertex, kSpriteFragment, error) ||
        !gpu->uiShader.build("interface", kUiVertex, kUiFragment, error) ||
        !gpu->gammaShader.build("brightness", kGammaVertex, kGammaFragment, error))
        return false;
    glGenVertexArrays(1, &gpu->gammaVao);
    gpu->findLightLocations();
    makeDynamicArray(gpu->spriteVao, gpu->spriteVbo, {3, 2, 4});
    makeDynamicArray(gpu->uiVao, gpu->uiVbo, {2, 2});
    gpu_ = std::move(gpu);
    window_ = &window;
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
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

    const auto renderers = scene.meshRenderers.live();
    const auto billboards = scene.billboards.live();
    const auto particleSystems = scene.particleSystems.live();
    const auto sceneLights = scene.lights.live();
    const auto particleTexture = Texture::byName("particle");

    for (Camera* camera : scene.drawOrder()) {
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

        // --- meshes: solid ones first, then see-through ones from the back to the front
        ShaderProgram& ms = gpu.meshShader;
        ms.use();
        ms.set("uViewProjection", viewProjection);
        ms.set("uAmbient", Vec3(settings.ambient.r, settings.ambient.g, settings.ambient.b));
        setFog(ms, settings, eye);
        // Each mesh is lit by the lights that reach it (at most kMaxLights): a light's range against the
        // mesh's bounding sphere. Most things in a house are lit by one or two lamps, which keeps the
        // per-pixel work small on a software renderer.
        const auto& lightLocations = gpu.lightLocations;
        // The lights nearest the camera come first when more than kMaxLights reach one mesh.
        const std::vector<Light*> allLights = chooseLights(sceneLights, eye, sceneLights.size());
        std::vector<Light*> lit;
        std::vector<Light*> uploaded{nullptr}; // nothing uploaded yet
        auto lightMesh = [&](const Vec3& centre, float radius) {
            lit.clear();
            for (Light* l : allLights) {
                if (lit.size() == std::size_t(kMaxLights)) break;
                if (l->type == LightType::Directional ||
                    math::distance(l->transform().position(), centre) < l->range + radius)
                    lit.push_back(l);
            }
            if (lit == uploaded) return;
            uploaded = lit;
            ms.set("uLightCount", int(lit.size()));
            for (std::size_t i = 0; i < lit.size(); ++i) {
                const Light& l = *lit[i];
                const Vec3 forward = l.transform().forward();
                const Vec3 at = l.transform().position();
                glUniform4f(lightLocations[i][0], at.x, at.y, at.z, float(int(l.type)));
                glUniform4f(lightLocations[i][1], l.color.r * l.intensity, l.color.g * l.intensity,
                            l.color.b * l.intensity, l.range);
                glUniform4f(lightLocations[i][2], forward.x, forward.y, forward.z,
                            std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad));
            }
        };
        ms.set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);

        // A mesh in view: its bounding sphere (for the lights that reach it) and its distance (for order).
        struct InView {
            float distance;
            MeshRenderer* renderer;
            Vec3 centre;
            float radius;
        };
        auto drawMesh = [&](const InView& v) {
            MeshRenderer& mr = *v.renderer;
            lightMesh(v.centre, v.radius);
            const Mat4& model = mr.transform().localToWorld();
            ms.set("uModel", model);
            ms.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
            ms.set("uTiling", mr.tiling);
            ms.set("uColor", mr.color);
            ms.set("uEmission", Vec3(mr.emission.r, mr.emission.g, mr.emission.b));
            ms.set("uUnlit", mr.unlit ? 1 : 0);
            ms.set("uTextured", mr.texture ? 1 : 0);
            if (mr.texture) glBindTexture(GL_TEXTURE_2D, gpu.texture(*mr.texture));
            const GpuMesh& g = gpu.mesh(*mr.mesh);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        };
        glDisable(GL_BLEND);
        // Only what the camera can see, the nearest first so that the depth test spares hidden pixels.
        const ViewVolume view(viewProjection);
        std::vector<InView> solid, seeThrough;
        for (MeshRenderer* mr : renderers) {
            if (!mr->mesh) continue;
            const Vec3 scale = glm::abs(mr->transform().lossyScale());
            const float radius = gpu.mesh(*mr->mesh).radius * std::max({scale.x, scale.y, scale.z});
            const Vec3 centre = mr->transform().position();
            if (!view.holds(centre, radius)) continue;
            const float distance = math::distance(centre, eye);
            if (mr->transparent()) seeThrough.push_back({distance, mr, centre, radius});
            else solid.push_back({distance - radius, mr, centre, radius});
        }
        std::sort(solid.begin(), solid.end(), [](const InView& a, const InView& b) { return a.distance < b.distance; });
        for (const InView& v : solid) drawMesh(v);
        std::stable_sort(seeThrough.begin(), seeThrough.end(),
                         [](const InView& a, const InView& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const InView& v : seeThrough) drawMesh(v);

        // --- sprites: billboards and particles face the camera; blended ones back to front, then glows
        std::vector<Sprite> sprites;
        for (Billboard* b : billboards) {
            const Vec3 scale = b->transform().lossyScale();
            sprites.push_back({b->transform().position(), b->size * Vec2(scale.x, scale.y), b->color,
                               b->texture ? b->texture.get() : particleTexture.get(), b->additive,
                               math::distance(b->transform().position(), eye)});
        }
        for (ParticleSystem* ps : particleSystems) {
            const ParticleLook& look = particleLook(ps->kind);
            for (const Particle& p : ps->particles()) {
                const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
                const float size = math::lerp(p.size, look.endSize * ps->sizeScale, t);
                const Color c{math::lerp(look.startColor.r, look.endColor.r, t), math::lerp(look.startColor.g, look.endColor.g, t),
                              math::lerp(look.startColor.b, look.endColor.b, t), math::lerp(look.startColor.a, look.endColor.a, t)};
                sprites.push_back({p.position, Vec2(size), c, particleTexture.get(), look.additive, math::distance(p.position, eye)});
            }
        }
        if (!sprites.empty()) {
            std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
                if (a.additive != b.additive) return !a.additive;
                return a.distance > b.distance;
            });
            ShaderProgram& ss = gpu.spriteShader;
            ss.use();
            ss.set("uViewProjection", viewProjection);
            ss.set("uTexture", 0);
            setFog(ss, settings, eye);
            const Quat rot = camera->transform().rotation();
            const Vec3 right = rot * math::kRight, up = rot * math::kUp;
            std::vector<SpriteVertex> batch;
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

    // --- the user interface on top, in screen pixels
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
        us.set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        std::vector<UiVertex> quad;
        auto addQuad = [&](const Rect& r, Vec2 uvMin, Vec2 uvMax, bool flipV) {
            // uvMin / uvMax at the bottom-left / top-right corners, or swapped in v for top-down pixels.
            const float vBottom = flipV ? uvMax.y : uvMin.y, vTop = flipV ? uvMin.y : uvMax.y;
            const UiVertex a{{r.x, r.y}, {uvMin.x, vBottom}}, b{{r.x, r.y + r.h}, {uvMin.x, vTop}},
                c{{r.x + r.w, r.y + r.h}, {uvMax.x, vTop}}, d{{r.x + r.w, r.y}, {uvMax.x, vBottom}};
            quad.insert(quad.end(), {a, b, c, a, c, d});
        };
        const FontAtlas* font = FontAtlas::shared();
        for (const DrawCommand& cmd : list->commands) {
            quad.clear();
            us.set("uColor", cmd.color);
            us.set("uRect", Vec4(cmd.rect.x, cmd.rect.y, cmd.rect.w, cmd.rect.h));
            us.set("uRadius", cmd.cornerRadius);
            if (cmd.kind == DrawCommand::Kind::Text) {
                if (!font || cmd.text.empty()) continue;
                us.set("uMode", 2);
                glBindTexture(GL_TEXTURE_2D, gpu.font(*font));
                for (const GlyphQuad& g : font->layout(cmd.text, cmd.fontSize, cmd.rect, cmd.align))
                    addQuad(g.screen, g.uvMin, g.uvMax, true);
            } else if (cmd.kind == DrawCommand::Kind::Image && cmd.image && cmd.image->width > 0 &&
                       cmd.image->rgba.size() >= std::size_t(cmd.image->width) * std::size_t(cmd.image->height) * 4) {
                us.set("uMode", 1);
                glBindTexture(GL_TEXTURE_2D, gpu.uiImage(cmd.image));
                addQuad(cmd.rect, {0, 0}, {1, 1}, false);
            } else {
                us.set("uMode", 0);
                addQuad(cmd.rect, {0, 0}, {1, 1}, false);
            }
            streamVertices(gpu.uiVao, gpu.uiVbo, quad);
        }
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    if (std::fabs(gamma_ - 1.0f) > 1e-3f) applyGamma(screenW, screenH);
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
    gpu.gammaShader.use();
    gpu.gammaShader.set("uPicture", 0);
    gpu.gammaShader.set("uInverseGamma", 1.0f / gamma_);
    glBindVertexArray(gpu.gammaVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace hex
