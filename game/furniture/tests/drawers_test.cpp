// The drawers: each raises and lowers its own animation flag, acts only from its state, keeps its collider
// off for 0.6 s after a move, and stays silent when its source is still busy.
#include <gtest/gtest.h>

#include "game/furniture/Drawers.h"
#include "game/furniture/tests/furniture_rig.h"

namespace furniture_test {
namespace {

using furniture::Drawer;

struct DrawerPiece : Piece {
    Drawer& drawer;
    explicit DrawerPiece(const char* cls) : Piece(cls, true), drawer(as<Drawer>()) {
        drawer.openSound = open;
        drawer.closeSound = close;
        w.frame(0.02);
    }
};

TEST(Drawers, OwnFlags) {
    const std::pair<const char*, const char*> rows[] = {
        {"PorteTeroireCercle1", "OpenTeroireCercle1"},
        {"PorteTeroireCercle2", "OpenTeroireCercle2"},
        {"PorteteroireCercleSalon", "PorteteroireCercleSalonONN"},
        {"TeroireBizzareDroit", "TeroireBizzareDroiOOnn"},
        {"TeroireBizzareGauche", "TeroireBizzareGaucheOnn"},
        {"TeroireColoireOne", "yallaoneOpen"},
        {"TeroireColoireTwo", "TeroireColoireThereOnn"},
        {"TeroireColoireThere", "TeroireColoireThereOnnnn"},
        {"Gjar", "GjarOn"},
    };
    for (const auto& [cls, flag] : rows) {
        SCOPED_TRACE(cls);
        DrawerPiece d(cls);
        d.animator().parameters = {flag}; // a flag of another name would be logged
        d.drawer.OpenDoor();
        EXPECT_TRUE(d.animator().GetBool(flag));
        EXPECT_FALSE(d.drawer.isClose);
        EXPECT_TRUE(d.sounds("open"));
        d.run(1);
        d.drawer.CloseDoor();
        EXPECT_FALSE(d.animator().GetBool(flag));
        EXPECT_TRUE(d.drawer.isClose);
        EXPECT_TRUE(d.sounds("close"));
        EXPECT_EQ(d.logLines("no parameter"), 0);
    }
}

TEST(Drawers, StateAndCollider) {
    DrawerPiece d("Gjar");
    d.drawer.CloseDoor();
    EXPECT_EQ(d.drawer.runningSequences(), 0u) << "right after the start it counts as closed";
    EXPECT_TRUE(d.sounding().empty());
    d.drawer.OpenDoor();
    EXPECT_FALSE(d.drawer.colliderOn());
    d.run(0.585);
    EXPECT_FALSE(d.drawer.colliderOn());
    d.run(0.03);
    EXPECT_TRUE(d.drawer.colliderOn());
    d.drawer.OpenDoor();
    EXPECT_EQ(d.drawer.runningSequences(), 0u);
    EXPECT_TRUE(d.drawer.colliderOn());
    EXPECT_TRUE(d.sounding().empty()) << "the open sound is over and nothing new plays";
    d.run(1);
    EXPECT_TRUE(d.sounding().empty()) << "no sound at the end of the phase";
}

TEST(Drawers, QuickCloseIsSilent) {
    DrawerPiece d("TeroireColoireTwo");
    d.drawer.openSound = d.busy;
    d.drawer.OpenDoor();
    d.run(0.3);
    d.drawer.CloseDoor();
    EXPECT_TRUE(d.drawer.isClose);
    EXPECT_FALSE(d.animator().GetBool("TeroireColoireThereOnn"));
    EXPECT_FALSE(d.sounds("close"));
    // Two phases side by side: the first to end turns the collider on again.
    d.run(0.315);
    EXPECT_TRUE(d.drawer.colliderOn());
    EXPECT_EQ(d.drawer.runningSequences(), 1u);
}

} // namespace
} // namespace furniture_test
