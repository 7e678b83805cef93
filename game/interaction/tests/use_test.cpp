// The look-at probe and the use button, in the carried-item tests' room with ScriptUse added on
// "GameScripts": one thing at a time is put on the probe ray, and the use button, the prompt line and the
// thing are read back.
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "game/furniture/tests/furniture_rig.h"
#include "game/interaction/ScriptUse.h"
#include "game/interaction/tests/item_room.h"
#include "game/tests/allocations.h"

#include <functional>

#include "engine/physics/rigidbody.h"

namespace items_test {
namespace {

using furniture_test::setField;

// Positions in kCarried and in the item room's own lists: kCarried[6] is TakeHammer and
// kCarried[12] is Takesou. Reordering that array means changing these numbers too.
constexpr int kHammerItem = 6, kPailItem = 12;

// What the player sees after a frame: the use button, the prompt line (shown or not) and its text.
struct Shows {
    bool button;
    bool line;
    std::string text;
    // Compares all three members, so a single EXPECT_EQ checks the button, the line and its text
    // together.
    bool operator==(const Shows&) const = default;
};
// googletest prints values through this operator, so a failed comparison reads as words and not as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Shows& s) {
    return os << "button " << (s.button ? "shown" : "hidden") << ", line " << (s.line ? "shown" : "hidden")
              << " \"" << s.text << "\"";
}
// The line's visibility and its text are separate facts. kClear has no button but leaves the line
// active with empty text, while kNothing also hides the line.
const Shows kShow{true, true, ""}, kClear{false, true, ""}, kNothing{false, false, ""};
// After a frame of nothing in view, a keep leaves the line hidden and empty.
const Shows kKeepAfterNothing{true, false, ""};
// A refusal: the line is shown with a text while the button stays hidden.
Shows message(std::string text) {
    return {false, true, std::move(text)};
}

// A box collider 0.3 wide on the object (set before the shape is built, or refreshed).
void box(SceneObject& o) {
    BoxCollider& c = o.add<BoxCollider>();
    c.size = Vec3(0.3f);
    c.refresh();
}

// The room with ScriptUse wired to real behaviours whose flags the tests set directly. The
// pointers are filled in by SetUp and belong to objects of the world, so a test that removes such
// an object must not use its pointer afterwards.
struct UseRoom : ItemRoom {
    ScriptUse* use = nullptr;
    SceneObject* thing = nullptr; // a plain collider given the tag of each case
    PlaceFuse* fuse = nullptr;
    PlaceCleEau* valve = nullptr;
    WaterPlacescript* pump = nullptr;
    sebella* tap = nullptr;
    CablePige* wire = nullptr;
    PortePrison* prison = nullptr;

    // The object is given the name that SetUp later writes after "@" in a reference, so the two
    // spellings must agree.
    template <class T> T& flagHolder(const std::string& name) { return w.createObject(name).add<T>(); }

    // Objects come first and references second, so each "@" name below stands for an object that
    // exists by then. One frame is run at the end, before the test body starts.
    void SetUp() override {
        load();
        SceneObject& scripts = *w.findPath("GameScripts");
        use = &scripts.add<ScriptUse>();
        fuse = &flagHolder<PlaceFuse>("PlaceFuse");
        valve = &flagHolder<PlaceCleEau>("PlaceCleEau");
        pump = &flagHolder<WaterPlacescript>("WaterPlace");
        tap = &flagHolder<sebella>("sebella");
        wire = &flagHolder<CablePige>("CablePige");
        SceneObject& prisonDoor = w.createObject("PortePrison");
        // Unlike the plain flag holders, this door has a tag, a box and an audio source, because a
        // test puts it on the ray and presses it.
        prisonDoor.tag = "PortePrison";
        box(prisonDoor);
        prisonDoor.add<AudioSource>();
        prison = &prisonDoor.add<PortePrison>();
        park(prisonDoor);
        // Fields are found by their registered names, so the doubled letters in these strings are
        // part of the names and have to stay as they are.
        for (auto [field, path] : {std::pair{"cam", "@Player/CameraHolder/Camera"},
                                   {"scripttakte", "@GameScripts"},
                                   {"ttextgameobect", "@Interface/Prompt"},
                                   {"ttext", "@Interface/Prompt"},
                                   {"buttonUse", "@Interface/Use"},
                                   {"PlaceFusee", "@PlaceFuse"},
                                   {"PlaceCleEauu", "@PlaceCleEau"},
                                   {"WaterPlacescriptt", "@WaterPlace"},
                                   {"sebellaa", "@sebella"},
                                   {"CcablePige", "@CablePige"},
                                   {"PortePrisonn", "@PortePrison"}})
            setField(*use, field, Value(path));
        // Tag and layer are changed from case to case, so one object can stand for each kind of
        // thing the probe may meet.
        thing = &w.createObject("Thing");
        box(*thing);
        park(*thing);
        w.advanceFrames(1);
    }

