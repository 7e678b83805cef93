/*
 * Shows a use button and a prompt line for the thing in view, and carries out the action when use
 * is pressed. Update and dispatch both cast the probe ray from the camera and go by the tag it
 * hits: Update turns the tag into an Outcome, while dispatch looks up its row in a press table and
 * runs that row's condition and action. Both paths depend on the carried-item flags in Taking,
 * which perform clears when an item is used up. A press does not consult the button, so a rule the
 * action relies on belongs in the row's condition.
 */
#include "game/interaction/ScriptUse.h"

#include <algorithm>
#include <type_traits>

#include "game/interaction/probe_ray.h"

// ================================================================== the look-at probe's tables
namespace {

using Seen = ScriptUse::Seen;

// What a frame's look shows: the use button, and the prompt line.
enum class Kind {
    Show,    // button shown; the line shown, empty
    Keep,    // button shown; the line left exactly as it was (text and visibility)
    Clear,   // button hidden; the line shown, empty
    Message, // button hidden; the line shows `text`
    Nothing, // button hidden; the line emptied and hidden
};
struct Outcome {
    Kind kind;
    // A view, not a copy: the characters must outlive the Outcome, which holds for the string
    // literals in kByFlags.
    std::string_view text;
};
constexpr Outcome show{Kind::Show, {}}, keep{Kind::Keep, {}}, clear{Kind::Clear, {}},
    nothing{Kind::Nothing, {}};
constexpr Outcome message(std::string_view m) {
    return {Kind::Message, m};
}

// Tags whose outcome is always keep are those of the items (Taking's table) and of the presses' rows (below)
// that no row of kByFlags names, and these, which show the button while pressing it does nothing. The
// tags are compared exactly, blanks included.
// clang-format off
constexpr std::string_view kNoAction[] = {"PortePtiteScree3Etage1", "Library"};

// Tags whose outcome depends on what is carried and on the state of the things. Every tag that no table
// names, and an untagged collider: nothing.
struct ProbeRow {
    std::string_view tag;
    // A plain function pointer, so the lambda in a row cannot capture anything; what it decides on
    // has to come in through Seen.
    Outcome (*outcome)(const Seen&);
};
// outcomeOf takes the first row whose tag matches, so a tag belongs here once. Within a row the
// order of the tests decides. For PlaceFuse, a fuse already in place gives clear even while
// TakeFuse is set, a carried fuse with the place empty gives show, and neither gives the message.
// For WaterPlace, TakeCleElectric without the fuse in place asks for the electricity, with the
// fuse in place it gives show, and a working pump without TakeCleElectric gives clear.
constexpr ProbeRow kByFlags[] = {
    {"PlaceFuse",             [](const Seen& s) { return s.TakeFuse || s.FuseAaSaPlace ? (s.FuseAaSaPlace ? clear : show) : message("You need a Fuse"); }},
    {"PlaceCleEau",           [](const Seen& s) { return s.TakeCleEau ? show : s.OuvrirBrasEau ? clear : message("You need a Key to water system"); }},
    {"WaterPlace",            [](const Seen& s) { return !s.TakeCleElectric && !s.PompeEauFoctione ? message("You need a water pump switch")
                                                       : s.TakeCleElectric ? (s.FuseAaSaPlace ? show : message("You must turn on the electricity"))
                                                       : clear; }},
    {"sebella",               [](const Seen& s) { return !s.Takesou ? message("You need a pail")
                                                       : s.OuvrirBrasEau && s.FuseAaSaPlace && s.PompeEauFoctione ? show : message("You must do something"); }},
    {"DesactiveFire",         [](const Seen& s) { return s.IlEsRempli ? show : message(s.Takesou ? "You must fill it with water" : "You need a pail of water to put out the fire"); }},
    {"CablePige",             [](const Seen& s) { return s.Takemgas ? show : message("You need a Scissors"); }},
    {"PortePtiteScree2",      [](const Seen& s) { return s.TuAsDejaUtuliseLeMgas ? show : message("You can't open it now"); }},
    {"PortePrison",           [](const Seen& s) { return s.TakeClePrison || s.isOn ? show : message("You need a key to a prison door"); }},
    {"Cadna1",                [](const Seen& s) { return s.TakeClePrison ? show : message("You need a key to a prison door"); }},
    {"TrucPourHammer",        [](const Seen& s) { return s.TakeHammer ? show : message("You Need Hammer"); }},
    {"bois0",                 [](const Seen& s) { return s.TakeHammer ? show : message("You need Hammer"); }},
    {"bois1",                 [](const Seen& s) { return s.TakeHammer ? show : message("You need Hammer"); }},
    {"bois2",                 [](const Seen& s) { return s.TakeHammer ? show : message("You need Hammer"); }},
    {"bois3",                 [](const Seen& s) { return s.TakeHammer ? show : message("You need Hammer"); }},
    {"CouvertureBoiteColoir", [](const Seen& s) { return s.TakeTourneVis ? show : message("You need a Screwdriver"); }},
    {"RodelleLavabeau",       [](const Seen& s) { return s.TakeCleLavaboo ? show : message("You need a Fauct key"); }},
};
// clang-format on

} // namespace

