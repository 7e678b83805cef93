/*
 * Checks where elements land on the screen and what they add to the draw list. Rects are asked
 * from Ui straight after the elements are built, as it lays them out on demand, while the drawing
 * tests run a frame first and then read the commands in drawing order. The last part tests how
 * wrapText breaks lines, which needs no world.
 */
#include "engine/ui/tests/ui_fixture.h"

using namespace hex;
using hex::testing::UiFixture;

namespace {

void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.w, want.w, 0.01f);
    EXPECT_NEAR(r.h, want.h, 0.01f);
}

struct LayoutCase {
    int width, height;
    float scale;
    Rect cornerButton; // 160 units square, 120 units in from the bottom-right corner
    Rect insetPage;    // stretched over the screen less 20 units each side
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class LayoutAtWindowSize : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutAtWindowSize, KeepsAnchorsAndScales) {
    const LayoutCase& c = GetParam();
    // The size is set before a rect is asked for, since a layout once made is kept for the rest of
    // the frame.
    resize(c.width, c.height);
    // At 1280x720 the anchor is the corner (1280, 0), the offset puts the centre at (1160, 120),
    // and half of 160 off that gives the lower left corner (1080, 40). At scale 2 the size and the
    // offset double.
    SceneObject& button = element("Use", {1, 0}, {1, 0}, {160, 160}, {-120, 120});
    // With the anchors at opposite corners, size is added to the screen's: -40 takes 20 units off
    // each side.
    SceneObject& page = element("Page", {0, 0}, {1, 1}, {-40, -40}, {0, 0});
    EXPECT_NEAR(ui.scaleOf(button), c.scale, 1e-4f);
    expectRect(ui.screenRect(button), c.cornerButton);
    expectRect(ui.screenRect(page), c.insetPage);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutAtWindowSize,
    ::testing::Values(LayoutCase{1280, 720, 1, {1080, 40, 160, 160}, {20, 20, 1240, 680}},
                      LayoutCase{2560, 1440, 2, {2160, 80, 320, 320}, {40, 40, 2480, 1360}},
                      // twice as wide only: width and height count half each, scale sqrt(2)
                      LayoutCase{2560,
                                 720,
                                 1.41421f,
                                 {2560 - 120 * 1.41421f - 80 * 1.41421f, 120 * 1.41421f - 80 * 1.41421f,
                                  160 * 1.41421f, 160 * 1.41421f},
                                 {20 * 1.41421f, 20 * 1.41421f, 2560 - 40 * 1.41421f, 720 - 40 * 1.41421f}}));

TEST_F(UiFixture, ChildrenUseTheParentPivot) {
    // A panel whose bottom-left corner is its pivot, and a child stretched across its top half.
    SceneObject& panel = element("Panel", {0, 0}, {0, 0}, {400, 200}, {100, 50}, nullptr, {0, 0});
    // The strip's anchors span the upper half of the panel: 200 * 0.5 = 100 high, starting at 50 +
    // 100 = 150.
    SceneObject& strip = element("Strip", {0, 0.5f}, {1, 1}, {0, 0}, {0, 0}, &panel);
    SceneObject& plain = world.createObject("No rect", &panel); // fills its parent
    expectRect(ui.screenRect(panel), {100, 50, 400, 200});
    expectRect(ui.screenRect(strip), {100, 150, 400, 100});
    expectRect(ui.screenRect(plain), {100, 50, 400, 200});
}

TEST_F(UiFixture, AnElementUnderNoCanvasHasAnEmptyRect) {
    SceneObject& loose = world.createObject("Loose");
    // With no canvas above there is no screen area to place the rect in, so screenRect gives an
    // empty one.
    loose.add<UiRect>();
    expectRect(ui.screenRect(loose), {0, 0, 0, 0});
}

TEST_F(UiFixture, HidingAnElementHidesItsChildren) {
    SceneObject& page = box("Page", 640, 360);
    page.add<Panel>();
    SceneObject& label = box("Label", 100, 50, &page);
    label.add<Text>().text = "Shop";
    frame();
    EXPECT_EQ(ui.drawList().commands.size(), 3u); // panel, text shadow, text

    // The layout stops at an inactive object, so the label goes with the page though it is still
    // active itself.
    page.setActive(false);
    frame();
    EXPECT_TRUE(ui.drawList().commands.empty());
    EXPECT_FALSE(ui.isPointerOverControl({640, 360}));
}

