// Touches each library of the WebAssembly build as the game uses it and says on the page's console what
// it found, one "probe: ..." line a finding, ending with "probe: done" (scripts/web/probe/CMakeLists.txt
// says how to build and run it). Not part of the game: it shows that the libraries built by
// scripts/install-web-deps link and work in a browser, and what the browser does where it differs.
#include <AL/al.h>
#include <AL/alc.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <btBulletDynamicsCommon.h>
#include <emscripten.h>
#include <imgui.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Runs a series of self-contained probes from main, each trying one group of libraries and passing
// its findings to say as text. A failed probe shows in the wording of its line, not in the exit
// code, which is 0 whenever main returns. The graphics probe comes last because it hands tick to
// the browser's frame loop, and tick prints the closing line after its thirtieth frame. The
// window, context and frame count live in page, which both of them use. If graphics finds no
// context it returns before setting the loop, so the closing line does not come.
std::string determinismPrint(); // determinism.cpp

namespace {

void say(const std::string& line) {
    std::printf("probe: %s\n", line.c_str());
}

// The scene loaders report a bad file by throwing: the browser build must catch it.
void exceptions() {
    // The text stops inside the array, with the object open too, so parse has to throw from within
    // the library. The line after it runs only if parse returned.
    try {
        (void)nlohmann::json::parse("{\"objects\": [1, 2,");
        say("exceptions: a bad JSON text was not refused");
    } catch (const nlohmann::json::parse_error& e) {
        say(std::string("exceptions: caught ") + e.what());
    }
}

// A box dropped on the floor comes to rest on it, and a ray from above finds its top.
void physics() {
    // The world keeps pointers to these four objects, so they are declared before it and, as
    // locals are destroyed in reverse, outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btStaticPlaneShape floorShape(btVector3(0, 1, 0), 0);
    // Mass 0 makes a static body, which gravity and contacts do not move; it needs no motion state
    // or inertia.
    btRigidBody floor(0, nullptr, &floorShape);
    world.addRigidBody(&floor);
    // Bullet takes half extents: this is a 1 m cube, so lying flat its centre is near y 0.5 and
    // its top near y 1.
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    // The box starts tilted with its centre 3 m up, so it lands on a corner or an edge and the
    // solver has to turn it flat.
    btDefaultMotionState motion(btTransform(btQuaternion(0.3f, 0.1f, 0, 1).normalized(), btVector3(0, 3, 0)));
    btRigidBody box(1, &motion, &boxShape, inertia);
    world.addRigidBody(&box);
    // 240 steps of 1/60 s are four seconds. With 0 as the substep limit each call advances by
    // exactly the time given, without interpolation, so the transform read below is the simulated
    // one.
    for (int i = 0; i < 240; ++i)
        world.stepSimulation(1.0f / 60, 0);
    const btVector3 p = box.getWorldTransform().getOrigin();
    // The ray goes straight down through the origin and the callback keeps the closest hit: the
    // box's top if the box is still there, otherwise the floor at 0. With no hit at all, -1 is
    // printed.
    btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 10, 0), btVector3(0, -10, 0));
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    char line[160];
    std::snprintf(
        line, sizeof line, "bullet: the box rests at y %.6f (bits %08x), the ray hits at y %.4f", p.y(),
        [&] {
            // The bits are printed beside the decimals because two builds can agree to six places
            // and still differ in the last bits of the float.
            float y = p.y();
            unsigned u;
            std::memcpy(&u, &y, 4);
            return u;
        }(),
        ray.hasHit() ? ray.m_hitPointWorld.y() : -1.0f);
    say(line);
    // The bodies are declared after the world and so are destroyed before it. They must leave it
    // first, or its destructor would reach bodies that are gone.
    world.removeRigidBody(&box);
    world.removeRigidBody(&floor);
}