// ================================================================== the presses' tables

// A row: the tag in view, the reference it acts on (named in the log when it is missing), the condition
// (nullptr: whatever is carried), the action, and the carried-item flag it clears, before or after the
// call (none: every flag stays set).
struct ScriptUse::UseRow {
    // Which carried-item flag a row uses up, and when. With the default null flag, perform leaves
    // Taking alone.
    struct Clear {
        bool Taking::*flag = nullptr;
        // True resets the flag ahead of the action, false after it. The value has no effect while
        // flag is null.
        bool before = false;
    };
    // Compared exactly with the tag of the collider hit, so the leading blank in " DoorGarge" is
    // part of that tag.
    std::string_view tag;
    std::string_view field;
    // Null means no condition, so dispatch tests the pointer before calling it. When a condition
    // fails the action is skipped, but the row still counts as found.
    bool (*condition)(const ScriptUse&);
    // Receives its own row, so that one shared template can read the field name and the flag to
    // clear from it.
    void (*action)(ScriptUse&, const UseRow&);
    Clear clears{};
};

// The conditions and actions that the rows are built from, together with the two press tables and
// the lookups over them. toggle and call take pointers to members as template arguments, so a row
// fixes its reference and its operation at compile time, and an operation that does not belong to
// the referenced type fails to compile.
struct ScriptUse::Tables {
    using Row = UseRow;
    using Clear = UseRow::Clear;

    // Conditions.
    static constexpr bool (*always)(const ScriptUse&) = nullptr;
    // False when Taking is missing, so a row that needs an item does nothing in that case. Having
    // the flag as a template argument gives a separate function per item, of the plain pointer
    // type that a row's condition expects.
    template <bool Taking::*Flag> static bool carrying(const ScriptUse& u) {
        const Taking* taking = u.need(u.scripttakte);
        return taking && taking->*Flag;
    }
    // When the item is used up: its flag cleared before or after the call.
    static constexpr Clear before(bool Taking::*flag) { return {flag, true}; }
    // For example, after(&Taking::TakeFuse) lets PlaceFuse::ActiveFuse run with the flag still
    // set; perform resets it once the call has returned.
    static constexpr Clear after(bool Taking::*flag) { return {flag, false}; }

    // Actions. The toggle rule: OpenDoor while the flag (isClose, unless another is named) is set,
    // CloseDoor otherwise.
    template <auto Field, auto Flag = nullptr> static void toggle(ScriptUse& u, const Row& row) {
        auto* target = u.need(u.*Field, row.field);
        if (!target) return;
        bool closed;
        // Without a Flag argument its type is nullptr_t and isClose is read. The branch not taken
        // is discarded at compile time, so a target whose row names another flag need not have an
        // isClose at all.
        if constexpr (std::is_null_pointer_v<decltype(Flag)>)
            closed = target->isClose;
        else
            closed = target->*Flag;
        // The state was read before perform, so neither a cleared flag nor the door's own call can
        // change which way this press goes.
        perform(u, row, [&] { closed ? target->OpenDoor() : target->CloseDoor(); });
    }
    // One operation of the referenced thing.
    template <auto Field, auto Op> static void call(ScriptUse& u, const Row& row) {
        auto* target = u.need(u.*Field, row.field);
        // Returning ahead of perform keeps the carried item: its flag is not cleared when there
        // was nothing to act on.
        if (!target) return;
        // The result is discarded, so an operation of any return type fits, and a row's flag is
        // cleared whatever the call returned.
        perform(u, row, [&] { (void)(target->*Op)(); });
    }
    // The prison door shuts whenever it is open, and opens only with the prison key or once it has been
    // opened before (isOn: it is unlocked for good).
    // The pail at the fire: carried, and filled at the tap (the tap records the fill).
    static bool carryingAFilledPail(const ScriptUse& u) {
        // The filled state is held by the tap and the carried state by Taking, so the condition
        // needs both objects and is false if either is missing.
        const sebella* tap = u.need(u.sebellaa);
        return carrying<&Taking::Takesou>(u) && tap && tap->IlEsRempli;
    }
    // Works without perform, so a Clear added to this row would have no effect, and TakeClePrison
    // is not reset here.
    static void prisonDoor(ScriptUse& u, const Row& row) {
        PortePrison* door = u.need(u.PortePrisonn, row.field);
        if (!door) return;
        // May be null: closing the door, or opening it once isOn is set, does not depend on what
        // is carried.
        const Taking* taking = u.scripttakte.get();
        // The open door is dealt with first, so shutting it never asks for the key. A closed door
        // with neither the key nor isOn falls through both branches: nothing happens, yet dispatch
        // still reports the press as handled.
        if (!door->isClose)
            door->CloseDoor();
        else if ((taking && taking->TakeClePrison) || door->isOn)
            door->OpenDoor();
    }