    // Moves the object far off the ray without removing it, so it can be brought back later. No
    // frame is run here, so what the player sees does not change until the next one.
    static void park(SceneObject& o) { o.transform().setPosition({0, 20, 40}); }
    // Reads the objects' own active state and the stored text directly, so it reports what the
    // last frame left behind.
    Shows shows() const {
        const SceneObject& line = *w.findPath("Interface/Prompt");
        return {w.findPath("Interface/Use")->activeSelf(), line.activeSelf(), line.get<Text>()->text};
    }
    // One frame with `o` on the probe ray, `distance` ahead of the camera.
    Shows looking(SceneObject& o, float distance = 1.0f) {
        putInView(o, distance);
        return shows();
    }
    // The thing stays on the ray afterwards. Calling this again with another tag is therefore like
    // moving the view straight from one thing to the next, with no empty frame between.
    Shows lookingAtTag(const std::string& tag, float distance = 1.0f) {
        thing->tag = tag;
        return looking(*thing, distance);
    }
    // A frame with nothing in view.
    void lookAway() {
        // Parks the shared thing alone. An object that a test made or placed itself has to be
        // parked by that test.
        park(*thing);
        w.advanceFrames(1);
    }
};

// ------------------------------------------------------------------ the probe

// What is carried and done before a look: the item carried (one at most) and the things' flags.
struct State {
    // Names the flag to raise as a member pointer; null means that empty hands are being tested.
    bool Taking::*with = nullptr;
    bool fuseIn = false, valveOpen = false, pumpRuns = false, pailFilled = false, wireCut = false,
         prisonOn = false;
};

// An aggregate with defaults, so a row spells out just what differs from a thing one unit ahead on
// the normal layer.
struct ProbeCase {
    const char* tag;
    State state;
    Shows expected;
    float distance = 1.0f; // of the thing's middle along the ray; its near face is 0.15 closer
    bool onIgnoredLayer = false;
};

// Indexed by item number. The item test uses the same number for the model, the object in the hand
// and the object in the room, so the order here has to match theirs.
constexpr bool Taking::*kCarried[Taking::kItemCount] = {
    &Taking::TakeFuse,       &Taking::TakeTourneVis,    &Taking::TakeCleEau,         &Taking::TakeCleElectric,
    &Taking::TakeCleLavaboo, &Taking::TakeClePrison,    &Taking::TakeHammer,         &Taking::TakeMusilimun,
    &Taking::TakeObjectCare, &Taking::TakeObjectCercle, &Taking::TakeObjectTriangle, &Taking::Takemgas,
    &Taking::Takesou};

// Each row sets up a state from scratch, looks at nothing for a frame, then looks at the tag and
// compares the three things shown.
TEST_F(UseRoom, ProbeShowsWhatEachTagNeeds) {
    using T = Taking;
    // Rows for one tag step through its conditions. For "sebella", the pail alone is refused, the
    // pail with fuse and valve is still refused, and the button comes up once the pump runs as
    // well. Without the pail the three flags do not help, and the message asks for the pail
    // instead.
    const ProbeCase cases[] = {
        {"PlaceFuse", {}, message("You need a Fuse")},
        {"PlaceFuse", {.with = &T::TakeFuse}, kShow},
        {"PlaceFuse", {.fuseIn = true}, kClear},
        {"PlaceFuse", {.with = &T::TakeHammer, .fuseIn = true}, kClear},
        {"PlaceCleEau", {}, message("You need a Key to water system")},
        {"PlaceCleEau", {.with = &T::TakeCleEau}, kShow},
        {"PlaceCleEau", {.valveOpen = true}, kClear},
        {"PlaceCleEau", {.with = &T::TakeCleEau, .valveOpen = true}, kShow},
        {"WaterPlace", {}, message("You need a water pump switch")},
        {"WaterPlace", {.with = &T::TakeFuse}, message("You need a water pump switch")},
        {"WaterPlace", {.with = &T::TakeCleElectric}, message("You must turn on the electricity")},
        {"WaterPlace", {.with = &T::TakeCleElectric, .fuseIn = true}, kShow},
        {"WaterPlace", {.fuseIn = true, .pumpRuns = true}, kClear},
        {"sebella", {.fuseIn = true, .valveOpen = true, .pumpRuns = true}, message("You need a pail")},
        {"sebella", {.with = &T::Takesou}, message("You must do something")},
        {"sebella",
         {.with = &T::Takesou, .fuseIn = true, .valveOpen = true},
         message("You must do something")},
        {"sebella", {.with = &T::Takesou, .fuseIn = true, .valveOpen = true, .pumpRuns = true}, kShow},
        {"DesactiveFire", {}, message("You need a pail of water to put out the fire")},
        {"DesactiveFire", {.with = &T::Takesou}, message("You must fill it with water")},
        {"DesactiveFire", {.with = &T::Takesou, .pailFilled = true}, kShow},
        {"DesactiveFire", {.pailFilled = true}, kShow},
        {"CablePige", {}, message("You need a Scissors")},
        {"CablePige", {.with = &T::Takemgas}, kShow},
        {"PortePtiteScree2", {.with = &T::Takemgas}, message("You can't open it now")},
        {"PortePtiteScree2", {.wireCut = true}, kShow},
        {"PortePrison", {}, message("You need a key to a prison door")},
        {"PortePrison", {.with = &T::TakeClePrison}, kShow},
        {"PortePrison", {.prisonOn = true}, kShow},
        {"Cadna1", {.prisonOn = true}, message("You need a key to a prison door")},
        {"Cadna1", {.with = &T::TakeClePrison}, kShow},
        {"TrucPourHammer", {}, message("You Need Hammer")},
        {"TrucPourHammer", {.with = &T::TakeHammer}, kShow},
        {"bois0", {}, message("You need Hammer")},
        {"bois1", {}, message("You need Hammer")},
        {"bois2", {}, message("You need Hammer")},
        {"bois3", {.with = &T::TakeTourneVis}, message("You need Hammer")},
        {"bois0", {.with = &T::TakeHammer}, kShow},
        {"bois3", {.with = &T::TakeHammer}, kShow},
        {"CouvertureBoiteColoir", {}, message("You need a Screwdriver")},
        {"CouvertureBoiteColoir", {.with = &T::TakeTourneVis}, kShow},
        {"RodelleLavabeau", {.with = &T::TakeClePrison}, message("You need a Fauct key")},
        {"RodelleLavabeau", {.with = &T::TakeCleLavaboo}, kShow},
        // Keep, whatever is carried: an item, a door, a drawer, a hiding wardrobe, a puzzle's spot whose row
        // waits for its item, a thing that does nothing.
        {"Hammer ", {}, kKeepAfterNothing},
        {"PorteCuisine", {.with = &T::TakeFuse}, kKeepAfterNothing},
        {"TeroireColoireTwo", {}, kKeepAfterNothing},
        {"DoorCachette5", {}, kKeepAfterNothing},
        {"triangle", {}, kKeepAfterNothing},
        {"Library", {.with = &T::TakeHammer}, kKeepAfterNothing},
        // Not a usable tag: a thing of the house, an untagged collider, a blank missing or one too many.
        {"Chair", {}, kNothing},
        {"Untagged", {.with = &T::TakeHammer}, kNothing},
        {"Hammer", {}, kNothing},
        {"PlaceFuse ", {.with = &T::TakeFuse}, kNothing},
        {"DoorGarge", {}, kNothing},
        // Reach: the near face at 1.65 is within it, at 1.75 out of it; the ignored layer is seen through.
        {"Porte1", {}, kKeepAfterNothing, 1.8f},
        {"PortePrison", {}, kNothing, 1.9f},
        {"PortePrison", {}, kNothing, 1.0f, true},
    };
    // Looked up by name, so the spelling has to match the layer's registered name.
    const int ignored = LayerMask::layerNumber("IngoreDetect");
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.tag + "\" at " + std::to_string(c.distance));
        // The whole table runs in one room, so flags raised by the row before must be lowered
        // first; otherwise a refusal row could find the needed item still carried.
        for (auto flag : kCarried)
            taking->*flag = false;
        if (c.state.with) taking->*c.state.with = true;
        // Assigned in every row, false included, which also clears what the previous row had set.
        fuse->FuseAaSaPlace = c.state.fuseIn;
        valve->OuvrirBrasEau = c.state.valveOpen;
        pump->PompeEauFoctione = c.state.pumpRuns;
        tap->IlEsRempli = c.state.pailFilled;
        wire->TuAsDejaUtuliseLeMgas = c.state.wireCut;
        prison->isOn = c.state.prisonOn;
        thing->layer = c.onIgnoredLayer ? ignored : 0;
        // Without this empty frame a keep row would show the line left by the row before it, and
        // the expected kKeepAfterNothing would depend on the order of the table.
        lookAway();
        EXPECT_EQ(lookingAtTag(c.tag, c.distance), c.expected);
    }
    thing->layer = 0;
}