// A 10 m square floor baked into a navigation mesh, and a path across it.
void navigation() {
    const float verts[] = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
    const int tris[] = {0, 2, 1, 0, 3, 2};
    rcConfig cfg{};
    cfg.cs = 0.2f;
    cfg.ch = 0.1f;
    cfg.walkableSlopeAngle = 45;
    // Height and climb count cells of ch and the radius counts cells of cs: 18 * 0.1 = 1.8 m, 3 *
    // 0.1 = 0.3 m, 2 * 0.2 = 0.4 m. The Detour parameters below repeat these in metres, so change
    // both together.
    cfg.walkableHeight = 18;
    cfg.walkableClimb = 3;
    cfg.walkableRadius = 2;
    cfg.maxEdgeLen = 60;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 1.2f;
    cfg.detailSampleMaxError = 0.1f;
    rcCalcBounds(verts, 4, cfg.bmin, cfg.bmax);
    // A flat floor has bounds of no height; raising the top by 2 gives the heightfield some
    // vertical extent. Across, 10 m / 0.2 gives 50 by 50 cells.
    cfg.bmax[1] += 2;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Both triangles are marked walkable by hand, in place of Recast's own slope test.
    unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, cfg.walkableClimb);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    // Takes the agent's radius, two cells or 0.4 m, off the floor's edges. The path's ends at 4 m
    // from the centre still lie on what remains, which reaches to about 4.6.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // rcBuildRegions grows its regions from this distance field, so it has to be built first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Recast leaves the flags at 0, and a default dtQueryFilter passes only polygons with some
    // flag set: without this loop no polygon would be found.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = 1.8f;
    params.walkableRadius = 0.4f;
    params.walkableClimb = 0.3f;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    bool found = false;
    // The arrays in params are only borrowed: the call copies them into a block of its own. If it
    // fails, polys stays 0 and found false, and the line says NO PATH.
    if (dtCreateNavMeshData(&params, &data, &size)) {
        dtNavMesh* mesh = dtAllocNavMesh();
        // DT_TILE_FREE_DATA gives the block to the mesh, which frees it with itself; it must not
        // be freed here as well.
        mesh->init(data, size, DT_TILE_FREE_DATA);
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        query->init(mesh, 512);
        dtQueryFilter filter;
        const float from[3] = {-4, 0, -4}, to[3] = {4, 0, 4}, ext[3] = {1, 1, 1};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        // Snaps each end to the nearest polygon within 1 m along each axis. A reference left at 0
        // means none was found, and findPath then gives no polygons.
        query->findNearestPoly(from, ext, &filter, &a, pa);
        query->findNearestPoly(to, ext, &filter, &b, pb);
        dtPolyRef path[64];
        query->findPath(a, b, pa, pb, &filter, path, &polys, 64);
        // The path is counted in polygons, so 1 is a good result: both ends can lie on the same
        // one.
        found = polys > 0;
        dtCrowd* crowd = dtAllocCrowd();
        found = found && crowd->init(8, 0.4f, mesh);
        // The crowd and the query both refer to the mesh, so they are freed before it.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    say("recast: " + std::to_string(pmesh->npolys) + " polygons, a path of " + std::to_string(polys) +
        " across the floor" + (found ? ", a crowd on it" : ", NO PATH"));
    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(hf);
}

// The font from the preloaded file, read with std::ifstream as the game reads its assets, packed with
// stb's rect packer (the same one Dear ImGui packs with); a picture written as PNG in memory.
void fontsAndPictures() {
    std::ifstream in("/fonts/DejaVuSans.ttf", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A missing file
    // gives an empty vector, which stops the packing below.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> atlas(512 * 512);
    stbtt_pack_context pack;
    stbtt_packedchar chars[95];
    bool packed = !ttf.empty() && stbtt_PackBegin(&pack, atlas.data(), 512, 512, 0, 1, nullptr);
    if (packed) {
        // 95 characters from code 32 are the printable ASCII ones, 32 to 126. The result is 0 if
        // any of them does not fit the atlas.
        packed = stbtt_PackFontRange(&pack, ttf.data(), 0, 32, 32, 95, chars) != 0;
        stbtt_PackEnd(&pack);
    }
    std::size_t png = 0;
    // The callback keeps no bytes and only adds up their number, so it works however many pieces
    // the PNG comes in. It also runs when packing failed, on a blank atlas.
    stbi_write_png_to_func([](void* ctx, void*, int n) { *static_cast<std::size_t*>(ctx) += std::size_t(n); },
                           &png, 512, 512, 1, atlas.data(), 512);
    say("stb: the font file " + std::to_string(ttf.size()) + " bytes, " + (packed ? "packed" : "NOT PACKED") +
        ", the atlas as a PNG of " + std::to_string(png) + " bytes");
}

// Without the page's cross-origin isolation there are no threads: what starting one does.
void threads() {
    std::string line = "threads: hardware_concurrency " + std::to_string(std::thread::hardware_concurrency());
    try {
        int ran = 0;
        std::thread t([&] { ran = 1; });
        // Joining before ran is read makes the plain int enough: the thread has finished writing
        // by then.
        t.join();
        line += ran ? ", a thread ran" : ", a thread started but did not run";
    } catch (const std::system_error& e) {
        line += std::string(", starting a thread throws: ") + e.what();
    }
    say(line);
}

// Checks one rotation, which should print about (0.8660, 0.0000, -0.5000), then compares
// determinismPrint with the native output. Lines are matched by position, so both builds must
// print the same lines in the same order.
void maths() {
    const glm::quat q = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    const glm::vec3 v = q * glm::vec3(1, 0, 0);
    char line[96];
    std::snprintf(line, sizeof line, "glm: 30 degrees about y turns x to (%.4f, %.4f, %.4f)", v.x, v.y, v.z);
    say(line);
    // Line by line beside the native build's (the build embeds them).
    std::ifstream nativeFile("/native-determinism.txt");
    const std::string prints = determinismPrint();
    int differ = 0, lines = 0;
    for (std::size_t start = 0, end; (end = prints.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string mine = prints.substr(start, end - start);
        std::string native;
        // If the native file is missing or shorter, native stays empty and the line counts as
        // differing.
        std::getline(nativeFile, native);
        ++lines;
        if (mine == native) continue;
        ++differ;
        // Each line is a name padded to six characters, a space, then the value, so the value
        // starts at index 7. The native line may be shorter and is then quoted whole, as substr
        // past the end would throw.
        say("determinism: differs from native: " + mine.substr(0, mine.find(' ')) + ": here \"" +
            mine.substr(7) + "\", native \"" + (native.size() > 7 ? native.substr(7) : native) + "\"");
    }
    say("determinism: " + std::to_string(lines - differ) + " of " + std::to_string(lines) +
        " agree with the native build");
}

// OpenAL on Web Audio: a device, a context, a second of a tone played.
void sound() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        say("openal: no device");
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The al calls below act on the current context, so this has to come before them.
    alcMakeContextCurrent(context);
    // 44100 mono samples at 44100 Hz make the one second; at 440 Hz a wave takes about 100
    // samples.
    std::vector<short> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = short(8000 * std::sin(float(i) * 440 * 6.2831853f / 44100));
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), ALsizei(tone.size() * sizeof(short)), 44100);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcePlay(source);
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // The GNU ?: puts a text in place of a null string, which must not be added to a std::string.
    // The device and context are left open, so the tone can go on after this function returns.
    say(std::string("openal: device \"") + (alcGetString(device, ALC_DEVICE_SPECIFIER) ?: "") + "\", " +
        (alGetString(AL_VERSION) ?: "?") + ", EFX " +
        (alcIsExtensionPresent(device, "ALC_EXT_EFX") ? "present" : "absent") + ", the tone " +
        (state == AL_PLAYING ? "playing" : "not playing"));
}