    // Runs the action and resets the row's flag on the chosen side of it. For triangle,
    // TakeObjectTriangle is already false while ActivetriangleAnim runs; for PlaceCleEau,
    // TakeCleEau is still true during activePlaceCleEauu and false afterwards. Changing a row from
    // one to the other therefore changes what the called operation would read from the flag.
    template <class F> static void perform(ScriptUse& u, const Row& row, F&& act) {
        // Taking is asked for just when the row uses something up, so a row without a Clear does
        // not depend on it here.
        Taking* taking = row.clears.flag ? u.need(u.scripttakte) : nullptr;
        if (taking && row.clears.before) taking->*row.clears.flag = false;
        act();
        // Written last, so it also overrides whatever the action did to the same flag.
        if (taking && !row.clears.before) taking->*row.clears.flag = false;
    }

    // The sizes come from the definitions further down. Code that turns these arrays into spans
    // has to stand after those definitions, because a span cannot be made from an array of unknown
    // size.
    static const Row use[];
    static const Row use2[];

    // What the probe shows for a tag.
    static Outcome outcomeOf(ScriptUse& u, std::string_view tag);
    // Whether the tag's outcome is keep: an item's, a press's that the probe's flags do not decide, or
    // one that does nothing.
    static bool named(std::string_view tag);
};

