// The witch's extent, the one fact her model is built within: every part of her model, in every pose of
// her clips and in the fades between them, her head turned to any side, stays inside her capsule's upright
// cylinder (her navigation agent's radius around her position, from her feet to the capsule's top), so that
// no claw, arm or head comes through a wall or a shut door she stands before; her eyes (Enemy::kEyeHeight)
// stay inside her head (the closed surface of her face); and the intro camera keeps clear of her as she
// walks toward it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/witch/Enemy.h"

namespace hex {
namespace {

struct House {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject* witch = nullptr;
    float radius = 0;

    House() {
        EXPECT_TRUE(w.loadSceneNow("Game").empty());
        w.setFixedFrameTime(0.02);
        witch = w.findByName("Witch");
        radius = w.system<Navigation>().mesh()->settings().agentRadius;
    }
};

// Whether a point lies inside her head: the closed surface that her face's skin, its eye sockets and the
// inside of its mouth make together, by the parity of a ray's crossings of it.
bool insideHead(const SceneObject& witch, Vec3 point) {
    const Vec3 dir = glm::normalize(Vec3(0.31f, 1.0f, 0.17f)); // along no edge of the surface's grid
    int crossings = 0, parts = 0;
    for (const char* part : {"Body/Neck/Head/Skin", "Body/Neck/Head/Sockets", "Body/Neck/Head/Mouth"}) {
        const SceneObject* o = witch.findPath(part);
        const MeshRenderer* m = o ? o->get<MeshRenderer>() : nullptr;
        if (!m || !m->mesh) continue;
        ++parts;
        const Mat4& toWorld = o->transform().localToWorld();
        const auto& v = m->mesh->vertices;
        const auto& idx = m->mesh->indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vec3 a = Vec3(toWorld * Vec4(v[idx[t]].position, 1)),
                       b = Vec3(toWorld * Vec4(v[idx[t + 1]].position, 1)),
                       c = Vec3(toWorld * Vec4(v[idx[t + 2]].position, 1));
            // Moeller-Trumbore: where the ray meets the triangle's plane, and whether inside it.
            const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
            const float det = glm::dot(e1, p);
            if (std::fabs(det) < 1e-12f) continue;
            const Vec3 s = point - a;
            const float u = glm::dot(s, p) / det;
            const Vec3 q = glm::cross(s, e1);
            const float w = glm::dot(dir, q) / det;
            if (u < 0 || w < 0 || u + w > 1) continue;
            if (glm::dot(e2, q) / det > 0) ++crossings;
        }
    }
    return parts == 3 && crossings % 2 == 1;
}

// Where her model reaches, relative to her position, in the frame just played.
struct Reach {
    float out = 0; // farthest from her upright axis
    float top = 0;
    bool eyesInHead = false;
    std::string farthest; // the part that reaches farthest out
};

Reach measure(SceneObject& witch) {
    Reach r;
    const Vec3 at = witch.transform().position();
    for (MeshRenderer* m : witch.getInChildren<MeshRenderer>()) {
        if (!m->mesh) continue;
        const Mat4& toWorld = m->object().transform().localToWorld();
        for (const Vertex& v : m->mesh->vertices) {
            const Vec3 p = Vec3(toWorld * Vec4(v.position, 1)) - at;
            const float out = std::hypot(p.x, p.z);
            if (out > r.out) {
                r.out = out;
                r.farthest = m->object().path();
            }
            r.top = std::max(r.top, p.y);
        }
    }
    return r;
}

TEST(HouseWitchBody, EveryPoseStaysWithinHerRadius) {
    House h;
    SceneObject& witch = *h.witch;
    const auto* capsule = witch.get<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius, h.radius) << "her body for physics is her agent's size";
    // Held in the open in the hall, her flags set by the test alone.
    witch.get<Enemy>()->setEnabled(false);
    witch.getByClassName("RaycastOpenDoorEnnemy")->setEnabled(false);
    witch.get<NavMeshAgent>()->isStopped = true;
    witch.transform().setPosition({-16.5f, -0.076f, -46.0f});
    auto* anim = witch.get<Animator>();
    Transform& head = witch.findPath("Body/Neck/Head")->transform();
    // Each clip alone, from the one before (its fade included), for two of its cycles at least.
    const char* flags[] = {"Walk", "Run", "Wait", "DieEnemy"};
    for (const char* clip : {"Wait", "Walk", "Run", "Walk", "Wait", "Run", "DieEnemy", "Wait"}) {
        for (const char* f : flags)
            anim->SetBool(f, std::string(f) == clip);
        Reach worst;
        int eyesOut = 0;
        for (int i = 0; i < 200; ++i) {
            h.w.advanceFrames(1);
            // Her head as the chase turns it: about the vertical only, to any side.
            head.setRotation(math::euler(0, float(i * 37 % 360), 0));
            Reach r = measure(witch);
            // Her eyes' point, every fourth frame (a ray against her face's triangles is the slow part).
            r.eyesInHead =
                i % 4 != 0 || insideHead(witch, witch.transform().position() + Vec3(0, Enemy::kEyeHeight, 0));
            if (r.out > worst.out) {
                worst.out = r.out;
                worst.farthest = r.farthest;
            }
            worst.top = std::max(worst.top, r.top);
            eyesOut += !r.eyesInHead;
        }
        EXPECT_EQ(eyesOut, 0) << clip << ": frames with her eyes out of her head";
        EXPECT_LE(worst.out, h.radius) << clip << ": " << worst.farthest;
        EXPECT_LE(worst.top, capsule->height) << clip;
    }
}

// The intro: the camera pushes up the hall while she sets off toward it and turns into the living room.
TEST(HouseWitchBody, TheIntroCameraKeepsClearOfHer) {
    House h;
    const SceneObject* camera = h.w.findPath("Cameras/IntroCamera");
    ASSERT_NE(camera, nullptr);
    const float near = camera->get<Camera>()->nearClipPlane;
    float closest = 1e9f;
    while (h.w.time() < 12) {
        h.w.advanceFrames(1);
        const Vec3 d = camera->transform().position() - h.witch->transform().position();
        closest = std::min(closest, std::hypot(d.x, d.z));
    }
    EXPECT_GT(closest, h.radius + near + 0.25f) << "her body fills the intro's picture";
}

} // namespace
} // namespace hex
