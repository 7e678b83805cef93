/*
 * Registers the camera's fields and turns its pose, field of view and viewport into pixel
 * rectangles, matrices and rays. A camera joins its world's RenderScene when enabled and leaves it
 * when disabled, and main asks that scene for its choice. pixelRect feeds aspect, which feeds the
 * projection and both point conversions, so they agree on the same rectangle. Nothing is cached:
 * each call reads the transform, the fields and the screen size anew.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/render_scene.h"

namespace hex {

HEX_DESCRIBE(Camera) {
    c.field("fieldOfView", &Camera::fieldOfView);
    c.field("nearClipPlane", &Camera::nearClipPlane);
    c.field("farClipPlane", &Camera::farClipPlane);
    c.field("depth", &Camera::depth);
    c.field("viewport", &Camera::viewport);
    c.field("backgroundColor", &Camera::backgroundColor);
}

HEX_DESCRIBE(OverInterface) {}

Camera* Camera::main(World& world) {
    return RenderScene::of(world).mainCamera();
}

void Camera::onEnable() {
    RenderScene::of(world()).cameras.add(*this);
}
void Camera::onDisable() {
    RenderScene::of(world()).cameras.remove(*this);
}

Rect Camera::pixelRect() const {
    const Screen& s = world().screen();
    const Vec4 v = glm::clamp(viewport, Vec4(0), Vec4(1));
    // The size is cut to what is left beyond the corner: x 0.75 with width 0.5 keeps 0.25, so on a
    // 1920 pixel wide screen the rectangle starts at 1440 and is 480 wide.
    const float w = std::fmin(v.z, 1 - v.x), h = std::fmin(v.w, 1 - v.y);
    return Rect{v.x * float(s.width), v.y * float(s.height), w * float(s.width), h * float(s.height)};
}

bool Camera::coversWholeScreen() const {
    return viewport.x <= 0 && viewport.y <= 0 && viewport.x + viewport.z >= 1 && viewport.y + viewport.w >= 1;
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rectangle (a screen of height 0) counts as square, which keeps the division and the
    // projection finite.
    return r.h > 0 && r.w > 0 ? r.w / r.h : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // The inverse of the camera's pose, ignoring scale.
    const Quat inverseRotation = glm::conjugate(transform().rotation());
    // The translation applies first, then the rotation; the conjugate is the inverse only because
    // the rotation is a unit quaternion.
    return glm::mat4_cast(inverseRotation) * glm::translate(Mat4(1), -transform().position());
}

Mat4 Camera::projectionMatrix() const {
    const float nearPlane = std::fmax(nearClipPlane, 1e-4f);
    // Far stays beyond near, since the projection divides by their difference.
    const float farPlane = std::fmax(farClipPlane, nearPlane + 1e-3f);
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearPlane, farPlane);
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    const Rect r = pixelRect();
    // Maps the rectangle to -1..1: a quarter of the way across gives 0.25 * 2 - 1 = -0.5. An empty
    // rectangle gives the centre.
    const float nx = r.w > 0 ? (pixel.x - r.x) / r.w * 2 - 1 : 0;
    const float ny = r.h > 0 ? (pixel.y - r.y) / r.h * 2 - 1 : 0;
    const float tanHalf = math::tan(fieldOfView * math::kDeg2Rad / 2);
    // The direction in camera space that reaches depth 1: its point on the near plane is near times it.
    const Vec3 towardDepthOne{nx * tanHalf * aspect(), ny * tanHalf, 1};
    const Quat rotation = transform().rotation();
    Ray ray;
    ray.origin = transform().position() + rotation * (towardDepthOne * nearClipPlane);
    ray.direction = glm::normalize(rotation * towardDepthOne);
    return ray;
}

Vec3 Camera::worldToScreenPoint(Vec3 point) const {
    const Vec3 local = glm::conjugate(transform().rotation()) * (point - transform().position());
    const Rect r = pixelRect();
    const float tanHalf = math::tan(fieldOfView * math::kDeg2Rad / 2);
    // Points behind the camera come out mirrored, as a projection does; z < 0 tells them apart.
    const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    // The reverse of screenPointToRay's mapping. The replaced z serves only these divisions; the
    // caller gets the true local.z.
    const float nx = local.x / (z * tanHalf * aspect()), ny = local.y / (z * tanHalf);
    return {r.x + (nx + 1) / 2 * r.w, r.y + (ny + 1) / 2 * r.h, local.z};
}

} // namespace hex