// Use's own table: the doors, the drawers, the hatches, the washer, the puzzles.
// The rows of what comes later take the same form, for example:
//   {"DoorCachette1", "DoorCachete1", always, toggle<&ScriptUse::DoorCachete1, &DoorCachette1::isOpen>},
// clang-format off
const ScriptUse::UseRow ScriptUse::Tables::use[] = {
    // tag                         field                          condition                          action
    {"Porte1",                     "porte1",                      always,                            toggle<&ScriptUse::porte1>},
    {"Porte2",                     "porte2",                      always,                            toggle<&ScriptUse::porte2>},
    {"PorteArmoirGrande1Droit",    "PorteArmoirGrande1Droitt",    always,                            toggle<&ScriptUse::PorteArmoirGrande1Droitt>},
    {"PorteArmoirGrande1Gauche",   "PorteArmoirGrande1Gauch",     always,                            toggle<&ScriptUse::PorteArmoirGrande1Gauch>},
    {"PorteBloodAndLit",           "PorteBloodAndLitt",           always,                            toggle<&ScriptUse::PorteBloodAndLitt>},
    {"PorteBoiteEctrique",         "PorteBoiteEctriquee",         always,                            toggle<&ScriptUse::PorteBoiteEctriquee>},
    {"PorteElectrice",             "PorteElectric",               always,                            toggle<&ScriptUse::PorteElectric>},
    {"PortePtiteChambreCamera",    "PortePtiteChambreCameraa",    always,                            toggle<&ScriptUse::PortePtiteChambreCameraa>},
    {"ptitPorteblooddroit",        "ptitPorteblooddroitt",        always,                            toggle<&ScriptUse::ptitPorteblooddroitt>},
    {"ptitPortebloodGauche",       "ptitPortebloodGauchee",       always,                            toggle<&ScriptUse::ptitPortebloodGauchee>},
    {"PorteTeroireDroit1",         "PorteTeroireDroitt1",         always,                            toggle<&ScriptUse::PorteTeroireDroitt1>},
    {"PorteTeroireGauche1",        "PorteTeroireGauchee1",        always,                            toggle<&ScriptUse::PorteTeroireGauchee1>},
    {"BebKzenaBizzart",            "BebKzenaBizzartt",            always,                            toggle<&ScriptUse::BebKzenaBizzartt>},
    {"PorteBalcon",                "PorteBalconn",                always,                            toggle<&ScriptUse::PorteBalconn>},
    {"PorteBitNoum",               "PorteBitNoumm",               always,                            toggle<&ScriptUse::PorteBitNoumm>},
    {"PorteBloodBizart",           "PorteBloodBizartt",           always,                            toggle<&ScriptUse::PorteBloodBizartt>},
    {"PorteCuisine",               "PorteCuisinee",               always,                            toggle<&ScriptUse::PorteCuisinee>},
    {"PorteDirectLavabo",          "PorteDirectLavaboo",          always,                            toggle<&ScriptUse::PorteDirectLavaboo>},
    {"PorteDroitLavabo",           "PorteDroitLavaboo",           always,                            toggle<&ScriptUse::PorteDroitLavaboo>},
    {"PorteGhacheLavabo",          "PorteGhacheLavaboo",          always,                            toggle<&ScriptUse::PorteGhacheLavaboo>},
    {"PorteTeroireBitNoumDroit",   "PorteTeroireBitNoumDroitt",   always,                            toggle<&ScriptUse::PorteTeroireBitNoumDroitt>},
    {"PorteTeroireBitNoumGauche",  "PorteTeroireBitNoumGauchee",  always,                            toggle<&ScriptUse::PorteTeroireBitNoumGauchee>},
    {"PorteToilette",              "PorteToilettee",              always,                            toggle<&ScriptUse::PorteToilettee>},
    {"PtitArmoireMini",            "PtitArmoireMinii",            always,                            toggle<&ScriptUse::PtitArmoireMinii>},
    {" DoorGarge",                 "DoorGarge",                   always,                            toggle<&ScriptUse::DoorGarge>},
    {"PortePrison",                "PortePrisonn",                always,                            prisonDoor},
    {"PorteTeroireCercle1",        "PorteTeroireCerclee1",        always,                            toggle<&ScriptUse::PorteTeroireCerclee1>},
    {"PorteTeroireCercle2",        "PorteTeroireCerclee2",        always,                            toggle<&ScriptUse::PorteTeroireCerclee2>},
    {"PorteteroireCercleSalon",    "PorteteroireCercleSalonN",    always,                            toggle<&ScriptUse::PorteteroireCercleSalonN>},
    {"TeroireBizzareDroit",        "TeroireBizzareDroitt",        always,                            toggle<&ScriptUse::TeroireBizzareDroitt>},
    {"TeroireBizzareGauche",       "TeroireBizzareGauchee",       always,                            toggle<&ScriptUse::TeroireBizzareGauchee>},
    {"TeroireColoireOne",          "TeroireColoireOnee",          always,                            toggle<&ScriptUse::TeroireColoireOnee>},
    {"TeroireColoireTwo",          "TeroireColoireTwow",          always,                            toggle<&ScriptUse::TeroireColoireTwow>},
    {"TeroireColoireThere",        "TeroireColoireTheree",        always,                            toggle<&ScriptUse::TeroireColoireTheree>},
    {"Gjar",                       "Gjarr",                       always,                            toggle<&ScriptUse::Gjarr>},
    {"PortePtiteScree1",           "PortePtiteScre1",             always,                            call<&ScriptUse::PortePtiteScre1, &PortePtiteScree1::OpenDoor>},
    {"PortePtiteScree2",           "PortePtiteScree2",            always,                            call<&ScriptUse::PortePtiteScree2, &::PortePtiteScree2::OpenDoor>},
    {"PortePtitescree2Etage1",     "PortePtitescree2Etagee1",     always,                            call<&ScriptUse::PortePtitescree2Etagee1, &PortePtitescree2Etage1::OpenDoor>},
    {"PortePtiteScreeETAGE1",      "PortePtiteScreeEtageE1",      always,                            call<&ScriptUse::PortePtiteScreeEtageE1, &PortePtiteScreeEtage1::OpenDoor>},
    {"RodelleLavabeau",            "RodelleLavabeauu",            carrying<&Taking::TakeCleLavaboo>, call<&ScriptUse::RodelleLavabeauu, &RodelleLavabeau::OpenDoor>},
    // the puzzles
    {"PlaceCleEau",                "PlaceCleEauu",                carrying<&Taking::TakeCleEau>,     call<&ScriptUse::PlaceCleEauu, &PlaceCleEau::activePlaceCleEauu>, after(&Taking::TakeCleEau)},
    {"sebella",                    "sebellaa",                    carrying<&Taking::Takesou>,        call<&ScriptUse::sebellaa, &sebella::RemplirEau>},
    {"DesactiveFire",              "DesactiveFiree",              carryingAFilledPail,               call<&ScriptUse::DesactiveFiree, &DesactiveFire::DesactiveFiree>, after(&Taking::Takesou)},
    {"Cadna1",                     "lesCadnaa",                   carrying<&Taking::TakeClePrison>,  call<&ScriptUse::lesCadnaa, &LesCadna::tombeCadna1>},
    {"TrucPourHammer",             "lesCadnaa",                   carrying<&Taking::TakeHammer>,     call<&ScriptUse::lesCadnaa, &LesCadna::TrucPourHammerr>},
    {"ButonSwitchCamera",          "ButonSwitchCamera",           always,                            call<&ScriptUse::ButonSwitchCamera, &ButtonSwitchCamera::SwitchCameras>},
    {"BebNfak",                    "BebNfakk",                    always,                            call<&ScriptUse::BebNfakk, &BebNfak::LoadCutScene>},
    // the hiding wardrobes: members 1 and 2 are toggled by their isOpen
    {"DoorCachette1",              "DoorCachete1",                always,                            toggle<&ScriptUse::DoorCachete1, &DoorCachette1::isOpen>},
    {"DoorCachette2",              "DoorCachete2",                always,                            toggle<&ScriptUse::DoorCachete2, &DoorCachette2::isOpen>},
    {"DoorCachette3",              "DoorCachete3",                always,                            toggle<&ScriptUse::DoorCachete3>},
    {"DoorCachette4",              "DoorCachete4",                always,                            toggle<&ScriptUse::DoorCachete4>},
    {"DoorCachette5",              "DoorCachete5",                always,                            toggle<&ScriptUse::DoorCachete5>},
    {"DoorCachette6",              "DoorCachete6",                always,                            toggle<&ScriptUse::DoorCachete6>},
};

