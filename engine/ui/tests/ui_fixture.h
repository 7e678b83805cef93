#pragma once
// A world with a 1280x720 canvas and helpers to build interface elements in code.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"

namespace hex::testing {

struct UiFixture : ::testing::Test {
    World world{WorldOptions{.echoLog = false}};
    Input& input = world.system<Input>();
    Ui& ui = world.system<Ui>();
    SceneObject& canvas = world.createObject("Canvas");

    UiFixture() { canvas.add<Canvas>(); }

    // An element under `parent` (the canvas by default) with a rect.
    SceneObject& element(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 offset,
                         SceneObject* parent = nullptr, Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = world.createObject(name, parent ? parent : &canvas);
        auto& r = o.add<UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.size = size;
        r.offset = offset;
        r.pivot = pivot;
        return o;
    }
    // A 200x100 element centred at (x, y) on a 1280x720 screen.
    SceneObject& box(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
        return element(name, {0, 0}, {0, 0}, {200, 100}, {x, y}, parent);
    }
    void resize(int w, int h) {
        world.screen().width = w;
        world.screen().height = h;
    }
    void frame() { world.advanceFrames(1); }
    void tap(Vec2 at) {
        input.touchDown(1, at);
        frame();
        input.touchUp(1, at);
        frame();
    }
};

} // namespace hex::testing