// The looks follow each other without an empty frame, so their order matters: each expectation
// rests on the line left by the look before.
TEST_F(UseRoom, KeepLeavesTheMessageOfTheFrameBefore) {
    // A keep brings up the button but does not touch the line, so the button appears together with
    // the refusal of the previous thing.
    const Shows scissors{true, true, "You need a Scissors"};
    EXPECT_EQ(lookingAtTag("CablePige"), message("You need a Scissors"));
    EXPECT_EQ(lookingAtTag("Porte1"), scissors) << "straight onto a door";
    EXPECT_EQ(lookingAtTag("Hammer "), scissors) << "and on to an item";
    EXPECT_EQ(lookingAtTag("Chair"), kNothing) << "anything else ends it";
    // The chair hid the line, and a keep does not bring it back: the button is shown, the line
    // stays hidden.
    EXPECT_EQ(lookingAtTag("Porte1"), kKeepAfterNothing);
    EXPECT_EQ(lookingAtTag("PortePtiteScree2"), message("You can't open it now"));
    // The cut wire is removed from the house a little later: the hatch behind it still reads it as cut.
    wire->TuAsDejaUtuliseLeMgas = true;
    // The probe has to cope with a reference whose object has left the world. The test does not
    // use the wire pointer after this.
    w.removeNow(wire->object());
    EXPECT_EQ(lookingAtTag("PortePtiteScree2"), kShow);
    // Same tag as the look after the chair, but a different result: the hatch's show left the line
    // active and empty, and the keep preserves that.
    EXPECT_EQ(lookingAtTag("Porte1"), kShow) << "an empty line stays shown and empty";
}

