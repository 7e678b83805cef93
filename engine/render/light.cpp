/*
 * Registers the fields of lights under fixed names and keeps the world's RenderScene lists in step
 * with the components: onEnable adds the component itself to its list and onDisable removes it, so
 * the two have to stay paired.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/render_scene.h"

namespace hex {

HEX_DESCRIBE(Light) {
    c.field("type", &Light::type);
    c.field("color", &Light::color);
    c.field("intensity", &Light::intensity);
    c.field("range", &Light::range);
    c.field("spotAngle", &Light::spotAngle);
    c.field("falloff", &Light::falloff);
    c.field("shadows", &Light::shadows);
}

void Light::onEnable() {
    RenderScene::of(world()).lights.add(*this);
}
void Light::onDisable() {
    RenderScene::of(world()).lights.remove(*this);
}

HEX_DESCRIBE(ShadowCaster) {}

void ShadowCaster::onEnable() {
    RenderScene::of(world()).shadowCasters.add(*this);
}
void ShadowCaster::onDisable() {
    RenderScene::of(world()).shadowCasters.remove(*this);
}

} // namespace hex
