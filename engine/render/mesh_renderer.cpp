/*
 * Registers the settings of mesh renderers and billboards by name and enters each enabled
 * component in its own list of the world's RenderScene. The lists are given the component itself,
 * so onDisable has to take out what onEnable put in; no drawing happens here.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_scene.h"

namespace hex {

HEX_DESCRIBE(MeshRenderer) {
    c.field("mesh", &MeshRenderer::mesh);
    c.field("color", &MeshRenderer::color);
    c.field("texture", &MeshRenderer::texture);
    c.field("tiling", &MeshRenderer::tiling);
    c.field("emission", &MeshRenderer::emission);
    c.field("unlit", &MeshRenderer::unlit);
}

void MeshRenderer::onEnable() {
    RenderScene::of(world()).meshRenderers.add(*this);
}
void MeshRenderer::onDisable() {
    RenderScene::of(world()).meshRenderers.remove(*this);
}

HEX_DESCRIBE(Billboard) {
    c.field("size", &Billboard::size);
    c.field("color", &Billboard::color);
    c.field("texture", &Billboard::texture);
    c.field("additive", &Billboard::additive);
}

void Billboard::onEnable() {
    RenderScene::of(world()).billboards.add(*this);
}
void Billboard::onDisable() {
    RenderScene::of(world()).billboards.remove(*this);
}

} // namespace hex
