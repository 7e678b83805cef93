// The house in a window as the player walks his round (tests/support/house_walk.h): the whole frame with
// the 3D picture at 1280 x 720 in full, beside a raw OpenGL scene of the same triangles and lights that
// this benchmark draws itself in a second window, frame for frame in turn with the house's so that both
// see the same machine. The raw scene is the house's meshes baked into one buffer in world space,
// grouped by texture and the lights that reach them; each frame it keeps the meshes in the camera's view
// (nearest first, as the house does) and draws each group in one call, with the same light and fog per
// pixel and no engine around it. Then the house at the size the game draws it on software OpenGL (half
// the window's), and the peak resident memory of a windowed run. Goals: the house at full size at least
// 60 fps and at least 0.8 of the raw scene's frame rate (medians; the 1 % low beside them); at most 20
// heap allocations a frame (counted on the frame's thread, the GL driver's and the sound device's work
// on it included); at most 150 MB resident. Beside the frame rates, the house's CPU time a frame (medians:
// cpu_ms, the frame's own thread; all_threads_cpu_ms, the whole process, llvmpipe's shading threads
// included), which moves far less than the wall clock with the load of a shared machine. The renderer's
// switches come from the environment as the game takes them (HEXHOUSE_SHADOWS=0, HEXHOUSE_ANTIALIAS=0).
//
// Needs a display: make bench runs it under xvfb-run -a -s "-screen 0 1280x720x24" where none exists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "bench/fresh_process.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_switches.h"
#include "engine/render/renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/house_walk.h"

namespace {

using namespace hex;
using Clock = std::chrono::steady_clock;

constexpr int kSettleFrames =
    test::HouseWalk::kRoundFrames; // a round before measuring: first sounds, first steps
constexpr int kMeasuredFrames = test::HouseWalk::kRoundFrames;
constexpr int kMaxLights = 8;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Processor time so far in milliseconds, of this thread or of the whole process (every thread: llvmpipe
// shades on threads of its own).
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
// The CPU time of one frame, both ways.
struct CpuTimes {
    std::vector<double> thread, process;
    void reserve(std::size_t n) {
        thread.reserve(n);
        process.reserve(n);
    }
    template <class F> void time(F&& frame) {
        const double t0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        frame();
        thread.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - t0);
        process.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The "1 % low": the frame rate over the slowest hundredth of the frames (at least one), in frames a second.
double onePercentLow(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end(), std::greater<>());
    const std::size_t n = std::max<std::size_t>(1, ms.size() / 100);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += ms[i];
    return 1000 * double(n) / sum;
}

// ---------------------------------------------------------------- the raw scene

const char* kRawVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
void main() {
  vWorld = aPosition;
  vNormal = aNormal;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The same light and fog per pixel as the house's (the renderer's own GLSL for them), on the group's
// lights; no shadows.
const std::string kRawFragment = std::string(shaders::kSurfaceLight) + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDirection[8];
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uTextured != 0) base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i)
    light += lampLight(int(uLightPosition[i].w + 0.5), uLightPosition[i].xyz, uLightColor[i], uLightDirection[i], vWorld, n, 1.0);
  vec3 colour = base.rgb * light + vEmission;
  fragColor = vec4(mix(uFogColor, colour, fogKeep(vWorld)), base.a);
}
)";

struct RawVertex {
    float position[3], normal[3], uv[2], color[4], emission[3];
};

struct RawMesh {
    std::size_t group;
    std::size_t first, count; // its indices in the group's list
    Vec3 centre;
    float radius;
};

struct RawGroup {
    const Texture* texture = nullptr;
    GLuint glTexture = 0;
    std::vector<const Light*> lights;
    bool seeThrough = false;
    std::vector<unsigned> indices;
    // This frame: the nearest distance of its meshes in view, and where its indices start and how many.
    float nearest = 0;
    GLsizei first = 0, count = 0;
    // Its lights, ready to hand over.
    struct LightBlock {
        int count = 0;
        float position[kMaxLights * 4] = {}, color[kMaxLights * 4] = {}, direction[kMaxLights * 4] = {};
    } lightBlock;
};

