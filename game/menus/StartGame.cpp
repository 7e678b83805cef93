/*
 * Runs the menu by showing and hiding scene objects and by writing choices into the shared flags
 * object. Start sets the closed state and looks up the components that the button operations use,
 * so it has to come first. A purchase gives its feedback before it tries to pay, and a failed
 * payment leaves the wallet and the flags alone. Update follows the wallet by itself, so code that
 * changes the money has no label to refresh. The starts of a game all end in startHouse.
 */
#include "game/menus/StartGame.h"

#include <charconv>
#include <limits>

#include "engine/input/input.h"
#include "engine/platform/browser.h"
#include "game/ads/RewardedAdUnit.h"
#include "game/ads/placements.h"
#include "game/common/objects.h"

// Operations are found by these strings (the menu test calls "StartGameeOne" that way), so
// renaming one means changing its callers too.
HEX_DESCRIBE(StartGame) {
    c.field("effectButton", &StartGame::effectButton).required();
    c.field("audioSource", &StartGame::audioSource);
    c.field("ImageLoading", &StartGame::ImageLoading).required();
    c.field("ImageShop", &StartGame::ImageShop).required();
    c.field("money", &StartGame::money);
    c.field("ButtonPlay", &StartGame::ButtonPlay).required();
    c.field("ButtonwATECHER", &StartGame::ButtonwATECHER).required();
    c.field("TexteCoins", &StartGame::TexteCoins).required();
    c.field("Eyss", &StartGame::Eyss).required();
    c.field("musulman", &StartGame::musulman).required();
    c.field("eyssImage", &StartGame::eyssImage);
    c.field("musulmanImage", &StartGame::musulmanImage);
    c.field("Anim", &StartGame::Anim);
    c.field("AnimOne", &StartGame::AnimOne);
    c.field("scriptJustPouDEuBooll", &StartGame::scriptJustPouDEuBooll);
    c.field("textwait", &StartGame::textwait).required();
    c.field("anim", &StartGame::anim).required();
    c.field("AnimButtonDufclty", &StartGame::AnimButtonDufclty).required();
    c.field("MenuDufclty", &StartGame::MenuDufclty).required();
    c.field("ImageLoading2", &StartGame::ImageLoading2).required();
    c.field("videoPage", &StartGame::videoPage);
    c.op("Shoppppppppppp", &StartGame::Shoppppppppppp);
    c.op("StartGameeOne", &StartGame::StartGameeOne);
    c.op("AcheteEys", &StartGame::AcheteEys);
    c.op("AchetMuslum", &StartGame::AchetMuslum);
    c.op("AchetDefclty", &StartGame::AchetDefclty);
    c.op("BabyMode", &StartGame::BabyMode);
    c.op("NormalMode", &StartGame::NormalMode);
    c.op("HardMode", &StartGame::HardMode);
    c.op("WatechForCOOOOOOOOOOOOOOOOO", &StartGame::WatechForCOOOOOOOOOOOOOOOOO);
    c.op("WatchVideo", &StartGame::WatchVideo);
    c.op("Quit", &StartGame::Quit);
}

namespace {
constexpr hex::Color kBoughtGreen{0, 1, 0, 1};

void setFlag(const hex::Ref<hex::Animator>& a, const char* name, bool value) {
    if (auto* p = a.get()) p->SetBool(name, value);
}
// Gives an empty reference when the object is null or lacks the component, so Start needs no
// checks of its own.
template <class T> hex::Ref<T> componentOf(hex::SceneObject* o) {
    T* c = o ? o->get<T>() : nullptr;
    return c ? hex::Ref<T>(c) : hex::Ref<T>();
}
// The first enabled text label on an object or its active children, without building a list.
hex::Text* firstActiveText(hex::SceneObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (auto* t = o.get<hex::Text>(); t && t->enabled()) return t;
    for (const auto& child : o.children())
        if (hex::Text* t = firstActiveText(*child)) return t;
    return nullptr;
}
} // namespace

void StartGame::Start() {
    game::hide(*this, ImageLoading2);
    game::hide(*this, ButtonwATECHER);
    game::hide(*this, ButtonPlay);
    game::hide(*this, ImageShop);
    game::hide(*this, TexteCoins);
    // This lookup and the four below replace whatever the scene stored in those fields, even with
    // an empty reference; the flags reference is replaced only when a flags object is found.
    audioSource = componentOf<hex::AudioSource>(&object());
    game::hide(*this, ImageLoading);
    eyssImage = componentOf<hex::Image>(Eyss.get());
    musulmanImage = componentOf<hex::Image>(musulman.get());
    Anim = componentOf<hex::Animator>(Eyss.get());
    AnimOne = componentOf<hex::Animator>(musulman.get());
    if (auto* f = world().findFirst<scriptJustPouDEuBool>())
        scriptJustPouDEuBooll = hex::Ref<scriptJustPouDEuBool>(f);
    game::hide(*this, textwait);
    game::hide(*this, MenuDufclty);
    // The menu is used with a free pointer, however the house was left.
    auto& input = world().system<hex::Input>();
    input.setCursorVisible(true);
    input.setCaptureSuspended(false);
}

