#pragma once
// The main menu and the shop: a wallet of coins (back at its start value on every visit of the menu), the
// eye warning (1 coin), the special item's easier spot (2 coins), the difficulty menu (2 coins) with its
// three starts, an advert for one more coin, the video page and quitting. Every choice reaches the house
// through the cross-scene flags; the coins stay in the menu.
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/state/scriptJustPouDEuBool.h"

class StartGame : public hex::Behaviour {
    HEX_CLASS(StartGame)
  public:
    std::shared_ptr<hex::AudioClip> effectButton;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<hex::SceneObject> ImageLoading;
    hex::Ref<hex::SceneObject> ImageShop;
    int money = 10;
    hex::Ref<hex::SceneObject> ButtonPlay;
    hex::Ref<hex::SceneObject> ButtonwATECHER;
    hex::Ref<hex::SceneObject> TexteCoins;
    hex::Ref<hex::SceneObject> Eyss;
    hex::Ref<hex::SceneObject> musulman;
    hex::Ref<hex::Image> eyssImage;
    hex::Ref<hex::Image> musulmanImage;
    hex::Ref<hex::Animator> Anim;
    hex::Ref<hex::Animator> AnimOne;
    hex::Ref<scriptJustPouDEuBool> scriptJustPouDEuBooll;
    hex::Ref<hex::SceneObject> textwait;
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::Animator> AnimButtonDufclty;
    hex::Ref<hex::SceneObject> MenuDufclty;
    hex::Ref<hex::SceneObject> ImageLoading2;
    // The video page opened by WatchVideo (http or https only).
    std::string videoPage;

    void Start() override;
    void Update() override;

    void Shoppppppppppp();
    void StartGameeOne();
    void AcheteEys();
    void AchetMuslum();
    void AchetDefclty();
    void BabyMode();
    void NormalMode();
    void HardMode();
    void WatechForCOOOOOOOOOOOOOOOOO();
    void WatchVideo();
    void Quit();

    // Coins more in the wallet (a watched advert's), never past the most it holds.
    void earn(int coins);

  private:
    void StartGameeTwo();
    // One difficulty flag set, the other two cleared.
    void chooseDifficulty(bool baby, bool normal, bool hard);
    // Shows a loading picture, asks for the house and undoes a pause; the shop closes.
    void startHouse(const hex::Ref<hex::SceneObject>& loading);
    hex::Sequence text();
    hex::Sequence forAnim();
    void click();
    // Pays `price` coins when the wallet holds them.
    bool pay(int price);
    scriptJustPouDEuBool* flags();

    hex::Ref<hex::Text> coinLabel_; // the text label found in TexteCoins' children
    int shownMoney_ = -1;           // what the label shows now
};