GLuint compileRaw(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {shaders::kPrologue, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    return s;
}

GLuint uploadRawTexture(const ImageData& image) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return t;
}

// The house's meshes as they stand when it is built, in world space, in one buffer; a draw per group of
// texture and the lights that reach its meshes (solid groups first, then the see-through ones).
class RawScene {
  public:
    std::size_t triangles = 0, lightCount = 0;

    ~RawScene() {
        for (auto& [t, id] : textures_)
            glDeleteTextures(1, &id);
        if (program_) glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
        glDeleteVertexArrays(1, &vao_);
    }

    // With the raw scene's window current.
    bool build(World& world, std::string& error) {
        RenderScene& scene = RenderScene::of(world);
        settings_ = scene.settings;
        const std::vector<Light*> lights = scene.lights.live();
        lightCount = lights.size();
        std::vector<RawVertex> vertices;
        std::map<std::pair<const Texture*, std::vector<const Light*>>, RawGroup> groups;
        std::vector<std::pair<const RawGroup*, RawMesh>> meshesByGroup;
        for (MeshRenderer* mr : scene.meshRenderers.live()) {
            if (!mr->mesh) continue;
            const Mat4& model = mr->transform().localToWorld();
            const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
            const Vec3 centre = mr->transform().position();
            const Vec3 s = glm::abs(mr->transform().lossyScale());
            float radius = 0;
            for (const Vertex& v : mr->mesh->vertices)
                radius = std::max(radius, glm::length(v.position));
            radius *= std::max({s.x, s.y, s.z});
            std::vector<const Light*> reach;
            for (const Light* l : lights)
                if (reach.size() < std::size_t(kMaxLights) &&
                    (l->type == LightType::Directional ||
                     math::distance(l->transform().position(), centre) < l->range + radius))
                    reach.push_back(l);
            RawGroup& g = groups[{mr->texture.get(), reach}];
            g.texture = mr->texture.get();
            g.lights = reach;
            g.seeThrough = g.seeThrough || mr->transparent();
            const auto base = unsigned(vertices.size());
            meshesByGroup.push_back(
                {&g, RawMesh{0, g.indices.size(), mr->mesh->indices.size(), centre, radius}});
            for (const Vertex& v : mr->mesh->vertices) {
                const Vec3 p = Vec3(model * Vec4(v.position, 1));
                const Vec3 n = normals * v.normal;
                vertices.push_back({{p.x, p.y, p.z},
                                    {n.x, n.y, n.z},
                                    {v.uv.x * mr->tiling.x, v.uv.y * mr->tiling.y},
                                    {mr->color.r, mr->color.g, mr->color.b, mr->color.a},
                                    {mr->emission.r, mr->emission.g, mr->emission.b}});
            }
            for (unsigned i : mr->mesh->indices)
                g.indices.push_back(base + i);
            triangles += mr->mesh->triangleCount();
        }

        // Groups in a list; the meshes point at their group's place in it.
        std::map<const RawGroup*, std::size_t> place;
        groups_.clear();
        for (auto& [key, g] : groups) {
            place[&g] = groups_.size();
            groups_.push_back(std::move(g));
        }
        for (auto& [group, mesh] : meshesByGroup)
            meshes_.push_back({place[group], mesh.first, mesh.count, mesh.centre, mesh.radius});
        for (RawGroup& g : groups_) {
            g.lightBlock.count = int(g.lights.size());
            for (int k = 0; k < g.lightBlock.count; ++k) {
                const Light& l = *g.lights[std::size_t(k)];
                const Vec3 p = l.transform().position(), f = l.transform().forward();
                const float values[3][4] = {
                    {p.x, p.y, p.z, float(int(l.type))},
                    {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity,
                     l.falloff == LightFalloff::Even ? -l.range : l.range},
                    {f.x, f.y, f.z, std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad)}};
                std::copy(values[0], values[0] + 4, g.lightBlock.position + k * 4);
                std::copy(values[1], values[1] + 4, g.lightBlock.color + k * 4);
                std::copy(values[2], values[2] + 4, g.lightBlock.direction + k * 4);
            }
        }
        frameIndices_.reserve(std::size_t(triangles) * 3);

        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(RawVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &ebo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(std::size_t(triangles) * 3 * sizeof(unsigned)),
                     nullptr, GL_STREAM_DRAW);
        const int sizes[] = {3, 3, 2, 4, 3};
        std::size_t offset = 0;
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(RawVertex),
                                  reinterpret_cast<void*>(offset));
            offset += std::size_t(sizes[a]) * sizeof(float);
        }
        glBindVertexArray(0);
        program_ = glCreateProgram();
        const GLuint vs = compileRaw(GL_VERTEX_SHADER, kRawVertex),
                     fs = compileRaw(GL_FRAGMENT_SHADER, kRawFragment.c_str());
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) {
            error = "the raw scene's shader does not build";
            return false;
        }
        auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
        uViewProjection_ = at("uViewProjection");
        uCamera_ = at("uCameraPosition");
        uTextured_ = at("uTextured");
        uLightCount_ = at("uLightCount");
        uLightPosition_ = at("uLightPosition");
        uLightColor_ = at("uLightColor");
        uLightDirection_ = at("uLightDirection");
        glUseProgram(program_);
        glUniform1i(at("uTexture"), 0);
        glUniform3f(at("uAmbient"), settings_.ambient.r, settings_.ambient.g, settings_.ambient.b);
        glUniform1i(at("uFogOn"), settings_.fogEnabled ? 1 : 0);
        glUniform3f(at("uFogColor"), settings_.fogColor.r, settings_.fogColor.g, settings_.fogColor.b);
        glUniform2f(at("uFogRange"), settings_.fogStart, settings_.fogEnd);
        for (RawGroup& g : groups_)
            if (g.texture && !textures_.count(g.texture))
                textures_[g.texture] = uploadRawTexture(g.texture->image());
        for (RawGroup& g : groups_)
            g.glTexture = g.texture ? textures_[g.texture] : 0;
        return true;
    }

    // The picture from a camera, with the raw scene's window current (the caller shows it).
    void draw(const Camera& camera, int width, int height) {
        const Vec3 eye = camera.transform().position();
        const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
        // The meshes in view (their bounding spheres against the six planes of the view), nearest first;
        // each group's indices follow one another in that order, the solid groups before the see-through.
        const glm::mat4 m = glm::transpose(viewProjection);
        Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
        inView_.clear();
        for (const RawMesh& mesh : meshes_) {
            bool holds = true;
            for (const Vec4& p : planes)
                if (glm::dot(Vec3(p), mesh.centre) + p.w < -mesh.radius) holds = false;
            if (holds) inView_.push_back({math::distance(mesh.centre, eye) - mesh.radius, &mesh});
        }
        std::sort(inView_.begin(), inView_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (RawGroup& g : groups_)
            g.count = 0;
        order_.clear();
        for (const auto& [distance, mesh] : inView_) {
            RawGroup& g = groups_[mesh->group];
            if (g.count == 0) {
                g.nearest = distance;
                order_.push_back(&g);
            }
            g.count += GLsizei(mesh->count);
        }
        std::stable_partition(order_.begin(), order_.end(), [](const RawGroup* g) { return !g->seeThrough; });
        std::stable_sort(
            std::find_if(order_.begin(), order_.end(), [](const RawGroup* g) { return g->seeThrough; }),
            order_.end(), [](const RawGroup* a, const RawGroup* b) { return a->nearest > b->nearest; });
        GLsizei at = 0;
        for (RawGroup* g : order_) {
            g->first = at;
            at += g->count;
            g->count = 0;
        }
        frameIndices_.resize(std::size_t(at));
        for (const auto& [distance, mesh] : inView_) {
            RawGroup& g = groups_[mesh->group];
            std::copy_n(g.indices.begin() + std::ptrdiff_t(mesh->first), mesh->count,
                        frameIndices_.begin() + std::ptrdiff_t(g.first + g.count));
            g.count += GLsizei(mesh->count);
        }

        glViewport(0, 0, width, height);
        const Color bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(frameIndices_.size() * sizeof(unsigned)),
                        frameIndices_.data());
        glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(uCamera_, eye.x, eye.y, eye.z);
        glActiveTexture(GL_TEXTURE0);
        for (const RawGroup* g : order_) {
            if (g->seeThrough) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            glUniform1i(uTextured_, g->texture ? 1 : 0);
            if (g->texture) glBindTexture(GL_TEXTURE_2D, g->glTexture);
            const RawGroup::LightBlock& b = g->lightBlock;
            glUniform1i(uLightCount_, b.count);
            if (b.count) {
                glUniform4fv(uLightPosition_, b.count, b.position);
                glUniform4fv(uLightColor_, b.count, b.color);
                glUniform4fv(uLightDirection_, b.count, b.direction);
            }
            glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::size_t(g->first) * sizeof(unsigned)));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        lastDraws_ = order_.size();
    }

    // Draws in the latest frame.
    std::size_t draws() const { return lastDraws_; }

  private:
    RenderSettings settings_;
    std::vector<RawGroup> groups_;
    std::vector<RawMesh> meshes_;
    std::vector<std::pair<float, const RawMesh*>> inView_;
    std::vector<RawGroup*> order_;
    std::vector<unsigned> frameIndices_;
    std::size_t lastDraws_ = 0;
    std::map<const Texture*, GLuint> textures_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, program_ = 0;
    GLint uViewProjection_ = -1, uCamera_ = -1, uTextured_ = -1, uLightCount_ = -1, uLightPosition_ = -1,
          uLightColor_ = -1, uLightDirection_ = -1;
};