// Use2's table: the bookcase, the prison's blood door and the puzzles.
const ScriptUse::UseRow ScriptUse::Tables::use2[] = {
    // tag                         field                          condition                          action
    {"book",                       "Libraryy",                    always,                            call<&ScriptUse::Libraryy, &Library::OpenDoor>},
    {"PortePrisonBlood",           "PortePrisonBloodd",           always,                            call<&ScriptUse::PortePrisonBloodd, &PortePrisonBlood::OpenDoorBloodd>},
    // the puzzles
    {"PlaceFuse",                  "PlaceFusee",                  carrying<&Taking::TakeFuse>,       call<&ScriptUse::PlaceFusee, &PlaceFuse::ActiveFuse>, after(&Taking::TakeFuse)},
    {"WaterPlace",                 "WaterPlacescriptt",           carrying<&Taking::TakeCleElectric>, call<&ScriptUse::WaterPlacescriptt, &WaterPlacescript::cleCleEau>},
    {"CablePige",                  "CcablePige",                  carrying<&Taking::Takemgas>,       call<&ScriptUse::CcablePige, &CablePige::CutCable>},
    {"triangle",                   "CarePasmmentT",               carrying<&Taking::TakeObjectTriangle>, call<&ScriptUse::CarePasmmentT, &CarePasmment::ActivetriangleAnim>, before(&Taking::TakeObjectTriangle)},
    {"cercle",                     "CarePasmmentT",               carrying<&Taking::TakeObjectCercle>, call<&ScriptUse::CarePasmmentT, &CarePasmment::ActivecercleAnim>, before(&Taking::TakeObjectCercle)},
    {"care",                       "CarePasmmentT",               carrying<&Taking::TakeObjectCare>, call<&ScriptUse::CarePasmmentT, &CarePasmment::ActiveCareAnim>, before(&Taking::TakeObjectCare)},
    {"Vis1",                       "CouvertureBoiteColoirr",      carrying<&Taking::TakeTourneVis>,  call<&ScriptUse::CouvertureBoiteColoirr, &CouvertureBoiteColoir::DestroyVis1>},
    {"Vis2",                       "CouvertureBoiteColoirr",      carrying<&Taking::TakeTourneVis>,  call<&ScriptUse::CouvertureBoiteColoirr, &CouvertureBoiteColoir::DestroyVis2>},
    {"CouvertureBoiteColoir",      "CouvertureBoiteColoirr",      always,                            call<&ScriptUse::CouvertureBoiteColoirr, &CouvertureBoiteColoir::OpenDoor>},
    {"bois0",                      "Lesquatebois",                carrying<&Taking::TakeHammer>,     call<&ScriptUse::Lesquatebois, &Lesquatrebois::bois0>},
    {"bois1",                      "Lesquatebois",                carrying<&Taking::TakeHammer>,     call<&ScriptUse::Lesquatebois, &Lesquatrebois::bois1>},
    {"bois2",                      "Lesquatebois",                carrying<&Taking::TakeHammer>,     call<&ScriptUse::Lesquatebois, &Lesquatrebois::bois2>},
    {"bois3",                      "Lesquatebois",                carrying<&Taking::TakeHammer>,     call<&ScriptUse::Lesquatebois, &Lesquatrebois::bois3>},
};
// clang-format on

// ================================================================== the behaviour