// Searches for the label only when the kept one is gone or inactive, and writes only when the
// amount changed, so a step at rest allocates nothing.
void StartGame::Update() {
    hex::SceneObject* coins = TexteCoins.get();
    if (!coins || !coins->activeInHierarchy()) return;
    hex::Text* label = coinLabel_.get();
    if (!label || !label->isActiveAndEnabled()) {
        label = firstActiveText(*coins);
        coinLabel_ = label ? hex::Ref<hex::Text>(label) : hex::Ref<hex::Text>();
        // Forces a write to the newly found label, which may hold other text even though the
        // amount is the same.
        shownMoney_ = -1;
    }
    if (!label || money == shownMoney_) return;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, money).ptr;
    label->text.assign(digits, end);
    label->text += " co";
    shownMoney_ = money;
}

void StartGame::click() {
    if (auto* s = need(audioSource); s && effectButton) s->PlayOneShot(effectButton);
}

scriptJustPouDEuBool* StartGame::flags() {
    return need(scriptJustPouDEuBooll);
}

void StartGame::earn(int coins) {
    // A start value set at the top of the range (a scene's, the console's) stays there rather than wrap.
    constexpr int most = std::numeric_limits<int>::max();
    // The test for coins above 0 keeps the subtraction from overflowing. With 3 coins to add and
    // the wallet 1 below the top, money is above most - 3, so it becomes most.
    money = coins > 0 && money > most - coins ? most : money + coins;
}

bool StartGame::pay(int price) {
    if (money < price) return false;
    money -= price;
    return true;
}

void StartGame::Shoppppppppppp() {
    game::show(*this, ButtonwATECHER);
    game::show(*this, ImageShop);
    click();
    game::show(*this, ImageLoading);
    game::show(*this, TexteCoins);
    game::show(*this, ButtonPlay);
}

// Pose and click come before the payment, so they play with an empty wallet too. Nothing checks
// for an earlier purchase: a second press pays another coin.
void StartGame::AcheteEys() {
    setFlag(Anim, "EysOn", true);
    forAnim();
    click();
    if (!pay(1)) return;
    if (auto* i = eyssImage.get()) i->color = kBoughtGreen;
    if (auto* f = flags()) f->TuAsAcheterEys = true;
}

void StartGame::AchetMuslum() {
    setFlag(AnimOne, "MuslumOn", true);
    forAnim();
    click();
    if (!pay(2)) return;
    if (auto* i = musulmanImage.get()) i->color = kBoughtGreen;
    if (auto* f = flags()) f->TuAsAcheterMusluman = true;
}

void StartGame::AchetDefclty() {
    setFlag(AnimButtonDufclty, "difcltyOn", true);
    forAnim();
    click();
    if (pay(2)) game::show(*this, MenuDufclty);
}

// One reset serves all three buttons, whichever was pressed. The wait follows the time scale, so
// in a menu reached from a pause the pose holds until a game starts.
hex::Sequence StartGame::forAnim() {
    co_await hex::wait(0.3);
    setFlag(AnimButtonDufclty, "difcltyOn", false);
    setFlag(AnimOne, "MuslumOn", false);
    setFlag(Anim, "EysOn", false);
}

void StartGame::NormalMode() {
    chooseDifficulty(false, true, false);
    StartGameeOne();
}

void StartGame::BabyMode() {
    chooseDifficulty(true, false, false);
    StartGameeTwo();
}

void StartGame::HardMode() {
    chooseDifficulty(false, false, true);
    StartGameeTwo();
}

// Writes all three flags, so a choice from an earlier game can't remain beside the new one.
void StartGame::chooseDifficulty(bool baby, bool normal, bool hard) {
    if (auto* f = flags()) {
        f->BabyMode = baby;
        f->NormalMode = normal;
        f->HardMode = hard;
    }
}

// Only adds the normal flag: called directly, it leaves an earlier hard or baby flag set.
// NormalMode clears those first.
void StartGame::StartGameeOne() {
    if (auto* f = flags()) f->NormalMode = true;
    startHouse(ImageLoading);
}

// Sets no flag, so its callers choose the difficulty beforehand. Its picture stays visible after
// startHouse hides the shop, while ImageLoading is the shop's backdrop and disappears with it.
void StartGame::StartGameeTwo() {
    startHouse(ImageLoading2);
}

void StartGame::startHouse(const hex::Ref<hex::SceneObject>& loading) {
    click();
    game::show(*this, loading);
    world().loadScene("Game"); // takes effect after this frame: the steps below still run in the menu
    world().setTimeScale(1);   // undoes a pause the pause menu left behind
    game::hide(*this, ButtonPlay);
    game::hide(*this, TexteCoins);
    game::hide(*this, ImageShop);
}

// The notice starts whether or not a placement is found, and no coin is added here.
void StartGame::WatechForCOOOOOOOOOOOOOOOOO() {
    click();
    text();
    if (auto* ads = livePlacement<RewardedAdUnit>(*this, "the advert for a coin")) {
        ads->LoadAd();
        ads->ShowAd();
    }
}

// The pose ends after 1 s and the notice after 2 s, both in scaled time.
hex::Sequence StartGame::text() {
    game::show(*this, textwait);
    setFlag(anim, "watchpubbuttonOn", true);
    co_await hex::wait(1);
    setFlag(anim, "watchpubbuttonOn", false);
    co_await hex::wait(1);
    game::hide(*this, textwait);
}

void StartGame::WatchVideo() {
    click();
    game::show(*this, ImageLoading);
    hex::openWebPage(world().log(), videoPage);
}

void StartGame::Quit() {
    click();
    game::show(*this, ImageLoading);
    world().requestQuit();
}