TEST_F(UseRoom, ProbeAtRestAllocatesNothing) {
    const auto frames = [&] {
        // Update is called directly, so the count covers the probe and not the rest of a world
        // frame.
        for (int i = 0; i < 50; ++i)
            use->Update();
    };
    // A keep, a message, a show (the prison door opened before), nothing in reach.
    prison->isOn = true;
    for (const char* tag : {"Porte1", "PlaceFuse", "PortePrison"}) {
        // This first look is outside the count, so the work of changing to a new tag is not
        // measured, just the repeated frames on the same one.
        lookingAtTag(tag);
        EXPECT_EQ(test_support::allocationsDuring(frames), 0u) << tag;
    }
    lookAway();
    EXPECT_EQ(test_support::allocationsDuring(frames), 0u) << "nothing in view";
}

// ------------------------------------------------------------------ the presses

enum class Does { Toggle, Opens };
// One expected press. The reference and class are not repeated here but looked up by tag in
// ScriptUse's own table through rowOf.
struct RowCase {
    const char* tag;
    Does does;
    const char* animationFlag = nullptr; // raised by an opening
    bool Taking::*needs = nullptr;       // carried, or nothing happens; never used up
};

// The row of the tag in ScriptUse's tables: its reference, the class the reference names (its type in the
// registry) and whether it is Use2's.
struct Row {
    std::string field, cls;
    bool second = false;
};
// The tag must match exactly, blanks included, as in " DoorGarge". An unknown tag records a
// failure and gives an empty row, so the caller carries on and is not stopped here.
Row rowOf(const char* tag) {
    for (const ScriptUse::Press& p : ScriptUse::presses())
        if (p.tag == tag) {
            // The declared type of the reference tells which behaviour to create, so the tests
            // need no list of classes of their own.
            const FieldInfo* f = Registry::instance().find("ScriptUse")->field(p.field);
            return {std::string(p.field), f ? f->typeName : "", p.second};
        }
    ADD_FAILURE() << "no row for \"" << tag << "\"";
    return {};
}

// Adds things built from ScriptUse's table, so a press can be followed through to the behaviour it
// calls.
struct Presses : UseRoom {
    // The thing of the tag's row, of the class its reference names: a box collider, an audio source and a
    // state machine on its object, which is named like the class.
    SceneObject& makeTarget(const char* tag) {
        const Row row = rowOf(tag);
        // The object is named after the class for two reasons: the "@" reference below finds it by
        // that name, and behaviour() uses the name to find the component.
        SceneObject& o = w.createObject(row.cls);
        o.tag = tag;
        box(o);
        o.add<AudioSource>();
        o.add<Animator>();
        const ClassInfo* info = Registry::instance().find(row.cls);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference. The check after it guards the null.
        EXPECT_NE(info, nullptr) << row.cls;
        if (info) o.attach(info->create(), info);
        setField(*use, row.field, Value("@" + row.cls));
        park(o);
        return o;
    }
    // Works for objects whose name is their class name, as makeTarget gives them. The things made
    // by makePuzzle are named differently and need puzzle() instead.
    static Component& behaviour(SceneObject& o) { return *o.getByClassName(o.name); }
    // Read through the registry by field name, so the same check serves door classes that are
    // otherwise handled here as plain components.
    static bool isClose(SceneObject& o) {
        Component& c = behaviour(o);
        return c.classInfo()->field("isClose")->get(c).asBool();
    }
    static bool raised(SceneObject& o, const char* flag) { return o.get<Animator>()->GetBool(flag); }
};

