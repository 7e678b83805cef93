/*
 * Moves a player and other objects in and out of a trigger zone and checks which enter, stay and
 * exit events are heard, and in what order. The zone and the player each carry a Recorder that
 * writes to one shared list, so the list shows the order across both objects. step() empties that
 * list before it advances the world, so a check after it sees only the events of that step.
 */
#include "engine/physics/tests/physics_fixture.h"

namespace hex::test {
namespace {

// Writes every trigger event it hears as "Enter Other", "Stay Other", "Exit Other".
class Recorder : public Behaviour {
  public:
    // Points at the fixture's list. It must be set before the first event, as the handlers use it
    // without a null check.
    std::vector<std::string>* lines = nullptr;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& o) override {
        lines->push_back(object().name + " Enter " + o.object().name);
        // Runs after the line is written, so the enter is on record even if the callback removes
        // the other object.
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override { lines->push_back(object().name + " Stay " + o.object().name); }
    void OnTriggerExit(Collider& o) override { lines->push_back(object().name + " Exit " + o.object().name); }
};

class Triggers : public PhysicsTest {
  protected:
    void SetUp() override {
        zone = &trigger("Zone", {0, 0, 0}, {2, 2, 2});
        zone->add<Recorder>().lines = &lines;
        player = &world.createObject("Player");
        player->tag = "Player";
        // Outside the zone, which reaches from -1 to 1 on each axis. With the centre 0.7 above the
        // feet and a height of 1.4, the body spans y from -1 to 0.4.
        player->transform().setPosition({-5, -1, 0});
        mover = &player->add<CharacterController>();
        mover->height = 1.4f;
        mover->center = {0, 0.7f, 0};
        mover->radius = 0.3f;
        player->add<Recorder>().lines = &lines;
    }
    void step(int frames = 1) {
        lines.clear();
        world.advanceFrames(frames);
    }
    std::vector<std::string> lines;
    SceneObject* zone = nullptr;
    SceneObject* player = nullptr;
    CharacterController* mover = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Triggers, EnterStayExitReachBothObjects) {
    world.advanceFrames(1);
    player->transform().setPosition({0, -1, 0});
    step();
    EXPECT_EQ(lines, (Lines{"Zone Enter Player", "Player Enter Zone"}));
    step();
    EXPECT_EQ(lines, (Lines{"Zone Stay Player", "Player Stay Zone"}));
    // From x = 0 to x = 3: with a radius of 0.3 the near side is at 2.7, well past the zone's edge
    // at 1.
    mover->Move({3, 0, 0}); // walks out
    step();
    EXPECT_EQ(lines, (Lines{"Zone Exit Player", "Player Exit Zone"}));
    step();
    EXPECT_TRUE(lines.empty());
}

TEST_F(Triggers, StaticCollidersDoNotTrip) {
    // Spans x from 0 to 1, inside the zone, but has neither a Rigidbody nor a CharacterController.
    box("Table", {0.5f, 0, 0}, {1, 1, 1});
    step(3);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Triggers, NoExitWhenDeactivatedOrRemovedInside) {
    player->transform().setPosition({0, -1, 0});
    step();
    player->setActive(false);
    step(2);
    EXPECT_TRUE(lines.empty());
    player->setActive(true); // back inside: a fresh enter
    step();
    EXPECT_EQ(lines, (Lines{"Zone Enter Player", "Player Enter Zone"}));
    world.removeNow(*player);
    step(2);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Triggers, ChangesInsideEventsAreSafe) {
    // The zone removes the player as soon as it enters: the player's own enter call is skipped.
    zone->get<Recorder>()->onEnter = [&](Collider& other) { world.removeNow(other.object()); };
    player->transform().setPosition({0, -1, 0});
    step();
    EXPECT_EQ(lines, (Lines{"Zone Enter Player"}));
    step();
    EXPECT_TRUE(lines.empty());
}

TEST_F(Triggers, FallingBodyEntersZone) {
    SceneObject& crate = box("Crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    crate.add<Rigidbody>();
    bool entered = false;
    // The crate's underside starts at 2.75 and the zone's top is at 1, so it has 1.75 to fall. A
    // hundred frames of 0.02 s give it 2 s, and the loop ends at the first enter.
    for (int i = 0; i < 100 && !entered; ++i) {
        step();
        for (const auto& l : lines)
            entered |= l == "Zone Enter Crate";
    }
    EXPECT_TRUE(entered);
}

} // namespace
} // namespace hex::test
