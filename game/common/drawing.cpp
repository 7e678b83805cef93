/*
 * Collects mesh renderers and billboards under a root into one list of handles, which setDrawing
 * later walks to enable or disable them, passing over handles that no longer yield a component.
 */
#include "game/common/drawing.h"

#include "engine/render/mesh_renderer.h"

namespace game {

std::vector<hex::Ref<hex::Component>> renderersBelow(hex::SceneObject& root, bool includeInactive) {
    std::vector<hex::Ref<hex::Component>> r;
    for (hex::MeshRenderer* m : root.getInChildren<hex::MeshRenderer>(includeInactive))
        r.emplace_back(m);
    for (hex::Billboard* b : root.getInChildren<hex::Billboard>(includeInactive))
        r.emplace_back(b);
    return r;
}

void setDrawing(const std::vector<hex::Ref<hex::Component>>& renderers, bool on) {
    for (const auto& r : renderers)
        if (hex::Component* c = r.get()) c->setEnabled(on);
}

} // namespace game