// For each row the press must do nothing while a condition is missing and act once it is met. The
// items are given and taken back inside the loop, so rows do not help each other.
TEST_F(Presses, EachRowCallsItsThingUnderItsCondition) {
    const RowCase rows[] = {
        {"Porte1", Does::Toggle},
        {"Porte2", Does::Toggle},
        {"PorteArmoirGrande1Droit", Does::Toggle},
        {"PorteArmoirGrande1Gauche", Does::Toggle},
        {"PorteBloodAndLit", Does::Toggle},
        {"PorteBoiteEctrique", Does::Toggle},
        {"PorteElectrice", Does::Toggle},
        {"PortePtiteChambreCamera", Does::Toggle},
        {"ptitPorteblooddroit", Does::Toggle},
        {"ptitPortebloodGauche", Does::Toggle},
        {"PorteTeroireDroit1", Does::Toggle},
        {"PorteTeroireGauche1", Does::Toggle},
        {"BebKzenaBizzart", Does::Toggle},
        {"PorteBalcon", Does::Toggle},
        {"PorteBitNoum", Does::Toggle},
        {"PorteBloodBizart", Does::Toggle},
        {"PorteCuisine", Does::Toggle},
        {"PorteDirectLavabo", Does::Toggle},
        {"PorteDroitLavabo", Does::Toggle},
        {"PorteGhacheLavabo", Does::Toggle},
        {"PorteTeroireBitNoumDroit", Does::Toggle},
        {"PorteTeroireBitNoumGauche", Does::Toggle},
        {"PorteToilette", Does::Toggle},
        {"PtitArmoireMini", Does::Toggle},
        {" DoorGarge", Does::Toggle},
        {"PorteTeroireCercle1", Does::Toggle},
        {"PorteTeroireCercle2", Does::Toggle},
        {"PorteteroireCercleSalon", Does::Toggle},
        {"TeroireBizzareDroit", Does::Toggle},
        {"TeroireBizzareGauche", Does::Toggle},
        {"TeroireColoireOne", Does::Toggle},
        {"TeroireColoireTwo", Does::Toggle},
        {"TeroireColoireThere", Does::Toggle},
        {"Gjar", Does::Toggle},
        {"PortePtiteScree1", Does::Opens, "OuvrePorte"},
        {"PortePtiteScree2", Does::Opens, "PorteScree2IsOpen"},
        {"PortePtitescree2Etage1", Does::Opens, "PortePtitescree2Etage1OOn"},
        {"PortePtiteScreeETAGE1", Does::Opens, "onmateher"},
        {"RodelleLavabeau", Does::Opens, "RondelleGo", &Taking::TakeCleLavaboo},
        {"book", Does::Opens, "LibraryOn"},
        {"PortePrisonBlood", Does::Opens, "PortePrisonBloodGo"},
    };
    // What two of the things wait for: the padlocks gone, the wire cut.
    LesCadna& padlocks = w.createObject("Padlocks").add<LesCadna>();
    w.advanceFrames(1); // the padlocks start locked
    // Set after the frame above, because the locked start would otherwise come later than this and
    // undo it.
    padlocks.YesYouCan = true;
    wire->TuAsDejaUtuliseLeMgas = true;
    for (const RowCase& r : rows) {
        SCOPED_TRACE(r.tag);
        SceneObject& o = makeTarget(r.tag);
        // The name compared here is the class name, not the tag. These two doors ask another
        // object for leave to open, so they need one more reference than the others.
        if (o.name == "PorteBalcon") setField(behaviour(o), "lesCadna", Value("@Padlocks"));
        if (o.name == "PortePtiteScree2") setField(behaviour(o), "CablePigee", Value("@CablePige"));
        putInView(o);
        const bool second = rowOf(r.tag).second;
        // Still shut for a toggle, flag still down for an opening; the same test serves both
        // refusals below.
        const auto unchanged = [&] {
            return r.does == Does::Toggle ? isClose(o) : !raised(o, r.animationFlag);
        };
        // A row that is not marked as second must ignore Use2, even though its thing is on the
        // ray.
        if (!second) {
            use->Use2();
            EXPECT_TRUE(unchanged()) << "not a row of Use2";
        }
        if (r.needs) {
            use->Use();
            EXPECT_TRUE(unchanged()) << "not without its item";
            taking->*r.needs = true;
        }
        // The row's own mark picks the method, so moving a row between the two tables does not
        // need a change here.
        second ? use->Use2() : use->Use();
        if (r.does == Does::Toggle) {
            EXPECT_FALSE(isClose(o)) << "opened";
            // The door's collider is away while it moves, and a press needs something on the ray
            // to hit. The shutting press goes through Use, whichever method opened the door.
            w.advanceSeconds(1); // the collider is back
            use->Use();
            EXPECT_TRUE(isClose(o)) << "shut";
        } else {
            EXPECT_TRUE(raised(o, r.animationFlag));
        }
        if (r.needs) {
            EXPECT_TRUE(taking->*r.needs) << "not used up";
            // Lowered again so that a later row asking for the same item starts without it.
            taking->*r.needs = false;
        }
        // The object stays in the world, so it has to leave the ray or it would stand in the way
        // of the next row's thing.
        park(o);
    }
}