// Filled by graphics and used by tick on later frames. It sits at namespace scope because the
// frames come after graphics and main have returned.
struct Page {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    int frame = 0;
};
Page page;

// Each browser frame: a cleared screen, a triangle of a mapped buffer, a Dear ImGui window; after 30
// frames the findings' last line.
void tick() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        ImGui_ImplSDL2_ProcessEvent(&e);
    int w = 0, h = 0;
    // Asked anew each frame because the window can be resized.
    SDL_GL_GetDrawableSize(page.window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.05f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Both backends start their frame before ImGui::NewFrame, which uses the display size and
    // input they set; ImGui::Render must come before GetDrawData.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(20, 20));
    ImGui::Begin("Hexhouse probe");
    ImGui::Text("frame %d, %d x %d", page.frame, w, h);
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(page.window);
    // The test is for equality so that the two lines are printed once, though the loop goes on
    // drawing. The count rises after drawing, so the window shows 0 on the first frame and 29 on
    // the thirtieth.
    if (++page.frame == 30) {
        say("frames: 30 drawn");
        say("done");
    }
}

void graphics() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        say(std::string("sdl: SDL_Init failed: ") + SDL_GetError());
        return;
    }
    SDL_version v;
    SDL_GetVersion(&v);
    // The attributes apply to windows and contexts created after them, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    page.window = SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 360,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    // One test below covers both failures: without a window no context is tried and gl stays null.
    page.gl = page.window ? SDL_GL_CreateContext(page.window) : nullptr;
    if (!page.gl) {
        say(std::string("sdl: no OpenGL ES 3 context: ") + SDL_GetError());
        return;
    }
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
    // emscripten maps a buffer only to overwrite all of the range it maps.
    const auto maps = [](GLbitfield access) {
        // Maps the 64 bytes of the buffer bound above. Unmapping is tried only after a successful
        // map, and both must succeed for the result to be true.
        const bool mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, 64, access) != nullptr;
        return mapped && glUnmapBuffer(GL_ARRAY_BUFFER);
    };
    const bool writeOnly = maps(GL_MAP_WRITE_BIT);
    const bool invalidating = maps(GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    say("sdl: " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch) +
        ", video driver " + SDL_GetCurrentVideoDriver() + ", " +
        reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", GLSL " +
        reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)) +
        ", glMapBufferRange for writing " + (writeOnly ? "maps" : "fails") +
        ", for writing the whole range " + (invalidating ? "maps" : "fails"));
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Without a file name Dear ImGui neither loads nor saves its window settings.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(page.window, page.gl);
    ImGui_ImplOpenGL3_Init("#version 300 es");
    say(std::string("imgui: ") + ImGui::GetVersion() + " on OpenGL ES 3");
    // 0 frames a second lets the browser pace tick with requestAnimationFrame. With false the call
    // returns at once, so main finishes normally while the frames go on.
    emscripten_set_main_loop(tick, 0, false);
}

} // namespace

int main() {
    exceptions();
    maths();
    physics();
    navigation();
    fontsAndPictures();
    threads();
    sound();
    graphics();
    return 0;
}