// ---------------------------------------------------------------- the house as the game draws it

// The house walked in a window, set up as the game sets itself up: the interface's picture over the
// renderer's, the window's events into the input.
struct HouseInAWindow {
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
    test::HouseWalk walk{world};
    std::string error;

    ~HouseInAWindow() {
        if (renderer) renderer->detach();
    }
    bool open(const char* title) {
        window = Window::open(
            world, WindowOptions{.title = title, .width = 1280, .height = 720, .vsync = false}, error);
        if (!window) {
            error = "needs a display (run under xvfb-run): " + error;
            return false;
        }
        Input& input = world.system<Input>();
        window->setEventHandler([&input](const SDL_Event& e) { input.handleEvent(e); });
        Ui& ui = world.system<Ui>();
        renderer = &world.system<Renderer>();
        if (!renderer->attach(*window, error)) return false;
        renderer->setOverlay([&ui] { return &ui.drawList(); });
        applyRenderSwitches(*renderer); // HEXHOUSE_ANTIALIAS=0, HEXHOUSE_SHADOWS=0, as the game reads them
        return walk.begin(error);
    }
    // One frame as the game runs it: the window's events, the world's frame (which draws and shows it).
    void frame() {
        window->pollEvents();
        walk.frame();
    }
};

// Counting the house's frames (HEXHOUSE_ALLOCATION_SITES=N prints the first N places that allocate;
// their names need a build with debugging information).
struct FrameAllocations {
    const char* sites = std::getenv("HEXHOUSE_ALLOCATION_SITES");
    void start() {
        // What Mesa and the X client libraries allocate inside themselves is counted apart: llvmpipe
        // takes fresh memory for the triangles it sorts into tiles every frame, more for more triangles.
        test::AllocationCounter::countApart({"_dri.so", "libgallium", "libGLX", "libGL.so", "libEGL",
                                             "libglapi", "libLLVM", "libX11", "libxcb", "libXext"});
        test::AllocationCounter::start(sites ? std::atoi(sites) : 1);
    }
    double perFrame = 0, driverPerFrame = 0; // the game's own, and those inside the GL driver
    void stop(std::size_t frames) {
        const auto report = test::AllocationCounter::stop();
        test::AllocationCounter::countApart({});
        if (sites)
            for (int i = 0; i < report.siteCount; ++i)
                std::fprintf(stderr, "%zu allocations from (first in frame %ld):\n%s", report.sites[i].count,
                             report.sites[i].mark, report.sites[i].callStack().c_str());
        perFrame = double(report.count - report.apart) / double(frames);
        driverPerFrame = double(report.apart) / double(frames);
    }
};