// SetUp leaves this row's reference unset. Two presses hit the same gap, yet the log must hold
// exactly one line about it.
TEST_F(Presses, AMissingReferenceIsToldOnceAndSkipped) {
    thing->tag = "Gjar";
    putInView(*thing);
    use->Use();
    use->Use();
    const auto& lines = w.log().lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.ends_with("Gjarr is not set; the step is skipped"); }),
              1);
}

TEST_F(Presses, APressOnAnItemTakesItAndNothingElse) {
    SceneObject& door = makeTarget("Porte1");
    // The order matters: the hammer is taken first, so that taking the pail has something to
    // throw.
    for (int i : {kHammerItem, kPailItem}) {
        SCOPED_TRACE(kModels[i]);
        // An item lying before a door, both within reach: the item goes, and the door stays shut.
        putInView(door, 1.4f);
        putInView(*item(i), 0.8f);
        EXPECT_TRUE(shows().button);
        use->Use();
        EXPECT_TRUE(taking->*kCarried[i]);
        EXPECT_TRUE(hand(i)->activeSelf());
        EXPECT_EQ(item(i), nullptr);
        EXPECT_TRUE(isClose(door)) << "the door behind is left alone";
        // Lets the world settle for a frame before the next item is put on the ray.
        w.advanceFrames(1);
    }
    // One item is carried at a time, so the flag of the first goes down when the second is taken.
    EXPECT_FALSE(taking->TakeHammer) << "the hammer was thrown when the pail was taken";
    use->Use(); // the copy of the hammer lies on the floor now: the next press reaches the door
    EXPECT_FALSE(isClose(door));
    EXPECT_TRUE(taking->Takesou);
}

// Uses the door from SetUp. Having the key or having been opened once is enough to open it: the
// key is first missing, then carried, then taken away again while isOn remains set.
TEST_F(Presses, PrisonDoorOpensWithKey) {
    SceneObject& door = prison->object();
    putInView(door);
    use->Use();
    EXPECT_TRUE(prison->isClose) << "locked: neither the key nor opened before";
    EXPECT_FALSE(prison->isOn);
    taking->TakeClePrison = true;
    use->Use();
    EXPECT_FALSE(prison->isClose);
    EXPECT_TRUE(prison->isOn);
    // Waits out the movement, so that the next press finds the door's collider again.
    w.advanceSeconds(1);
    use->Use();
    EXPECT_TRUE(prison->isClose) << "it shuts, key or not";
    EXPECT_TRUE(taking->TakeClePrison) << "the key is not used up";
    // From here isOn is the one thing that can unlock the door, so the next opening proves that it
    // is remembered.
    taking->TakeClePrison = false;
    w.advanceSeconds(1);
    use->Use();
    EXPECT_FALSE(prison->isClose) << "unlocked for good";
    w.advanceSeconds(1);
    use->Use();
    EXPECT_TRUE(prison->isClose);
}

// ------------------------------------------------------------------ the puzzles' presses

struct PuzzlePresses : Presses {
    // A puzzle's thing: its tag on a box in view, the behaviour of the class its row's reference names with
    // an audio source and a state machine.
    SceneObject& makePuzzle(const char* tag) {
        const Row row = rowOf(tag);
        SceneObject& o = w.createObject(std::string("Thing ") + tag);
        o.tag = tag;
        box(o);
        o.add<AudioSource>();
        o.add<Animator>();
        const ClassInfo* info = Registry::instance().find(row.cls);
        EXPECT_NE(info, nullptr) << row.cls;
        if (info) o.attach(info->create(), info);
        // Redirects ScriptUse from SetUp's holder to this object. After that, fuse, valve and the
        // other pointers still mean the holders, while the press acts on the thing made here.
        setField(*use, row.field, Value("@" + o.name));
        park(o);
        // The behaviour gets a frame before a test writes its fields, so what it sets up at its
        // start does not overwrite them.
        w.advanceFrames(1);
        return o;
    }
    // The puzzle behaviour on a thing made above.
    static Component& puzzle(SceneObject& o) {
        for (const auto& c : o.components())
            if (c->classInfo() && c->className() != "Animator" && c->className() != "AudioSource" &&
                c->className() != "BoxCollider")
                return *c;
        throw std::runtime_error("no puzzle on " + o.name);
    }
    // Some results are a bool and others a number. For currentCameraIndex, 0 counts as not acted
    // and 1 as acted.
    static bool truthy(Component& c, const char* field) {
        const Value v = c.classInfo()->field(field)->get(c);
        return v.isBool() ? v.asBool() : v.asInt() != 0;
    }
};

