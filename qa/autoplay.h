#pragma once
// The autoplay bot: plays the game by itself through the input a player gives (menu buttons, the axes,
// mouse looks, the on-screen buttons), following the house's progression read from
// assets/design/progression.json. It reads the world to decide (where the player stands and looks, which
// button shows, what the prompt says, what is open) and acts only through hex::Input. Of the witch it knows
// only what a player sees and hears (WitchSenses). Its own timings (its waits at the menu, its pauses)
// are drawn from the seed, so that every seed plays a game of its own.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "qa/autoplay_senses.h"

namespace hex {
class Console;
class SceneObject;
class World;
} // namespace hex

// How the bot plays (the command line's --seed, --difficulty, --goal, --time-limit and --shop).
struct BotOptions {
    unsigned long long seed = 0;     // the key set and the layout it draws first, and the bot's own timings
    std::string difficulty = "baby"; // its choice in the menu: baby, normal or hard
    std::string goal = "escape";     // escape, or lose: let the witch take every day
    double timeLimit = 0;            // seconds of game time before it gives up; 0: none
    // What it buys in the shop: "eye" (the eye warning), "item" (the special item's spot on the blood
    // table), both ("eye,item") or "none"; empty: both where the witch hunts and the goal is to escape.
    std::string shop;
};

class Autoplay {
  public:
    Autoplay(hex::World& world, hex::Console& console, const BotOptions& o);

    // Reads the progression; false with a message when it cannot be used.
    bool load(const std::string& assetRoot, std::string& error);
    // Decides and queues this frame's input; call before each frame.
    void beforeFrame();
    bool finished() const { return phase_ == Phase::Done; }
    bool succeeded() const { return succeeded_; }
    int catches() const { return catches_; }
    int burns() const { return burns_; } // the witch set on fire with the special item
    double gameTime() const;             // seconds of game since the house was loaded
    // Counts the bot's events: a new status, a console query. A frame without one is a steady frame of
    // the bot's, which allocates nothing.
    std::uint64_t events() const { return events_; }
    // What the bot is doing, for the line at the top of the window.
    const std::string& status() const { return status_; }
    // The one line that ends a run.
    void printSummary(std::ostream& out) const;

  private:
    struct Node {
        std::string name;
        char level = 'G';
        hex::Vec3 at{0};
    };
    struct Edge {
        int a = 0, b = 0;
        float length = 0;
        std::string through; // a door's class, a gate ("the fire") or empty
    };
    struct Door {
        std::string cls;
        hex::Vec3 aim{0};
        int from = -1;    // the spot to open it from, or -1: where it is reached
        std::string shut; // the query "CLS.isClose == true"
    };
    struct Step {
        // Burn: carry the special item toward the witch and press its fire button when it shows.
        enum Kind { Go, Use, Wait, Open, Burn } kind = Go;
        int node = -1;
        hex::Vec3 aim{0};
        std::string until; // a console query that holds once the step is done; empty: none
        std::string what;
        double wait = 0;
        int presses = 3;
        bool crouch = false;
        int take = -1; // the item taken, or -1
        std::string gate;
        std::string unlocks; // a locked door this step opens (walking through it with its key)
    };
    // A place to hide from her: a refuge she never enters (its door shut behind), a bed or the box (its
    // hold button), a wardrobe (shut from inside with the use button).
    struct Hide {
        enum Kind { Refuge, Hold, Wardrobe } kind = Refuge;
        int spot = -1;        // where the player hides (in a refuge: where he shuts its door and waits)
        std::string door;     // the door shut behind him, or empty
        std::string shut;     // the query that holds while that door is shut
        hex::Vec3 shutAim{0}; // where to look from the spot to shut it
        std::string button;   // the hold button
        hex::SceneObject* buttonObject = nullptr;        // found again after each load
        bool searched() const { return kind != Refuge; } // searched when she has seen him within her 5 s
    };
    struct Layout {
        std::vector<hex::Vec3> items; // where each item lies at the start
        std::vector<Step> steps;
    };
    enum class Phase { Menu, Loading, Intro, Playing, Lose, Done };
    // What the current step is doing.
    enum class Act { Plan, Walk, OpenDoor, Aim, Press, Settle, Waiting, Hide, Hidden, Seek };

    void decide();

