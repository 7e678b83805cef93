#pragma once
// Cameras. The main picture comes from the active camera with the highest depth; cameras with a
// smaller viewport draw on top of it in their own rectangle. All the maths here works without a
// window, on the screen size in world.screen().
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/ui/draw_list.h"

namespace hex {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    HEX_CLASS(Camera)
  public:
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f; // world units
    float farClipPlane = 1000;
    float depth = 0;
    Vec4 viewport{0, 0, 1, 1}; // x, y, width, height as fractions of the screen, from the bottom left
    Color backgroundColor{0.05f, 0.05f, 0.06f, 1};

    // The camera of the main picture (see RenderScene::mainCamera); nullptr when none takes part.
    static Camera* main(World& world);

    // Where it draws on screen, in pixels from the bottom left.
    Rect pixelRect() const;
    bool coversWholeScreen() const;
    float aspect() const;

    // View (world to camera, +Z ahead) and projection for this left-handed frame; GL clip depth -1..1.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // The ray from the near plane through a screen pixel (origin at the bottom left).
    Ray screenPointToRay(Vec2 pixel) const;
    // A world point on screen: x, y in pixels from the bottom left, z its distance ahead of the camera.
    Vec3 worldToScreenPoint(Vec3 point) const;

    void onEnable() override;
    void onDisable() override;
};

// On a camera's object: the camera is drawn after the interface, over it (a jump-scare's picture hides
// the buttons, the dot and the hint); covering the whole screen, nothing under it is drawn, the interface
// included. A mark without fields: how a picture is drawn is no part of the game's state, which the
// replays' hashes read field by field.
class OverInterface : public Component {};

} // namespace hex