// Each row is pressed without its item, where nothing may happen, then with it, where the thing
// must act and the item is either kept or used up.
TEST_F(PuzzlePresses, RowsNeedTheirItemCarried) {
    enum class Item { Kept, UsedUp };
    struct Case {
        const char* tag;
        bool Taking::*needs; // nullptr: whatever is carried
        // Checked after the successful press by reading the carried flag again: still raised for
        // Kept, lowered for UsedUp.
        Item item;
        // What the thing needs besides (set on it before the presses), and whether its operation acted.
        std::function<void(PuzzlePresses&, SceneObject&)> ready;
        std::function<bool(PuzzlePresses&, SceneObject&)> acted;
    };
    using T = Taking;
    // These helpers return a function that captures just the name and looks up the component when
    // called, so one helper can serve rows whose things do not exist yet.
    const auto field = [](const char* name) {
        return [name](PuzzlePresses&, SceneObject& o) { return truthy(puzzle(o), name); };
    };
    const auto raised = [](const char* flag) {
        return [flag](PuzzlePresses&, SceneObject& o) { return o.get<Animator>()->GetBool(flag); };
    };
    const auto nothing = [](PuzzlePresses&, SceneObject&) {};
    const auto set = [](const char* name, const char* value) {
        return [name, value](PuzzlePresses&, SceneObject& o) {
            setField(puzzle(o), name, parseValueText(value));
        };
    };
    // A plank counts as knocked loose once its body is no longer kinematic and is left to the
    // physics.
    const auto plank = [](int n) {
        return [n](PuzzlePresses& p, SceneObject&) {
            return !p.w.findPath("Plank")->get<Rigidbody>()->isKinematic && n >= 0;
        };
    };
    const auto planks = [](PuzzlePresses& p, SceneObject& o) {
        // The four plank rows share one body: the first creates it, the later ones find it again.
        SceneObject& body = p.w.findPath("Plank") ? *p.w.findPath("Plank") : p.w.createObject("Plank");
        if (!body.get<Rigidbody>()) body.add<Rigidbody>();
        // The row before has set the body loose, so it is fixed again here; otherwise the check
        // for no action without the hammer would fail at once.
        body.get<Rigidbody>()->setKinematic(true);
        Component& c = *o.getByClassName("Lesquatrebois");
        // All four slots point at the same body, so whichever slot a press uses, the result can be
        // read in one place.
        setField(c, "rb", Value(ValueList(4, Value("@Plank"))));
    };
    const Case rows[] = {
        {"PlaceFuse", &T::TakeFuse, Item::UsedUp, nothing, field("FuseAaSaPlace")},
        {"WaterPlace", &T::TakeCleElectric, Item::UsedUp,
         [](PuzzlePresses& p, SceneObject& o) {
             // The condition is set on SetUp's holder, which the reference below names, and not on
             // the thing that the PlaceFuse row made.
             p.fuse->FuseAaSaPlace = true;
             Component& c = *o.getByClassName("WaterPlacescript");
             setField(c, "PlaceFuuse", Value("@PlaceFuse"));
             setField(c, "take", Value("@GameScripts"));
         },
         field("PompeEauFoctione")},
        {"PlaceCleEau", &T::TakeCleEau, Item::UsedUp, nothing, field("OuvrirBrasEau")},
        {"sebella", &T::Takesou, Item::Kept,
         [](PuzzlePresses& p, SceneObject& o) {
             // The tap needs all three at once, again set on SetUp's holders. They are not lowered
             // afterwards, so later rows run with them raised.
             p.fuse->FuseAaSaPlace = p.valve->OuvrirBrasEau = p.pump->PompeEauFoctione = true;
             Component& c = *o.getByClassName("sebella");
             setField(c, "PlaceClleEau", Value("@PlaceCleEau"));
             setField(c, "WaterPlacescriptt", Value("@WaterPlace"));
             setField(c, "placefuse", Value("@PlaceFuse"));
         },
         field("IlEsRempli")},
        {"CablePige", &T::Takemgas, Item::Kept, nothing, field("TuAsDejaUtuliseLeMgas")},
        {"triangle", &T::TakeObjectTriangle, Item::UsedUp, nothing, field("triangle")},
        {"cercle", &T::TakeObjectCercle, Item::UsedUp, nothing, field("cercle")},
        {"care", &T::TakeObjectCare, Item::UsedUp, nothing, field("care")},
        {"Vis1", &T::TakeTourneVis, Item::Kept, nothing, field("Vis1Ok")},
        {"Vis2", &T::TakeTourneVis, Item::Kept, nothing, field("Vis2Ok")},
        {"bois0", &T::TakeHammer, Item::Kept, planks, plank(0)},
        {"bois1", &T::TakeHammer, Item::Kept, planks, plank(1)},
        {"bois2", &T::TakeHammer, Item::Kept, planks, plank(2)},
        {"bois3", &T::TakeHammer, Item::Kept, planks, plank(3)},
        {"Cadna1", &T::TakeClePrison, Item::Kept, nothing, field("Cadna1")},
        {"TrucPourHammer", &T::TakeHammer, Item::Kept, nothing, field("TrucPourHammer")},
        // Whatever is carried.
        {"CouvertureBoiteColoir", nullptr, Item::Kept,
         [&](PuzzlePresses& p, SceneObject& o) { set("Vis1Ok", "true")(p, o), set("Vis2Ok", "true")(p, o); },
         raised("CouvertureBoiteColoirOpen")},
        {"ButonSwitchCamera", nullptr, Item::Kept, nothing, field("currentCameraIndex")},
        {"BebNfak", nullptr, Item::Kept, nothing, raised("bebNfa9On")},
    };
    for (const Case& r : rows) {
        SCOPED_TRACE(r.tag);
        SceneObject& o = makePuzzle(r.tag);
        // Conditions are in place before the first press, so when that press does nothing, the
        // missing item is the reason.
        r.ready(*this, o);
        putInView(o);
        // Rows without an item have no refusal to test and go straight to the press that must act.
        if (r.needs) {
            use->Use();
            EXPECT_FALSE(r.acted(*this, o)) << "not without its item";
            taking->*r.needs = true;
        }
        use->Use();
        EXPECT_TRUE(r.acted(*this, o));
        if (r.needs) {
            EXPECT_EQ(taking->*r.needs, r.item == Item::Kept) << (r.item == Item::Kept ? "kept" : "used up");
            taking->*r.needs = false;
        }
        park(o);
    }
}

