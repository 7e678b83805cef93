#pragma once
// What must hold after every frame of the game, whoever plays it (the monkey, a replay of its run):
//
//   - every object's transform is finite (no NaN or infinity in a position, rotation or scale);
//   - the player is inside the house's bounds, or his object is hidden by the game;
//   - the lives counter of the days routine reads 0 to 4, the menu's wallet 0 or more (it never wraps);
//   - the picture's size is one a recording holds (1 to Screen::kMostSide pixels a side);
//   - at most one wake-up runs at a time: each day taken falls inside a wake-up, one per wake-up;
//   - no soft-lock: the game never stays unplayable for more than 30 s of game time. Playable is the
//     player's object shown with walking and looking allowed, the end image shown (after the last day or
//     the escape), or the menu; a player who hid himself (a hiding place's IsHolding) is not locked out.
//     While the game's time stands still (time scale 0) with the pause panel shown, the watch waits for the
//     player; stopped without the panel nothing can ever move again, and the watch goes on in frame time;
//   - the witch sees and catches only what her eyes could see: no sighting (her sight ray finding the
//     player, which also raises her latch) and no catch in the open with anything solid between her eyes
//     and where that ray met him: a floor, a stair tread, a wall, a shut door. The line from her eyes (a
//     point inside her head) to that point is cast both ways over every layer; what it may pass is the
//     player, the witch herself, a door or drawer that is open (its isClose false, or a wardrobe's
//     isOpen true) and anything that had moved, or come or gone from the physics world, since her ray
//     was cast (a door's leaf swinging shut after she looked, a thrown item). A catch is tested with the
//     sighting it came from (the last before its frame; there must be one); when that sighting is older
//     than the frame before the catch (the frames between ended on marble or the box, which leave her
//     sight as it was), the line from her eyes to his (his camera) where they stood at the catch must
//     cross no floor, wall or shut door either.
//
// The checker reads the world only (through the class registry where a class is not known here), so a
// replay of a recorded run finds the same broken invariant at the same frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

class Enemy;
class LesDaysPourPlayer;
class Player;
namespace hex {
class Collider;
}

// A time as the checks' reports and the monkey's log print it ("2.50 s").
std::string qaSeconds(double s);

class Invariants {
  public:
    // Longest unplayable stretch allowed, seconds of game time.
    static constexpr double kSoftLockSeconds = 30;
    // A wake-up lasts 17.5 s: two days taken closer together than this come from two wake-ups at once.
    static constexpr double kWakeUpSeconds = 17;

    explicit Invariants(hex::World& world) : world_(world) {}

    // After a frame: the first broken invariant, described with what and where; empty when all hold.
    std::string check();

    // What the run went through (rising edges seen after frames), for the report.
    struct Tally {
        std::int64_t frames = 0;
        int houseLoads = 0, menuLoads = 0, otherLoads = 0;
        int catches = 0, wakeUps = 0, daysTaken = 0, bedSearches = 0, wardrobeSearches = 0, trips = 0,
            cutScenes = 0;
        std::int64_t sightings = 0; // frames in which the witch's sight ray found the player
        int endImages = 0, hides = 0, pauses = 0, adverts = 0;
        double longestUnplayable = 0; // seconds of game time
        double houseSeconds = 0;      // game time spent in the house
        double walked = 0; // metres the player's object moved while shown (jumps of a wake-up left out)
    };
    const Tally& tally() const { return tally_; }
    std::string summary() const;
    // The house's bounds as the checker took them from its colliders (empty before the house is seen).
    const hex::Vec3& boundsMin() const { return boundsMin_; }
    const hex::Vec3& boundsMax() const { return boundsMax_; }

  private:
    // A scene object shown or not, whose rising edges are counted.
    struct Watched {
        hex::Ref<hex::SceneObject> object;
        int* counter = nullptr;
        const char* event = nullptr; // named in a soft-lock's report
        bool was = false;
    };
    void scan();
    void computeBounds();
    bool rising(bool now, bool& was);
    std::string checkTransforms();
    std::string checkPlayer();
    std::string checkDays();
    std::string checkWalletAndScreen();
    std::string checkSoftLock();
    std::string checkSight();
    void scanSolids();
    void watchSolids();
    // The first thing along the segment that her eyes could not see through (see the header's list).
    // `shellOnly`: only floors, walls and shut doors count.
    const hex::Collider* blocker(const hex::Vec3& from, const hex::Vec3& to, std::int64_t castAt,
                                 bool shellOnly, hex::Vec3& at) const;
    void note(const char* event);

    hex::World& world_;
    Tally tally_;
    std::uint64_t loads_ = ~std::uint64_t(0); // the world's scene loads when it scanned last
    hex::Ref<LesDaysPourPlayer> days_;
    hex::Ref<hex::Component> wallet_; // the menu's StartGame, whose field "money" holds the coins
    hex::Ref<Player> player_;
    hex::Ref<hex::SceneObject> endImage_;                // the days routine's end image
    std::vector<hex::Ref<hex::SceneObject>> escapeEnds_; // the escape's end images
    hex::Ref<hex::SceneObject> pausePanel_;              // the pause menu's panel (Setting.ImageSetting)
    std::vector<hex::Ref<hex::Component>> hidingPlaces_; // components with a registered bool IsHolding
    std::vector<Watched> watched_;
    hex::Vec3 boundsMin_{0}, boundsMax_{0};
    bool haveBounds_ = false;

    hex::Vec3 lastPlayerAt_{0};
    bool playerWasShown_ = false;

    // The days and wake-ups.
    int lastCount_ = 0;
    bool wasDying_ = false, wasCatch_ = false, wasHiding_ = false, wasPaused_ = false, wasAdvert_ = false,
         wasEnd_ = false;
    int daysThisWakeUp_ = 0;
    double lastDayTaken_ = -1e9;

    // The witch's sight: her latest sighting as she cast it (the one before this frame's, for a catch),
    // her catch's jump-scare, and every solid collider with the frame since which it has stood still.
    struct Sighting {
        hex::Vec3 from{0}, to{0};
        bool sawPlayer = false;
        std::int64_t frame = -1;
    };
    struct Solid {
        hex::Ref<hex::Collider> collider;
        hex::Ref<hex::Component> leaf; // the door or drawer it belongs to, if any
        bool openWhenSet = false;      // its flag is isOpen (a wardrobe whose start is shut), else isClose
        bool shell = false;            // a floor, a stair step, a wall, a ceiling
        bool in = false;
        hex::Vec3 at{0};
        hex::Quat turn{1, 0, 0, 0};
        std::int64_t stillSince = 0; // the world's frame count after which it was last seen to change
    };
    hex::Ref<Enemy> witch_;
    hex::Ref<hex::SceneObject> witchScare_;
    bool wasScare_ = false;
    Sighting lastSight_;
    hex::Vec3 herEyes_{0}; // after the last frame: where a catch in the next one measures from
    std::vector<Solid> solids_;
    std::vector<std::pair<const hex::Collider*, std::size_t>> solidIndex_; // sorted by collider

    // The soft-lock watch.
    bool unplayable_ = false;
    double unplayableSince_ = 0; // game time
    double unplayableFor_ = 0;   // game time, and frame time while the game's time stood still
    std::string lastEvent_ = "the opening of the house";
    double lastEventAt_ = 0;
};