    // Reading the world.
    void findSceneObjects();
    bool holds(const std::string& query);
    bool shown(hex::SceneObject* o) const;
    hex::Vec3 feet() const;
    hex::Vec3 eye() const;
    float yaw() const;   // degrees, 0 = +Z, 90 = +X
    float pitch() const; // degrees, positive looking down
    int nearestNode(const hex::Vec3& p) const;
    int detectLayout() const;
    int detectKeySet() const;
    double now() const;        // game seconds
    bool witchHunting() const; // she has had the player in her eyes lately, as far as he can tell
    bool witchNear(const hex::Vec3& spot) const;
    bool witchWithin(const hex::Vec3& spot, float reach) const;
    bool witchOnStairTo(const hex::Vec3& spot) const; // on a stair that arrives on the spot's floor
    bool routePassesWitch(const hex::Vec3& w, float reach) const; // a spot of route_ within reach of her
    // Walking distances from a spot over the walkways: the player's (through what he has opened) or the
    // witch's (no gate, no crawl).
    void distances(int from, bool player, std::vector<float>& out, std::vector<int>* via = nullptr,
                   int without = -1) const;

    // Acting.
    void press(hex::SceneObject* button);
    void setAxis(const char* axis, float value, float& kept);
    void turnBy(float yawDegrees, float pitchDegrees);          // the view turned with the mouse, in degrees
    bool turnToward(const hex::Vec3& target, float maxDegrees); // true once facing it
    void stopWalking();
    // The player's mesh's way from `from` to `to` into corners_; false when it gives none but the straight
    // one (or, unless `evenNear`, one that keeps near it).
    bool walkOnMesh(bool crouched, const hex::Vec3& from, const hex::Vec3& to, bool evenNear = false);

    // Planning.
    bool plan(int goal, int without = -1); // a route from at_, not through the edge `without`
    bool gateOpen(const std::string& through) const;
    void startStep();
    void fail(const std::string& why);
    void finish(bool ok, const char* how);
    // The house's steps, one act at a time (act_): the plan's next step chosen, the walk, the aim and the
    // press of the use button, the wait for what it does, a wait of the plan's.
    void playStep(double dt);
    bool burnStep(); // the special item's fire button pressed when it shows; true while that takes the frame
    void planStep(const Step& s);
    void aimStep(const Step& s, double dt);
    void settleStep(const Step& s);
    void waitingStep(const Step& s, double dt);
    // The walk along the route, one concern at a time; each ...Step returns true when it takes the frame.
    void walkStep(double dt);
    void arriveStep(bool hiding);                  // the route's end: on to what the step does there
    void openDoorFirst(int door);                  // the door of doors_ is opened before the walk goes on
    bool postureStep(const Edge& edge, double dt); // crouched through a crawl, standing elsewhere
    bool shutDoorStep(const Edge& edge, bool hiding);
    bool giveWayStep(int next, const Edge& edge, const hex::Vec3& feet, const hex::Vec3& target, bool bold,
                     double dt);
    // Stands where he is while she is near (waited counts the wait); true when he goes to hide instead.
    bool waitForWitch(double& waited, const char* why, int next, const hex::Vec3& feet, double dt);
    bool stairWaitStep(int next, const hex::Vec3& feet, const hex::Vec3& target, bool bold, double dt);
    bool reachStep(int next, const hex::Vec3& feet, const hex::Vec3& target, bool last, bool hiding);
    void walkToward(const hex::Vec3& goal, const hex::Vec3& feet, bool last, double dt);
    void unstickStep(int next, const Edge& edge, const hex::Vec3& feet, const hex::Vec3& target, double dt);
    void openDoorStep(double dt); // turns to the door of doorEdge_ and presses the use button until it opens
    void loseStep(double dt);
    void menuStep();
    // The special item: seek the witch with it until its fire button shows (pressed in playStep).
    void seekStep(double dt);
    // Her threat, each frame: to a hiding place (true) when she has seen him or comes near.
    // (waitFor: the spot ahead she stands near, hidden from in a place near by until she has left it)
    bool considerHiding(int waitFor = -1);
    // In a hiding place: its door shut or its button held, then out again once she has gone.
    void hiddenStep(double dt);
    bool witchGone(); // far enough and not coming: out of hiding
    bool isRefuge(int node) const;
    // A seeded draw of the bot's own timings, in [lo, hi].
    double draw(double lo, double hi);

    hex::World& world_;
    hex::Console& console_;
    BotOptions o_;

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> links_; // node -> edges
    std::vector<Door> doors_;
    std::vector<std::string> locked_; // doors not to be planned through until a step unlocks them
    std::vector<std::string> itemObjects_;
    std::vector<std::string> keySetObjects_;
    std::array<Layout, 4> layouts_;
    std::vector<Hide> hides_;
    int startNode_ = 0;

