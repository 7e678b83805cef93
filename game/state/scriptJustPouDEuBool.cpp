#include "game/state/scriptJustPouDEuBool.h"

hex::Ref<scriptJustPouDEuBool> scriptJustPouDEuBool::Instance;

HEX_DESCRIBE(scriptJustPouDEuBool) {
    c.field("TuAsAcheterEys", &scriptJustPouDEuBool::TuAsAcheterEys);
    c.field("TuAsAcheterMusluman", &scriptJustPouDEuBool::TuAsAcheterMusluman);
    c.field("BabyMode", &scriptJustPouDEuBool::BabyMode);
    c.field("NormalMode", &scriptJustPouDEuBool::NormalMode);
    c.field("HardMode", &scriptJustPouDEuBool::HardMode);
}

void scriptJustPouDEuBool::Awake() {
    if (Instance) {
        // A second copy: it goes at once and never touches the flags of the one that survives.
        world().removeNow(object());
        return;
    }
    Instance = hex::Ref<scriptJustPouDEuBool>(this);
    world().keepAcrossLoads(object());
}

void scriptJustPouDEuBool::Start() {
    // Once per run of the app: only the surviving instance ever gets here.
    TuAsAcheterEys = false;
    TuAsAcheterMusluman = false;
    BabyMode = false;
    NormalMode = false;
    HardMode = false;
}