const char* missed(bool met) {
    return met ? "" : " MISSED";
}

void BM_HouseBesideRawScene(benchmark::State& state) {
    HouseInAWindow house;
    if (!house.open("house")) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    house.renderer->setRenderScale(1);
    std::string error;
    auto rawWindow = Window::open(
        house.world, WindowOptions{.title = "raw scene", .width = 1280, .height = 720, .vsync = false},
        error);
    RawScene raw;
    if (!rawWindow || (rawWindow->makeCurrent(), !raw.build(house.world, error))) {
        state.SkipWithError(("the raw scene: " + error).c_str());
        return;
    }
    World& world = house.world;
    auto rawFrame = [&] {
        rawWindow->makeCurrent();
        if (const Camera* camera = Camera::main(world))
            raw.draw(*camera, world.screen().width, world.screen().height);
        rawWindow->swapBuffers();
    };
    for (int i = 0; i < kSettleFrames; ++i) {
        house.frame();
        rawFrame();
    }
    std::vector<double> houseMs, rawMs;
    for (auto* v : {&houseMs, &rawMs})
        v->reserve(std::size_t(state.max_iterations));
    CpuTimes cpu;
    cpu.reserve(std::size_t(state.max_iterations));
    FrameAllocations allocations;
    allocations.start();
    for (auto _ : state) {
        test::AllocationCounter::setMark(long(houseMs.size()));
        const auto t0 = Clock::now();
        cpu.time([&] { house.frame(); });
        houseMs.push_back(msSince(t0));
        test::AllocationCounter::pause();
        const auto t1 = Clock::now();
        rawFrame();
        rawMs.push_back(msSince(t1));
        test::AllocationCounter::resume();
        state.SetIterationTime((houseMs.back()) / 1000);
    }
    allocations.stop(houseMs.size());
    const double perFrame = allocations.perFrame;
    const double houseMedian = median(houseMs), rawMedian = median(rawMs), ratio = rawMedian / houseMedian;
    const double fps = 1000 / houseMedian, low = onePercentLow(houseMs);
    state.counters["fps"] = fps;
    state.counters["fps_1pct_low"] = low;
    state.counters["cpu_ms"] = median(cpu.thread);
    state.counters["all_threads_cpu_ms"] = median(cpu.process);
    state.counters["raw_fps"] = 1000 / rawMedian;
    state.counters["raw_fps_1pct_low"] = onePercentLow(rawMs);
    state.counters["ratio"] = ratio;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["driver_allocs_per_frame"] = allocations.driverPerFrame;
    char label[560];
    std::snprintf(
        label, sizeof label,
        "%.1f fps at 1280x720 in full (goal >= 60)%s, 1 %% low %.1f fps, CPU %.2f ms a frame (%.1f ms on all "
        "threads); %.2f of the raw scene's %.1f fps (1 %% low %.1f) (goal >= 0.8)%s [raw: %zu triangles, %zu "
        "lights, %zu draws in the last frame]; %.1f allocations a "
        "frame (goal <= 20)%s, %.0f more inside the GL driver",
        fps, missed(fps >= 60), low, median(cpu.thread), median(cpu.process), ratio, 1000 / rawMedian,
        onePercentLow(rawMs), missed(ratio >= 0.8), raw.triangles, raw.lightCount, raw.draws(), perFrame,
        missed(perFrame <= 20), allocations.driverPerFrame);
    state.SetLabel(label);
    house.window->makeCurrent();
}

