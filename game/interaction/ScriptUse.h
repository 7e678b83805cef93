#pragma once
// The player acts on the house by looking at a thing and pressing the use button.
//
// Every frame the look-at probe casts the probe ray and, by the tag of what it hits, the carried item and
// the state of a few puzzles, shows or hides the use button and writes the prompt line ("You need a
// Fuse"). A press of the use button takes the item in view (Taking::Take), then runs Use2 and Use's own
// dispatch: each casts the ray again and, by the tag, calls the one thing it names (a door's toggle, a
// drawer, a hatch, a puzzle's operation), maybe only while an item is carried, and clears the item's flag
// when the item is used up.
//
// What each tag does is data: the tables of the probe and of the presses, at the top of ScriptUse.cpp, one
// row a line; the tags the probe always shows the button for follow from the presses' rows and the items.
// A thing that comes later adds its row there and its reference here (scripts/build-house finds the
// object of the reference's class in the house by itself).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/furniture/Drawers.h"
#include "game/furniture/HidingWardrobes.h"
#include "game/furniture/Openings.h"
#include "game/furniture/SwingingDoors.h"
#include "game/interaction/Taking.h"
#include "game/puzzles/BebNfak.h"
#include "game/puzzles/ButtonSwitchCamera.h"
#include "game/puzzles/CablePige.h"
#include "game/puzzles/CarePasmment.h"
#include "game/puzzles/CouvertureBoiteColoir.h"
#include "game/puzzles/DesactiveFire.h"
#include "game/puzzles/LesCadna.h"
#include "game/puzzles/Lesquatrebois.h"
#include "game/puzzles/PlaceCleEau.h"
#include "game/puzzles/PlaceFuse.h"
#include "game/puzzles/WaterPlacescript.h"
#include "game/puzzles/sebella.h"

class ScriptUse : public hex::Behaviour {
    HEX_CLASS(ScriptUse)
  public:
    void Start() override;
    void Update() override;

    // The use button: takes, then Use2, then its own table. One press acts on one thing.
    void Use();
    // The second table of the presses; only Use calls it.
    void Use2();
    // The prompt line's text := newText, and the line is shown.
    void SetText(const std::string& newText);

    // Whether a collider of this tag gets a prompt or the use button from the probe (an item, a press, a
    // thing that waits for an item or a flag, or one that does nothing).
    static bool usable(std::string_view tag);
    // The presses' rows: the tag in view and the reference it acts on; `second` for Use2's table.
    struct Press {
        std::string_view tag, field;
        bool second;
    };
    static std::vector<Press> presses();

    // What the prompts of the flag-dependent tags read, as it is at this frame.
    struct Seen {
        bool TakeFuse, TakeTourneVis, TakeCleEau, TakeCleElectric, TakeCleLavaboo, TakeClePrison, TakeHammer,
            Takemgas, Takesou;
        bool FuseAaSaPlace, OuvrirBrasEau, PompeEauFoctione, IlEsRempli, TuAsDejaUtuliseLeMgas, isOn;
    };

  private:
    struct UseRow;
    struct Tables;

    Seen seen();
    void showPrompt(std::string_view text);
    void showButton(bool on);
    // Casts the ray and acts by the row of `rows` for the tag in view; false when no row names it.
    bool dispatch(std::span<const UseRow> rows);

    // The probe.
    hex::Ref<hex::Camera> cam;
    hex::Ref<Taking> scripttakte;
    hex::Ref<hex::SceneObject> ttextgameobect;
    hex::Ref<hex::Text> ttext;
    hex::Ref<hex::SceneObject> buttonUse;
    hex::Ref<PlaceFuse> PlaceFusee;
    hex::Ref<PlaceCleEau> PlaceCleEauu;
    hex::Ref<WaterPlacescript> WaterPlacescriptt;
    hex::Ref<sebella> sebellaa;
    hex::Ref<CablePige> CcablePige;
    hex::Ref<PortePrison> PortePrisonn;