// Follows two items to where they are used up, which needs references that the table's rows leave
// out.
TEST_F(PuzzlePresses, ScrewdriverAndPailUsedUp) {
    SceneObject& cover = makePuzzle("CouvertureBoiteColoir");
    // The table's row for this cover does not set this reference. With it, the cover can reach the
    // carried flags and the screwdriver is seen to go.
    setField(*cover.getByClassName("CouvertureBoiteColoir"), "take", Value("@GameScripts"));
    setField(*cover.getByClassName("CouvertureBoiteColoir"), "Vis1Ok", Value(true));
    setField(*cover.getByClassName("CouvertureBoiteColoir"), "Vis2Ok", Value(true));
    putInView(cover);
    taking->TakeTourneVis = true;
    use->Use();
    EXPECT_FALSE(taking->TakeTourneVis);
    park(cover);

    // The fill is the tap's: a pail filled, dropped and taken again still puts the fire out.
    SceneObject& fire = w.createObject("Burning");
    SceneObject& hiss = makePuzzle("DesactiveFire");
    setField(*hiss.getByClassName("DesactiveFire"), "fire", Value("@Burning"));
    setField(*hiss.getByClassName("DesactiveFire"), "sebela", Value("@sebella"));
    takeFromStart(kPailItem);
    ASSERT_TRUE(taking->Takesou);
    putInView(hiss);
    use->Use();
    EXPECT_TRUE(w.findPath("Burning")) << "an empty pail";
    // The flag sits on the tap and not on the pail, which is why throwing the pail below does not
    // empty it.
    tap->IlEsRempli = true;
    taking->Jeter();
    ASSERT_FALSE(taking->Takesou);
    // Filled but not carried. The probe's table shows the button in this state, yet the press has
    // to leave the fire burning.
    use->Use();
    EXPECT_TRUE(w.findPath("Burning")) << "no pail";
    // The thing has to leave the ray, or it would compete with the pail lying on the floor.
    park(hiss);
    putInView(*copy(kPailItem));
    taking->Take();
    ASSERT_TRUE(taking->Takesou);
    // The filled flag and the carried pail now hold together for the first time, so this press is
    // the one that acts.
    putInView(hiss);
    use->Use();
    EXPECT_FALSE(w.findPath("Burning"));
    EXPECT_FALSE(taking->Takesou) << "the pail is used up";
    (void)fire;
}

} // namespace
} // namespace items_test