HEX_DESCRIBE(ScriptUse) {
    // The names registered here are spelled like the field column of the press tables, so a
    // reference named by a row can be found in this list. Keep the two in step when renaming one.
    c.field("cam", &ScriptUse::cam).required();
    c.field("scripttakte", &ScriptUse::scripttakte).required();
    c.field("ttextgameobect", &ScriptUse::ttextgameobect).required();
    c.field("ttext", &ScriptUse::ttext).required();
    c.field("buttonUse", &ScriptUse::buttonUse).required();
    // The six references from here to PortePrisonn serve both sides: seen() consults them for the
    // prompts, and press rows act on them.
    c.field("PlaceFusee", &ScriptUse::PlaceFusee).required();
    c.field("PlaceCleEauu", &ScriptUse::PlaceCleEauu).required();
    c.field("WaterPlacescriptt", &ScriptUse::WaterPlacescriptt).required();
    c.field("sebellaa", &ScriptUse::sebellaa).required();
    c.field("CcablePige", &ScriptUse::CcablePige).required();
    c.field("PortePrisonn", &ScriptUse::PortePrisonn).required();
    c.field("porte1", &ScriptUse::porte1).required();
    c.field("porte2", &ScriptUse::porte2).required();
    c.field("PorteArmoirGrande1Droitt", &ScriptUse::PorteArmoirGrande1Droitt).required();
    c.field("PorteArmoirGrande1Gauch", &ScriptUse::PorteArmoirGrande1Gauch).required();
    c.field("PorteBloodAndLitt", &ScriptUse::PorteBloodAndLitt).required();
    c.field("PorteBoiteEctriquee", &ScriptUse::PorteBoiteEctriquee).required();
    c.field("PorteElectric", &ScriptUse::PorteElectric).required();
    c.field("PortePtiteChambreCameraa", &ScriptUse::PortePtiteChambreCameraa).required();
    c.field("ptitPorteblooddroitt", &ScriptUse::ptitPorteblooddroitt).required();
    c.field("ptitPortebloodGauchee", &ScriptUse::ptitPortebloodGauchee).required();
    c.field("PorteTeroireDroitt1", &ScriptUse::PorteTeroireDroitt1).required();
    c.field("PorteTeroireGauchee1", &ScriptUse::PorteTeroireGauchee1).required();
    c.field("BebKzenaBizzartt", &ScriptUse::BebKzenaBizzartt).required();
    c.field("PorteBalconn", &ScriptUse::PorteBalconn).required();
    c.field("PorteBitNoumm", &ScriptUse::PorteBitNoumm).required();
    c.field("PorteBloodBizartt", &ScriptUse::PorteBloodBizartt).required();
    c.field("PorteCuisinee", &ScriptUse::PorteCuisinee).required();
    c.field("PorteDirectLavaboo", &ScriptUse::PorteDirectLavaboo).required();
    c.field("PorteDroitLavaboo", &ScriptUse::PorteDroitLavaboo).required();
    c.field("PorteGhacheLavaboo", &ScriptUse::PorteGhacheLavaboo).required();
    c.field("PorteTeroireBitNoumDroitt", &ScriptUse::PorteTeroireBitNoumDroitt).required();
    c.field("PorteTeroireBitNoumGauchee", &ScriptUse::PorteTeroireBitNoumGauchee).required();
    c.field("PorteToilettee", &ScriptUse::PorteToilettee).required();
    c.field("PtitArmoireMinii", &ScriptUse::PtitArmoireMinii).required();
    c.field("DoorGarge", &ScriptUse::DoorGarge).required();
    c.field("PorteTeroireCerclee1", &ScriptUse::PorteTeroireCerclee1).required();
    c.field("PorteTeroireCerclee2", &ScriptUse::PorteTeroireCerclee2).required();
    c.field("PorteteroireCercleSalonN", &ScriptUse::PorteteroireCercleSalonN).required();
    c.field("TeroireBizzareDroitt", &ScriptUse::TeroireBizzareDroitt).required();
    c.field("TeroireBizzareGauchee", &ScriptUse::TeroireBizzareGauchee).required();
    c.field("TeroireColoireOnee", &ScriptUse::TeroireColoireOnee).required();
    c.field("TeroireColoireTwow", &ScriptUse::TeroireColoireTwow).required();
    c.field("TeroireColoireTheree", &ScriptUse::TeroireColoireTheree).required();
    c.field("Gjarr", &ScriptUse::Gjarr).required();
    c.field("PortePtiteScre1", &ScriptUse::PortePtiteScre1).required();
    c.field("PortePtiteScree2", &ScriptUse::PortePtiteScree2).required();
    c.field("PortePtitescree2Etagee1", &ScriptUse::PortePtitescree2Etagee1).required();
    c.field("PortePtiteScreeEtageE1", &ScriptUse::PortePtiteScreeEtageE1).required();
    c.field("RodelleLavabeauu", &ScriptUse::RodelleLavabeauu).required();
    // Shared by the rows Cadna1 and TrucPourHammer, which need different items and call different
    // operations on it.
    c.field("lesCadnaa", &ScriptUse::lesCadnaa).required();
    c.field("Libraryy", &ScriptUse::Libraryy).required();
    c.field("PortePrisonBloodd", &ScriptUse::PortePrisonBloodd).required();
    c.field("DesactiveFiree", &ScriptUse::DesactiveFiree).required();
    // Shared by the rows triangle, cercle and care, each of which clears its own flag before the
    // call.
    c.field("CarePasmmentT", &ScriptUse::CarePasmmentT).required();
    // Shared by three rows: Vis1 and Vis2 need TakeTourneVis, while CouvertureBoiteColoir has no
    // condition.
    c.field("CouvertureBoiteColoirr", &ScriptUse::CouvertureBoiteColoirr).required();
    // Shared by bois0 to bois3, which all need TakeHammer; their rows do not clear it, so one
    // hammer serves for the four.
    c.field("Lesquatebois", &ScriptUse::Lesquatebois).required();
    c.field("ButonSwitchCamera", &ScriptUse::ButonSwitchCamera).required();
    c.field("BebNfakk", &ScriptUse::BebNfakk).required();
    c.field("DoorCachete1", &ScriptUse::DoorCachete1).required();
    c.field("DoorCachete2", &ScriptUse::DoorCachete2).required();
    c.field("DoorCachete3", &ScriptUse::DoorCachete3).required();
    c.field("DoorCachete4", &ScriptUse::DoorCachete4).required();
    c.field("DoorCachete5", &ScriptUse::DoorCachete5).required();
    c.field("DoorCachete6", &ScriptUse::DoorCachete6).required();
    // Use covers taking an item and both press tables, Use2 just its own table.
    c.op("Use", &ScriptUse::Use);
    c.op("Use2", &ScriptUse::Use2);
    c.op("SetText", &ScriptUse::SetText);
}