    // The swinging doors.
    hex::Ref<Porte1> porte1;
    hex::Ref<Porte2> porte2;
    hex::Ref<PorteArmoirGrande1Droit> PorteArmoirGrande1Droitt;
    hex::Ref<PorteArmoirGrande1Gauche> PorteArmoirGrande1Gauch;
    hex::Ref<PorteBloodAndLit> PorteBloodAndLitt;
    hex::Ref<PorteBoiteEctrique> PorteBoiteEctriquee;
    hex::Ref<PorteElectrice> PorteElectric;
    hex::Ref<PortePtiteChambreCamera> PortePtiteChambreCameraa;
    hex::Ref<ptitPorteblooddroit> ptitPorteblooddroitt;
    hex::Ref<ptitPortebloodGauche> ptitPortebloodGauchee;
    hex::Ref<PorteTeroireDroit1> PorteTeroireDroitt1;
    hex::Ref<PorteTeroireGauche1> PorteTeroireGauchee1;
    hex::Ref<BebKzenaBizzart> BebKzenaBizzartt;
    hex::Ref<PorteBalcon> PorteBalconn;
    hex::Ref<PorteBitNoum> PorteBitNoumm;
    hex::Ref<PorteBloodBizart> PorteBloodBizartt;
    hex::Ref<PorteCuisine> PorteCuisinee;
    hex::Ref<PorteDirectLavabo> PorteDirectLavaboo;
    hex::Ref<PorteDroitLavabo> PorteDroitLavaboo;
    hex::Ref<PorteGhacheLavabo> PorteGhacheLavaboo;
    hex::Ref<PorteTeroireBitNoumDroit> PorteTeroireBitNoumDroitt;
    hex::Ref<PorteTeroireBitNoumGauche> PorteTeroireBitNoumGauchee;
    hex::Ref<PorteToilette> PorteToilettee;
    hex::Ref<PtitArmoireMini> PtitArmoireMinii;
    hex::Ref<DoorGargeMetaliqueScript> DoorGarge;

    // The drawers.
    hex::Ref<PorteTeroireCercle1> PorteTeroireCerclee1;
    hex::Ref<PorteTeroireCercle2> PorteTeroireCerclee2;
    hex::Ref<PorteteroireCercleSalon> PorteteroireCercleSalonN;
    hex::Ref<TeroireBizzareDroit> TeroireBizzareDroitt;
    hex::Ref<TeroireBizzareGauche> TeroireBizzareGauchee;
    hex::Ref<TeroireColoireOne> TeroireColoireOnee;
    hex::Ref<TeroireColoireTwo> TeroireColoireTwow;
    hex::Ref<TeroireColoireThere> TeroireColoireTheree;
    hex::Ref<Gjar> Gjarr;

    // The things that only open, and the padlocks.
    hex::Ref<PortePtiteScree1> PortePtiteScre1;
    hex::Ref<::PortePtiteScree2> PortePtiteScree2; // named like its class
    hex::Ref<PortePtitescree2Etage1> PortePtitescree2Etagee1;
    hex::Ref<PortePtiteScreeEtage1> PortePtiteScreeEtageE1;
    hex::Ref<RodelleLavabeau> RodelleLavabeauu;
    hex::Ref<Library> Libraryy;
    hex::Ref<PortePrisonBlood> PortePrisonBloodd;
    hex::Ref<LesCadna> lesCadnaa;

    // The puzzles.
    hex::Ref<DesactiveFire> DesactiveFiree;
    hex::Ref<CarePasmment> CarePasmmentT;
    hex::Ref<CouvertureBoiteColoir> CouvertureBoiteColoirr;
    hex::Ref<Lesquatrebois> Lesquatebois;
    hex::Ref<ButtonSwitchCamera> ButonSwitchCamera;
    hex::Ref<BebNfak> BebNfakk;

    // The hiding wardrobes.
    hex::Ref<DoorCachette1> DoorCachete1;
    hex::Ref<DoorCachette2> DoorCachete2;
    hex::Ref<DoorCachette3> DoorCachete3;
    hex::Ref<DoorCachette4> DoorCachete4;
    hex::Ref<DoorCachette5> DoorCachete5;
    hex::Ref<DoorCachette6> DoorCachete6;
};