    // The scene's objects the bot looks at, found again after each load.
    const void* sceneSeen_ = nullptr;
    hex::SceneObject* player_ = nullptr;
    hex::SceneObject* camera_ = nullptr;
    hex::SceneObject* useButton_ = nullptr;
    hex::SceneObject* crouchButton_ = nullptr;
    hex::SceneObject* theEnd_ = nullptr;
    hex::SceneObject* escapeEnd_ = nullptr;
    hex::SceneObject* witch_ = nullptr;
    hex::SceneObject* specialButton_ = nullptr;
    hex::SceneObject* dropButton_ = nullptr;
    std::vector<hex::SceneObject*>
        faces_; // a catch's faces: in the open, in a wardrobe, under a bed, in the box
    WitchSenses senses_;
    hex::Vec3 witchStart_{0};
    hex::Random rng_;
    std::vector<std::string> menuStages_;
    double menuPause_ = 0;    // seconds before the next menu press
    bool buyItem_ = false;    // the special item's easier spot bought in the shop
    Step special_;            // its take from the blood table
    std::vector<Step> plan_;  // the steps of this game, in order
    double stepPause_ = 0;    // seconds still paused before the next step
    double burnAt_ = -1e9;    // when the fire button was pressed
    bool burnCounted_ = true; // her scream after that press is counted
    int burns_ = 0;
    double seekPlanned_ = -1e9; // when the way to the witch was last chosen
    bool seeking_ = false;      // the walk is toward the witch, with the special item
    int hiddenIn_ = -1;         // the hiding place the player hides in (his object off), or -1
    bool armed_ = false;        // the special item is in hand
    double hiddenFor_ = 0;      // seconds in the hiding place
    bool hidingRoute_ = false;  // the walk is to a hiding place (hideGoal_), doors opened on the way included
    int hideGoal_ = -1;
    int hidePlace_ = -1; // the place of hides_ it walks to or hides in, or -1: a spot away from her
    int waitFor_ = -1;   // hidden until she has left this spot ahead, or -1
    int hideStage_ = 0;  // in the place: 0 shutting its door or holding, 1 hidden, 2 coming out
    int hidePresses_ = 0;
    double hideAtLeast_ = 0;    // seconds it stays at least, drawn each time
    double sinceHide_ = 1e9;    // seconds since the bot last came out of a hiding place
    double witchWait_ = 0;      // seconds waited for her to pass on this walk
    bool waitCrouched_ = false; // crouched for the wait for her to pass, to stand up when it ends
    double stairWait_ = 0;      // seconds waited at a stair for her to leave its far end

    Phase phase_ = Phase::Menu;
    Act act_ = Act::Plan;
    int menuStage_ = 0;
    double phaseTime_ = 0; // seconds in the phase or act
    double gameStart_ = -1;
    int keySet_ = 0, layout_ = 0;
    std::size_t step_ = 0;
    int pressesLeft_ = 0;
    std::vector<std::string> gates_; // gates the bot has opened
    std::vector<int> route_;         // nodes still to walk, in order
    std::vector<int> routeEdges_;    // the edge that leads to each
    std::size_t routeAt_ = 0;
    std::vector<hex::Vec3> corners_; // a way round on the player's mesh, walked before the next spot
    std::size_t cornerAt_ = 0;
    int meshPlanned_ = -1;   // the route's walk (index) whose corners have been asked of the player's mesh
    int posturedEdge_ = -1;  // the edge whose posture (crouched or standing) has been taken
    double postureWait_ = 0; // seconds still waiting for a crouch or a stand to take
    std::vector<float> playerDist_, witchDist_, routeDist_;
    std::vector<int> via_;
    int at_ = 0;              // the node the player last reached
    int doorEdge_ = -1;       // the door being opened
    int pendingDoor_ = -1;    // the door to open once the walk ends
    bool postureSet_ = false; // crouched or standing as the step wants
    int stuckTries_ = 0;
    double backOff_ = 0; // seconds still walking backward after getting stuck
    hex::Vec3 lastFeet_{0};
    double progressTime_ = 0;
    int catches_ = 0;
    bool caughtShown_ = false;
    int touchFinger_ = 91;
    int pendingRelease_ = 0; // frames until the held finger is lifted
    hex::Vec2 pressAt_{0};
    float vertical_ = 0, horizontal_ = 0;
    bool tabDown_ = false;
    int tabs_ = 0;
    bool succeeded_ = false;
    std::string status_;
    bool trace_ = false; // HEXHOUSE_AUTOPLAY_TRACE: each new status on stderr, with where the player is
    std::string lastStatus_;
    std::uint64_t events_ = 0;
    std::string result_ = "unfinished";
    std::string failure_;
};

// Runs the bot headless until its goal is reached, it gives up or the time limit passes; the exit code.
int runAutoplayHeadless(const BotOptions& o, hex::World& world, hex::Console& console,
                        const std::string& assetRoot);