void ScriptUse::Start() {
    // Hidden until the first Update has found out what is in view.
    showButton(false);
    // Room for the longest prompt, so that changing it never allocates.
    if (hex::Text* label = ttext.get()) label->text.reserve(64);
}

void ScriptUse::Update() {
    hex::Camera* camera = need(cam);
    // A missing camera and a ray that meets nothing both end as an empty hit, and so as the
    // outcome nothing.
    const auto hit = camera ? interaction::castProbeRay(*camera) : std::nullopt;
    const Outcome o = hit ? Tables::outcomeOf(*this, hit->tag) : nothing;
    switch (o.kind) {
    case Kind::Show:
        showButton(true);
        showPrompt({});
        break;
    // The line is not touched here. If the view moves straight from PlaceFuse, with "You need a
    // Fuse" on screen, to book, that message stays beside the button, because book has a press row
    // but no row in kByFlags.
    case Kind::Keep:
        showButton(true);
        break;
    case Kind::Clear:
        showButton(false);
        showPrompt({});
        break;
    case Kind::Message:
        showButton(false);
        showPrompt(o.text);
        break;
    case Kind::Nothing:
        showPrompt({});
        showButton(false);
        // showPrompt has just switched the line on, so hiding it has to come after that call.
        if (hex::SceneObject* line = need(ttextgameobect)) line->setActive(false);
        break;
    }
}

// By the tables; any other tag, and an untagged collider: nothing.
Outcome ScriptUse::Tables::outcomeOf(ScriptUse& u, std::string_view tag) {
    // The flag rows are searched first because their tags also stand in the press tables:
    // PlaceFuse would otherwise be found by named and give keep whatever is carried. seen() runs
    // just for a matching row, so a look at a plain door such as Porte1 does not gather the state
    // of the puzzles.
    for (const ProbeRow& row : kByFlags)
        if (row.tag == tag) return row.outcome(u.seen());
    return named(tag) ? keep : nothing;
}

// Does not exclude the tags of kByFlags: it is true for PlaceFuse as well, which has a press row.
// The answer means keep only because outcomeOf has already dealt with the flag rows.
bool ScriptUse::Tables::named(std::string_view tag) {
    const auto names = [tag](std::span<const Row> rows) {
        return std::any_of(rows.begin(), rows.end(), [tag](const Row& row) { return row.tag == tag; });
    };
    return Taking::itemOfTag(tag) >= 0 || names(use) || names(use2) ||
           std::find(std::begin(kNoAction), std::end(kNoAction), tag) != std::end(kNoAction);
}

// True for a tag that some table knows, whatever the current state and even if a press has no
// effect: Library is accepted through kNoAction although no press row carries it. Searching
// kByFlags as well means that a tag with a prompt but no press row would count too.
bool ScriptUse::usable(std::string_view tag) {
    for (const ProbeRow& row : kByFlags)
        if (row.tag == tag) return true;
    return Tables::named(tag);
}

// Lists the rows of use, then those of use2, with the last member telling the tables apart. Use
// tries the tables the other way round, so this is not the order in which a press goes through
// them.
std::vector<ScriptUse::Press> ScriptUse::presses() {
    std::vector<Press> all;
    for (const UseRow& row : Tables::use)
        all.push_back({row.tag, row.field, false});
    for (const UseRow& row : Tables::use2)
        all.push_back({row.tag, row.field, true});
    return all;
}

