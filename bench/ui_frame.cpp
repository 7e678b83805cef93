// The interface's share of a frame: laying out and drawing a busy screen, and the "over a control"
// question the controller asks for every finger.
#include <benchmark/benchmark.h>

#include "engine/ui/widgets.h"

using namespace hex;

namespace {

// A canvas with `count` round buttons, each with an icon and a label, in a grid.
void buildScreen(World& world, int count) {
    SceneObject& canvas = world.createObject("Canvas");
    canvas.add<Canvas>();
    for (int i = 0; i < count; ++i) {
        SceneObject& button = world.createObject("Button " + std::to_string(i), &canvas);
        auto& rect = button.add<UiRect>();
        rect.anchorMin = rect.anchorMax = Vec2(0, 0);
        rect.size = Vec2(60, 60);
        rect.offset = Vec2(40 + float(i % 20) * 62, 40 + float(i / 20) * 62);
        button.add<Image>().circle = true;
        button.add<Button>();
        SceneObject& icon = world.createObject("Icon", &button);
        icon.add<Image>().sprite = Sprite::named("hand");
        SceneObject& label = world.createObject("Label", &button);
        label.add<Text>().text = "Use " + std::to_string(i);
    }
}

void BM_UiDrawList(benchmark::State& state) {
    World world{WorldOptions{.echoLog = false}};
    buildScreen(world, int(state.range(0)));
    Ui& ui = world.system<Ui>();
    for (auto _ : state) {
        ui.buildDrawList();
        benchmark::DoNotOptimize(ui.drawList().commands.data());
    }
}
BENCHMARK(BM_UiDrawList)->Arg(20)->Arg(200);

void BM_UiPointerOverControl(benchmark::State& state) {
    World world{WorldOptions{.echoLog = false}};
    buildScreen(world, int(state.range(0)));
    Ui& ui = world.system<Ui>();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.isPointerOverControl({1100, 650}));
}
BENCHMARK(BM_UiPointerOverControl)->Arg(20)->Arg(200);

} // namespace
