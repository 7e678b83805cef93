#include "game/menus/Setting.h"

HEX_DESCRIBE(Setting) {
    c.field("ButtonSetting", &Setting::ButtonSetting).required();
    c.field("ButtonResume", &Setting::ButtonResume);
    c.field("ButtonMenu", &Setting::ButtonMenu);
    c.field("ImageSetting", &Setting::ImageSetting).required();
    c.field("ImageAreYouSure", &Setting::ImageAreYouSure).required();
    c.field("scriptJustPouDEuBooll", &Setting::scriptJustPouDEuBooll);
    c.field("ImageLoading", &Setting::ImageLoading).required();
    c.op("Pause", &Setting::Pause);
    c.op("Resume", &Setting::Resume);
    c.op("TuEsSureTuVeuxSortir", &Setting::TuEsSureTuVeuxSortir);
    c.op("Menu", &Setting::Menu);
}

void Setting::Start() {
    if (auto* i = need(ImageLoading)) i->setEnabled(false);
    if (auto* o = need(ImageAreYouSure)) o->setActive(false);
    if (auto* o = need(ImageSetting)) o->setActive(false);
    if (auto* o = need(ButtonSetting)) o->setActive(false);
    wait();
    if (auto* f = world().findFirst<scriptJustPouDEuBool>())
        scriptJustPouDEuBooll = hex::Ref<scriptJustPouDEuBool>(f);
}

hex::Sequence Setting::wait() {
    co_await hex::wait(14);
    if (auto* o = need(ButtonSetting)) o->setActive(true);
}

void Setting::Pause() {
    world().setTimeScale(0);
    if (auto* o = need(ImageSetting)) o->setActive(true);
}

void Setting::Resume() {
    if (auto* o = need(ImageSetting)) o->setActive(false);
    // Nothing else hides the confirmation: left shown after "No", it would cover Resume and Menu at every
    // later pause.
    if (auto* o = need(ImageAreYouSure)) o->setActive(false);
    world().setTimeScale(1);
}

void Setting::TuEsSureTuVeuxSortir() {
    if (auto* o = need(ImageAreYouSure)) o->setActive(true);
}

void Setting::Menu() {
    if (auto* i = need(ImageLoading)) i->setEnabled(true);
    world().loadScene("Menu");
    // The time scale is left as it is: the menu starts paused, and the next start of a game sets it to 1.
    if (auto* f = need(scriptJustPouDEuBooll)) {
        f->HardMode = false;
        f->TuAsAcheterEys = false;
        f->TuAsAcheterMusluman = false;
        f->BabyMode = false;
        f->NormalMode = false;
    }
}