void BM_HouseAtTheSoftwareDefault(benchmark::State& state) {
    HouseInAWindow house;
    if (!house.open("house")) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    // What the game chooses by itself: half the window's size on software OpenGL.
    house.renderer->setRenderScale(house.renderer->softwareRendering() ? 0.5f : 1.0f);
    for (int i = 0; i < kSettleFrames; ++i)
        house.frame();
    std::vector<double> ms;
    ms.reserve(std::size_t(state.max_iterations));
    CpuTimes cpu;
    cpu.reserve(std::size_t(state.max_iterations));
    FrameAllocations allocations;
    allocations.start();
    for (auto _ : state) {
        test::AllocationCounter::setMark(long(ms.size()));
        const auto t0 = Clock::now();
        cpu.time([&] { house.frame(); });
        ms.push_back(msSince(t0));
        state.SetIterationTime(ms.back() / 1000);
    }
    allocations.stop(ms.size());
    const double perFrame = allocations.perFrame;
    const double m = median(ms);
    state.counters["fps"] = 1000 / m;
    state.counters["fps_1pct_low"] = onePercentLow(ms);
    state.counters["cpu_ms"] = median(cpu.thread);
    state.counters["all_threads_cpu_ms"] = median(cpu.process);
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["driver_allocs_per_frame"] = allocations.driverPerFrame;
    char label[400];
    std::snprintf(label, sizeof label,
                  "%.1f fps, 1 %% low %.1f fps, CPU %.2f ms a frame (%.1f ms on all threads), 3D drawn at "
                  "%.0f%% of 1280x720 "
                  "(%s); %.1f allocations a frame (goal <= 20)%s, %.0f more inside the GL driver",
                  1000 / m, onePercentLow(ms), median(cpu.thread), median(cpu.process),
                  house.renderer->renderScale() * 100, house.renderer->rendererName().c_str(), perFrame,
                  missed(perFrame <= 20), allocations.driverPerFrame);
    state.SetLabel(label);
}