TEST_F(UiFixture, OverCamerasMarksItsElementAndChildren) {
    SceneObject& captions = box("Captions", 640, 100);
    captions.add<OverCameras>();
    captions.add<Panel>();
    box("Line", 100, 50, &captions).add<Text>().text = "[she screams]";
    box("Hint", 640, 600).add<Text>().text = "Tab";
    frame();
    int marked = 0, hint = 0;
    for (const DrawCommand& c :
         ui.drawList().commands) { // the panel, the line's words (and shadows), the hint's
        // The hint makes two commands, its shadow and its words. The captions make at least three:
        // the panel, whose text is empty, and the line's shadow and words.
        hint += c.text == "Tab";
        marked += c.overCameras;
        EXPECT_EQ(c.overCameras, c.text != "Tab") << c.text;
    }
    EXPECT_EQ(hint, 2);
    EXPECT_GE(marked, 3);
}

TEST_F(UiFixture, ASwitchedOffImageIsNotDrawn) {
    auto& image = box("Icon", 640, 360).add<Image>();
    image.sprite = Sprite::named("hand");
    frame();
    ASSERT_EQ(ui.drawList().commands.size(), 1u);
    EXPECT_EQ(ui.drawList().commands[0].kind, DrawCommand::Kind::Image);
    image.setEnabled(false);
    frame();
    EXPECT_TRUE(ui.drawList().commands.empty());
}

TEST_F(UiFixture, TextIsDrawnScaledWithItsColourAndOpacity) {
    resize(2560, 1440);
    auto& text = element("Prompt", {0, 0}, {0, 0}, {600, 100}, {640, 360}).add<Text>();
    text.text = "You need a Fuse";
    text.fontSize = 30;
    text.color = Color{1, 0.5f, 0, 0.25f};
    // Without the shadow the text is a single command, which the checks below count on.
    text.shadow = false;
    text.alignment = TextAlign::Left;
    frame();
    ASSERT_EQ(ui.drawList().commands.size(), 1u);
    const DrawCommand& d = ui.drawList().commands[0];
    EXPECT_EQ(d.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(d.text, "You need a Fuse");
    EXPECT_FLOAT_EQ(d.fontSize, 60);
    EXPECT_EQ(d.color, (Color{1, 0.5f, 0, 0.25f}));
    EXPECT_EQ(d.align, TextAlign::Left);
    // The offset is scaled like the font: 360 * 2 = 720 is the middle of the element.
    EXPECT_NEAR(d.rect.y + d.rect.h * 0.5f, 720, 0.01f); // one line, centred in the rect
}

TEST_F(UiFixture, CanvasesDrawInSortOrder) {
    // Overlay has no parent, so it is a canvas of its own. The order of the canvases decides here,
    // not that of the panels: Black is made before Below and still drawn after it.
    SceneObject& overlay = world.createObject("Overlay");
    overlay.add<Canvas>().sortOrder = 5;
    auto& top = world.createObject("Black", &overlay).add<Panel>();
    top.color = Color{0, 0, 0, 1};
    box("Below", 640, 360).add<Panel>().color = Color{1, 0, 0, 1};
    frame();
    ASSERT_EQ(ui.drawList().commands.size(), 2u);
    EXPECT_EQ(ui.drawList().commands[1].color, (Color{0, 0, 0, 1}));
}

struct WrapCase {
    std::string text;
    float width;
    std::vector<std::string> lines;
};

class TextWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapping, BreaksAtBlanksWithinTheWidth) {
    // At font size 20 a character is 11 pixels wide.
    EXPECT_EQ(wrapText(GetParam().text, 20, GetParam().width), GetParam().lines);
}

// 132 pixels hold 12 characters: "You must turn" has 13, so it breaks before "turn", while "turn
// on the" has 11 and fits. A word wider than the line stays whole, an empty text still gives one
// empty line, and a newline always breaks.
INSTANTIATE_TEST_SUITE_P(Cases, TextWrapping,
                         ::testing::Values(WrapCase{"", 100, {""}}, WrapCase{"3 am", 100, {"3 am"}},
                                           WrapCase{"You must turn on the electricity",
                                                    11 * 12,
                                                    {"You must", "turn on the", "electricity"}},
                                           WrapCase{"Unbreakablewordhere", 50, {"Unbreakablewordhere"}},
                                           WrapCase{"one\ntwo", 500, {"one", "two"}}));

} // namespace
