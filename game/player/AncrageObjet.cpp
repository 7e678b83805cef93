/*
 * Moves and turns an object towards an anchor set off from the camera, unless the player's Move
 * passes 0.01 on either axis, which lowers it instead.
 */
#include "game/player/AncrageObjet.h"

HEX_DESCRIBE(AncrageObjet) {
    c.field("cameraTransform", &AncrageObjet::cameraTransform).required();
    c.field("smoothSpeed", &AncrageObjet::smoothSpeed);
    c.field("offset", &AncrageObjet::offset);
    c.field("playerScript", &AncrageObjet::playerScript).required();
}

void AncrageObjet::Start() {
    initialRotation = transform().rotation();
}

void AncrageObjet::FixedUpdate() {
    Player* player = need(playerScript);
    hex::Transform* cam = need(cameraTransform);
    if (!player || !cam) return;
    const hex::Vec2 move = player->Move;
    if (std::fabs(move.x) > 0.01f || std::fabs(move.y) > 0.01f) {
        // The drop adds up: ten walking steps put it 50 units down, and the easing later starts
        // from there.
        transform().setPosition(transform().position() + hex::Vec3(0, -5, 0));
        return;
    }
    // The starting rotation is applied before the camera's, so the object keeps its own tilt in
    // the view.
    const hex::Quat target = cam->rotation() * initialRotation;
    transform().setRotation(hex::math::nlerp(transform().rotation(), target, smoothSpeed));
    const hex::Vec3 anchor =
        cam->position() + cam->forward() * offset.z + cam->right() * offset.x + cam->up() * offset.y;
    const hex::Vec3 p = transform().position();
    // With 0.4 a gap of 1 shrinks to 0.6, then to 0.36.
    transform().setPosition(p + (anchor - p) * hex::math::clamp01(smoothSpeed));
}