// A windowed run in a fresh process (bench/fresh_process.h), so that nothing an earlier benchmark
// kept counts: the house set up as the game sets itself up, with its sound (the null device under make
// bench), walked two rounds at the software default and one with the 3D picture in full; it prints its
// peak resident memory in kilobytes after each.
int runWindowed() {
    HouseInAWindow house;
    if (!house.open("house")) {
        std::fprintf(stderr, "%s\n", house.error.c_str());
        return 1;
    }
    // The high-water mark of this process's own memory (VmHWM). Not getrusage's ru_maxrss: a process
    // started by posix_spawn (a vfork) inherits through exec the peak of the one that started it.
    auto peak = [] {
        long kb = 0;
        if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
            std::fclose(f);
        }
        return kb;
    };
    house.renderer->setRenderScale(house.renderer->softwareRendering() ? 0.5f : 1.0f);
    for (int i = 0; i < 2 * test::HouseWalk::kRoundFrames; ++i)
        house.frame();
    const long atDefault = peak();
    house.renderer->setRenderScale(1);
    for (int i = 0; i < test::HouseWalk::kRoundFrames; ++i)
        house.frame();
    std::printf("%ld %ld\n", atDefault, peak());
    return 0;
}

void BM_HousePeakMemory(benchmark::State& state) {
    long atDefault = 0, inFull = 0;
    for (auto _ : state) {
        std::string text;
        rusage usage{};
        if (!bench::runSelf("--house-windowed-run", text, usage) ||
            std::sscanf(text.c_str(), "%ld %ld", &atDefault, &inFull) != 2) {
            state.SkipWithError("the windowed run failed (it needs a display: run it under xvfb-run)");
            return;
        }
    }
    const double mb = double(inFull) / 1024, defaultMb = double(atDefault) / 1024;
    state.counters["peak_mb"] = mb;
    state.counters["peak_default_mb"] = defaultMb;
    char label[200];
    std::snprintf(label, sizeof label,
                  "peak resident memory %.1f MB (goal <= 150 MB)%s; %.1f MB before the round in full size",
                  mb, missed(mb <= 150), defaultMb);
    state.SetLabel(label);
}

BENCHMARK(BM_HouseBesideRawScene)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kMeasuredFrames);
BENCHMARK(BM_HouseAtTheSoftwareDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kMeasuredFrames);
BENCHMARK(BM_HousePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The benchmark executable runs this instead of the benchmarks when asked (see bench/main.cpp).
int houseWindowedRun() {
    return runWindowed();
}