// Gathers the state that the flag rows decide on into one plain value. A missing object reads as
// false: without WaterPlacescript the pump counts as not working, so WaterPlace asks for the
// switch when TakeCleElectric is not set either.
ScriptUse::Seen ScriptUse::seen() {
    const Taking* t = need(scripttakte);
    const auto carrying = [t](bool Taking::*flag) { return t && t->*flag; };
    const PlaceFuse* fuse = need(PlaceFusee);
    const PlaceCleEau* valve = need(PlaceCleEauu);
    const WaterPlacescript* pump = need(WaterPlacescriptt);
    const sebella* tap = need(sebellaa);
    // The cable is checked with wasSet() instead of being fetched through need. Its state comes
    // from CablePige::isCut, which takes the reference itself, so no pointer to the object is
    // required here.
    if (!CcablePige.wasSet()) reportMissing("CcablePige");
    const PortePrison* prison = need(PortePrisonn);
    // Designated initialisers have to follow the order in which Seen declares its members, so a
    // new flag must go at the matching position in both places.
    return Seen{
        .TakeFuse = carrying(&Taking::TakeFuse),
        .TakeTourneVis = carrying(&Taking::TakeTourneVis),
        .TakeCleEau = carrying(&Taking::TakeCleEau),
        .TakeCleElectric = carrying(&Taking::TakeCleElectric),
        .TakeCleLavaboo = carrying(&Taking::TakeCleLavaboo),
        .TakeClePrison = carrying(&Taking::TakeClePrison),
        .TakeHammer = carrying(&Taking::TakeHammer),
        .Takemgas = carrying(&Taking::Takemgas),
        .Takesou = carrying(&Taking::Takesou),
        .FuseAaSaPlace = fuse && fuse->FuseAaSaPlace,
        .OuvrirBrasEau = valve && valve->OuvrirBrasEau,
        .PompeEauFoctione = pump && pump->PompeEauFoctione,
        .IlEsRempli = tap && tap->IlEsRempli,
        .TuAsDejaUtuliseLeMgas = CablePige::isCut(CcablePige),
        .isOn = prison && prison->isOn,
    };
}

// The text holds until an Update reaches an outcome other than keep, which then empties or
// replaces it.
void ScriptUse::SetText(const std::string& newText) {
    showPrompt(newText);
}

// Switches the line on even for an empty text or a missing label, so a caller that wants it hidden
// has to do that afterwards, as Update does for nothing.
void ScriptUse::showPrompt(std::string_view text) {
    // Update can ask for the same text on frame after frame, and equal text is not written again.
    // The longest message in kByFlags has 44 characters and so fits in the 64 that Start reserves;
    // a longer text given to SetText may need more room.
    if (hex::Text* label = need(ttext); label && label->text != text) label->text.assign(text);
    if (hex::SceneObject* line = need(ttextgameobect)) line->setActive(true);
}

void ScriptUse::showButton(bool on) {
    if (hex::SceneObject* button = need(buttonUse)) button->setActive(on);
}

void ScriptUse::Use() {
    // One press acts on one thing. An item taken is gone from the house at once, so the rays cast after
    // it would meet whatever lay behind it: a take ends the press, and so does a row of Use2.
    if (Taking* taking = need(scripttakte)) {
        // Comparing the index before and after shows whether Take picked something up, for
        // instance going from -1 with nothing carried to the index of an item. An unchanged index
        // lets the press go on to the tables, and without Taking it goes straight there.
        const int carried = taking->carriedIndex();
        taking->Take();
        if (taking->carriedIndex() != carried) return;
    }
    // True also when the row was found but its condition failed, so a press on bois0 without the
    // hammer ends here and use is not tried.
    if (dispatch(Tables::use2)) return;
    dispatch(Tables::use);
}

// Acts on the second table alone: no item is taken, and the rows of use are not tried.
void ScriptUse::Use2() {
    dispatch(Tables::use2);
}

// Finds the row for the tag in view and runs it if its condition allows. The result tells whether
// a row was found, not whether something happened: false means no camera, no hit or no matching
// row, and leaves the caller free to try another table.
bool ScriptUse::dispatch(std::span<const UseRow> rows) {
    hex::Camera* camera = need(cam);
    if (!camera) return false;
    // Cast anew on each call and not handed over from Update, so the row is chosen by what is in
    // view at the moment of the press.
    const auto hit = interaction::castProbeRay(*camera);
    if (!hit) return false;
    const std::string_view tag = hit->tag;
    // The first row with the tag ends the search, so a second row with the same tag in one table
    // would never run.
    for (const UseRow& row : rows) {
        if (row.tag != tag) continue;
        // The condition comes before the action looks up its target, so a missing target goes
        // unnoticed while the needed item is not carried.
        if (!row.condition || row.condition(*this)) row.action(*this, row);
        return true;
    }
    return false;
}
