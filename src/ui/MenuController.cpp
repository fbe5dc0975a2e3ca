/*
 * Runs the main menu's start sequence and answers its button presses. Start launches the Startup
 * routine, which fills the stand, pet, coins and badges, then picks between the first-launch gift
 * and the login calendar. Panels are switched on before their opening animation plays; those that
 * close with a clip are switched off by a delayed Invoke once it has run. Lasting state goes
 * through Progress and SettingsStore, while fields such as currentBtPet, adsCountPet and
 * currentRewardLogin carry a choice from one handler to a later one. Rewards are granted inside
 * the advert callbacks, which run after the click handler has moved on.
 */
#include "ui/MenuController.h"

#include <string>

#include "data/Economy.h"
#include "data/GameParameter.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "fight/FightServices.h"
#include "fight/MatchParameters.h"
#include "modes/BtPet.h"
#include "modes/EffectUpScore.h"
#include "modes/ShopHero.h"
#include "modes/SlotMachine.h"
#include "modes/TrainingRoom.h"
#include "modes/UILogin7Day.h"
#include "modes/UIQuestManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/QuitRequest.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "services/AdManager.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"
#include "ui/MenuOnline.h"
#include "ui/Setting.h"

namespace vorlix {

namespace {
// Used both as the length of the popups' scale animation and as the delay before a closed popup is
// switched off, so the two must stay equal or the closing clip is cut short.
constexpr float kPopupSeconds = 0.25f;
/// The mode panel's closing clip, after which it hides.
constexpr float kSelectModeHideSeconds = 0.4f;
/// The shops' slide out, after which they hide.
constexpr float kShopSlideSeconds = 0.35f;

// Accepts null because the menu's panels are optional pointers.
void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

/// The free-coin button that pays next (a stored position past the row starts it over).
int FreeCoinIndex(Engine& e, std::size_t buttons) {
  // With 5 buttons, a stored 4 gives 4, while 5 or -1 gives 0. An empty row gives 0 too, so a
  // caller must check for an empty list before indexing with the result.
  const int index = e.Get<SettingsStore>().GetInt(GameParameter::CountFreeCoin, 0);
  return index >= 0 && static_cast<std::size_t>(index) < buttons ? index : 0;
}

// A store that does not exist yet counts as not opened.
bool FirstOpenSet(Engine& e) {
  const SettingsStore* store = e.Find<SettingsStore>();
  return store && store->GetInt(GameParameter::FirstOpen, 0) != 0;
}

}  // namespace

// Depends on the first-open mark still being unset, so it has to run before Startup writes that
// mark.
void MenuController::Awake() {
  Progress& progress = Progress::Of(engine());
  if (!FirstOpenSet(engine())) progress.UnlockHero(Kirrilin);
  // Every path that unlocks the offered hero refreshes the offer button through this event, which
  // is why WatchAdsGetTruck does not call CheckButtonSaleTruck itself.
  unlocked_ = progress.heroUnlocked.Subscribe([this](CHARACTER_TYPE type) {
    if (type == kOfferHero) CheckButtonSaleTruck();
  });
}

MenuController* MenuController::Existing(Engine& e) {
  return e.FindObjectOfType<MenuController>(true);
}

void MenuController::Start() {
  StartRoutine(Startup());
}

// Nothing suspends before the closing one-second wait, so the whole menu is set up in one go. The
// first-open mark is read once here and decides between two exclusive greetings: the gift on a
// first launch, the calendar on later ones. Restricted iOS builds get neither.
Routine MenuController::Startup() {
  Engine& e = engine();
  // The time scale belongs to the engine, not to this scene, so it is set here whatever value was
  // in force before.
  SetTimeScale(e, 1);
  if (coinText) coinText->SetText(std::to_string(Progress::Of(e).Coins()));
  SetCurrentHero();
  StartPet();
  PlayMusic(e, "menu");
  // The badges of the quest lists: the first menu of a day starts the daily quests again.
  if (UIDailyQuestManager* daily = UIDailyQuestManager::Existing(e)) {
    // The day check goes first so that the quest refresh after it works on the new day's quests.
    daily->CheckNewDay();
    daily->CheckDailyQuest();
  }
  if (UIQuestManager* quests = UIQuestManager::Existing(e)) quests->CheckQuest();
  if (!FirstOpenSet(e)) {
    USER_PROPERTIES property;
    property.user_properties = USER_PROPERTIES::USER_PROPERTIES_TYPE::level_user;
    property.value = "1";
    Tracker::SetUserProperties(e, property);
    Feature_LEVEL_USER level;
    level.value = std::string(GameParameter::VALUE_OPEN_MENU);
    Tracker::LogEvent(e, level);
    // Written on restricted builds as well, and before the popup opens: the next start takes the
    // calendar branch even if the gift was left open.
    e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);
    if (!RemoteConfigControl::IsRestrictedIos(e)) ShowGift(0, GOKU0);
  } else if (!RemoteConfigControl::IsRestrictedIos(e)) {
    CheckLogin7Day();
  }
  const RemoteConfigControl* remote = RemoteConfigControl::instance(e);
  log().Info("config IOS : {}", remote ? remote->ios : 0);
  // The subscription from Awake reports only new unlocks, so the button's first state has to be
  // set here.
  CheckButtonSaleTruck();
  if (online) online->InitFacebook();
  co_await Wait(1);
}

void MenuController::OnStoryClick() {
  Engine& e = engine();
  PlaySound(e, "button");
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_STORY);
  Manager::Instance(e).LoadScene(TypeScene::StoryMode);
}

void MenuController::ShowColumns(bool in) {
  // A column slid out switches itself off at the end of its "end", so its buttons take no press.
  const char* state = in ? "start" : "end";
  for (Animator* column : {leftAnim, rightAnim}) {
    if (!column) continue;
    // A column that has slid out is inactive and must be switched on before it can play "start".
    // For "end" the activity check below skips a column that is already gone.
    if (in) column->gameObject().SetActive(true);
    if (column->gameObject().activeSelf()) column->Play(state);
  }
  // The more-games button rides in the right column (it hides itself when it has nothing to show).
  Show(btnPlay, in);
  Show(logo, in);
}

void MenuController::OpenSelectMode() {
  if (RemoteConfigControl::IsRestrictedIos(engine())) {
    OnQuitckBattleClick();
    return;
  }
  PlaySound(engine(), "button");
  if (!SelectMode) return;
  // Without this, reopening within 0.4 s of a close would let the pending call hide the panel that
  // was just shown.
  CancelInvoke("hideSelectMode");
  SelectMode->gameObject().SetActive(true);
  SelectMode->Play("SelectModeAnimation");
}

// Does nothing when the panel is already hidden, so the shops and the versus setup call it without
// checking first.
void MenuController::CloseSelectMode() {
  if (!SelectMode || !SelectMode->gameObject().activeSelf()) return;
  SelectMode->Play("CloseSelectModeAnimation");
  Invoke("hideSelectMode", kSelectModeHideSeconds, [this] { SelectMode->gameObject().SetActive(false); });
}

// Restricted builds fill in the match themselves and load the fight; in the others the online
// corner takes over the whole click.
void MenuController::OnQuitckBattleClick() {
  Engine& e = engine();
  if (RemoteConfigControl::IsRestrictedIos(e)) {
    PlaySound(e, "button");
    Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_ONLINE);
    // The restricted build has no online mode: a plain fight against Ginyu stands in.
    MatchParameters& p = MatchParameters::Of(e);
    // Takes the hero on the centre stand, which OnChangeHero sets without storing it. The
    // parameters have to be complete before the scene change below.
    p.heroType = currentType;
    p.enemyType = Ginyu;
    p.difficultyLevel = 0;
    p.gameMode = GAME_MODE::VERSUS;
    Manager::Instance(e).LoadScene(TypeScene::Loading);
    return;
  }
  if (online) online->OnQuitckBattleClick();
}

void MenuController::OnTrainingClick() {
  PlaySound(engine(), "button");
  // The scene must be both named and registered with the engine; otherwise the press ends in the
  // coming-soon note. The match is prepared before the load.
  if (!trainingScene.empty() && engine().HasScene(trainingScene)) {
    PrepareTrainingMatch(engine());
    engine().LoadScene(trainingScene);
    return;
  }
  ShowCommingSoon();
}

void MenuController::OnClickChallenges() {
  PlaySound(engine(), "button");
  ShowCommingSoon();
}

void MenuController::ShowCommingSoon() {
  // The active note doubles as the guard: a press at 1.5 s is ignored and the note still goes at 2
  // s, so one hide call is pending per showing.
  if (!notiCommingSoon || notiCommingSoon->activeSelf()) return;
  notiCommingSoon->SetActive(true);
  Invoke("hideCommingSoon", kCommingSoonSeconds, [this] { notiCommingSoon->SetActive(false); });
}

void MenuController::OnVersusClick() {
  Engine& e = engine();
  PlaySound(e, "button");
  if (RemoteConfigControl::IsRestrictedIos(e)) {
    ShowCommingSoon();
    return;
  }
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_VERSUS);
  // A back pressed while the setup is still coming up (or the other way round) wins over it.
  if (versusCR.Valid()) StopRoutine(versusCR);
  // One handle serves both directions, so starting either transition can stop the other.
  // VersusClick and VersusBack would otherwise move the same columns, camera and stand against
  // each other.
  versusCR = StartRoutine(VersusClick());
}

void MenuController::OnVersusBack() {
  PlaySound(engine(), "button");
  if (versusCR.Valid()) StopRoutine(versusCR);
  versusCR = StartRoutine(VersusBack());
}

void MenuController::OnHeroShopClick() {
  Engine& e = engine();
  PlaySound(e, "button");
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_HERO);
  ShowColumns(false);
  CloseSelectMode();
  if (shopView) {
    shopView->SetActive(true);
    // The panel has to be active before its clip is started, and it is shown before the shop logic
    // is told to refresh.
    if (Animator* a = shopView->GetComponent<Animator>()) a->Play("start");
  }
  if (ShopHero* heroShop = ShopHero::Existing(e)) heroShop->OnActive();
  if (cameraAnim) cameraAnim->Play("camera_shop");
  Show(playerInfo, true);
}

void MenuController::OnHeroShopClose() {
  PlaySound(engine(), "button");
  ShowColumns(true);
  if (cameraAnim) cameraAnim->Play("camera_shopback");
  HideShop(shopView);
  // OnChangeHero stores nothing, so a hero that was only tried on in the shop is replaced here by
  // the stored one.
  SetCurrentHero();
  Show(playerInfo, false);
}

// Lets the "end" clip play for 0.35 s before the panel goes. The two shops use separate Invoke
// names, so the pending hide of one is not mixed up with that of the other; any panel except
// shopView goes under the pet shop's name.
void MenuController::HideShop(GameObject* panel) {
  if (!panel) return;
  if (Animator* a = panel->GetComponent<Animator>()) a->Play("end");
  Invoke(panel == shopView ? "hideShopHero" : "hideShopPet", kShopSlideSeconds,
         [panel] { panel->SetActive(false); });
}

void MenuController::OnSlotMachineClick() {
  SlotMachine* machine = SlotMachine::Existing(engine());
  // Checked before the columns move: without a machine there would be nothing on screen to bring
  // them back.
  if (!machine) return;
  ShowColumns(false);
  machine->OpenSlotMachine();
}

void MenuController::OnSlotMachineClose() {
  if (SlotMachine* machine = SlotMachine::Existing(engine())) machine->CloseSlotMachine();
  ShowColumns(true);
}

void MenuController::ShowPopupRate() {
  if (popupRate) popupRate->SetActive(true);
}

void MenuController::OpenPopupFreeCoin() {
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_FREECOIN);
  if (!popupFreeCoin) return;
  popupFreeCoin->SetActive(true);
  // The buttons are set up while the popup is opening, so the right one is already clickable when
  // the content scales in.
  SetupFreeCoin();
  if (contentFreeCoin) AnimationPopup::ShowPopup(*contentFreeCoin, TypePopup::Scale, kPopupSeconds);
}

void MenuController::ClosePopupFreeCoin() {
  if (contentFreeCoin) AnimationPopup::HidePopup(*contentFreeCoin, TypePopup::Scale, kPopupSeconds);
  // The content shrinks first and its parent popup is switched off only when that is over.
  Invoke("hideFreeCoin", kPopupSeconds, [this] {
    if (popupFreeCoin) popupFreeCoin->SetActive(false);
  });
}

// Rebuilds the whole row from the stored position, so it can be called at any time. It runs when
// the popup opens and again after each payout, which moves the highlight on.
void MenuController::SetupFreeCoin() {
  const int active = FreeCoinIndex(engine(), listBtnFreeCoin.size());
  TweenRunner& tweens = Tweens::Of(engine());
  for (std::size_t i = 0; i < listBtnFreeCoin.size(); ++i) {
    UIButton* b = listBtnFreeCoin[i];
    const bool on = static_cast<int>(i) == active;
    b->interactable = on;
    // The button that pays next breathes to draw the eye.
    Transform& t = b->transform();
    // The old tween has to go before the scale is reset, or it would keep writing its own scale
    // and a second one would be added at each refresh.
    tweens.KillAll(b->gameObject());
    t.localScale = {1, 1, 1};
    // Swings between 1 and 1.08 without end, 0.45 s each way, until the next setup kills it.
    if (on) tweens.Scale(t, 1.08f, 0.45f).SetLoops(-1, LoopType::Yoyo);
  }
}

void MenuController::ClickButtonFreeCoin() {
  AdManager::GetInstance(engine()).ShowRewardVideo(
      [this] {
        Engine& e = engine();
        if (listValueFreeCoin.empty()) return;
        // The position is read when the advert pays, not when the button is pressed.
        const int index = FreeCoinIndex(e, listValueFreeCoin.size());
        const int value = listValueFreeCoin[static_cast<std::size_t>(index)];
        // The coins are added first because CallStartEffectCoin works out its starting number by
        // subtracting the gain from the new total.
        Progress::Of(e).AddCoins(value);
        CallStartEffectCoin(value);
        // With three values, position 0 moves to 1 and position 2 wraps to 0, so the payouts go
        // round in turn.
        const int next = index + 1 >= static_cast<int>(listValueFreeCoin.size()) ? 0 : index + 1;
        e.Get<SettingsStore>().SetInt(GameParameter::CountFreeCoin, next);
        SetupFreeCoin();
      },
      GameParameter::REWARDADS_FREE_COIN_MENU);
}

void MenuController::OpenShopPet() {
  Engine& e = engine();
  PlaySound(e, "button");
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_PET);
  // Stays hidden until a locked pet is clicked; CheckPetStatus then shows it with that pet's
  // advert count.
  Show(btVideoPet, false);
  CloseSelectMode();
  if (shopPet) {
    shopPet->SetActive(true);
    if (Animator* a = shopPet->GetComponent<Animator>()) a->Play("start");
  }
  // Refreshing the buttons lets the equipped pet's one register itself through SetCurrentBtnPet,
  // so the first click on another pet has a button to deselect.
  for (BtPet* b : listBtnPet) b->Init();
  OnChangePet(Progress::Of(e).CurrentPet());
  Show(petEquipped, true);
  ShowColumns(false);
  if (cameraAnim) cameraAnim->Play("camera_shop");
}

void MenuController::CloseShopPet() {
  Engine& e = engine();
  PlaySound(e, "button");
  // A locked pet that was only looked at goes; the equipped one is shown again.
  OnChangePet(Progress::Of(e).CurrentPet());
  // An advert that finishes after the shop has closed no longer matches the selection, so its
  // callback stores the count and leaves the shop's labels alone. The advert button also does
  // nothing until a pet is selected again.
  currentBtPet = nullptr;
  ShowColumns(true);
  if (cameraAnim) cameraAnim->Play("camera_shopback");
  HideShop(shopPet);
}

// The previous button loses its highlight before the new one is recorded; clicking the same pet
// twice keeps it. The pet is shown beside the hero even when locked, as a preview that
// CloseShopPet undoes.
void MenuController::OnPetClick(BtPet& pet) {
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_CHANGE_PET);
  if (currentBtPet && currentBtPet != &pet) currentBtPet->HideSelected();
  currentBtPet = &pet;
  CheckPetStatus(pet);
  OnChangePet(pet.petType);
}

// Clicking an owned pet equips it at once, and NoPet counts as owned so the player can go without
// one. A locked pet leaves the stored choice untouched and loads its advert numbers into
// adsCountPet and adsUnlockPet, which the advert callback compares later.
void MenuController::CheckPetStatus(BtPet& pet) {
  Engine& e = engine();
  const bool owned = pet.petType == NoPet || Progress::Of(e).IsPetUnlocked(pet.petType);
  if (petEquipped) petEquipped->SetActive(owned);
  if (owned) {
    if (btVideoPet) btVideoPet->SetActive(false);
    Progress::Of(e).SelectPet(pet.petType);
    return;
  }
  if (btVideoPet) btVideoPet->SetActive(true);
  adsCountPet = Progress::Of(e).PetAdverts(pet.petType);
  adsUnlockPet = pet.adsUnlock;
  if (textVideoCountPet)
    textVideoCountPet->SetText(std::to_string(adsCountPet) + "/" + std::to_string(adsUnlockPet));
}

void MenuController::OnWaitchAdsUnlockPet() {
  AdManager& ads = AdManager::GetInstance(engine());
  if (!currentBtPet || !ads.IsReady()) return;
  // Captured at the click, so the advert is credited to this pet even if another one is selected
  // before it ends.
  BtPet* pet = currentBtPet;
  ads.ShowRewardVideo(
      [this, pet] {
        Engine& e = engine();
        using U = Feature_UNLOCK_ITEM;
        U item;
        item.type_item = U::TypeItem::_pet;
        item.type_unlock = U::TypeUnlock::_ads;
        item.action_name = U::ActionName::_click_button;
        item.name_item = std::string(PetName(pet->petType));
        Tracker::LogEvent(e, item);
        // The stored count is raised before the selection is compared, so a watched advert is
        // recorded whichever pet is selected by then.
        const int watched = Progress::Of(e).PetAdverts(pet->petType) + 1;
        Progress::Of(e).SetPetAdverts(pet->petType, watched);
        if (pet != currentBtPet) return;
        adsCountPet = watched;
        // For a pet that needs 3 adverts, a stored 1 becomes 2, the label reads "2/3" and the
        // callback stops here. The next advert makes it 3 and falls through to the unlock.
        if (adsCountPet < adsUnlockPet) {
          if (textVideoCountPet)
            textVideoCountPet->SetText(std::to_string(adsCountPet) + "/" + std::to_string(adsUnlockPet));
          return;
        }
        PlaySound(e, "unlock");
        Progress::Of(e).UnlockPet(pet->petType);
        // The pet is now owned, so this takes the other branch: it hides the advert button, shows
        // the equipped mark and selects the pet.
        CheckPetStatus(*pet);
        // The item is reused with a new action, so the unlocking advert logs two events: the click
        // and the unlock.
        item.action_name = U::ActionName::_unlock;
        Tracker::LogEvent(e, item);
      },
      "Unlock_Pet");
}

void MenuController::ShowGift(int reward, CHARACTER_TYPE hero) {
  // Remembers which gift is on show; ClosePanelFistGift reads it to decide whom to hand over.
  currentRewardLogin = reward;
  if (!popupFirstGift) return;
  popupFirstGift->SetActive(true);
  if (iconRewardLoginPopup)
    iconRewardLoginPopup->sprite = Manager::Instance(engine()).GetAvatarSprite(hero).value_or("");
  if (textRewardLoginPopup) textRewardLoginPopup->SetText(std::string(CharacterName(hero)));
}

// A day for which Economy names no hero gives MAX and opens nothing. The day number doubles as the
// gift number, with 0 kept for the first-launch gift.
void MenuController::ShowPopupRewardDay(int day) {
  const CHARACTER_TYPE hero = Economy::Of(engine()).HeroOfDay(day);
  if (hero != MAX) ShowGift(day, hero);
}

void MenuController::ClosePanelFistGift() {
  PlaySound(engine(), "button");
  if (popupFirstGift) popupFirstGift->SetActive(false);
  // Copied before the reset because both the hero and the rating prompt depend on it: 0 gives
  // GOKU0 and then asks for a rating, while 4 gives the hero of day 4 and asks nothing.
  const int reward = currentRewardLogin;
  currentRewardLogin = 0;
  const CHARACTER_TYPE hero = reward == 0 ? GOKU0 : Economy::Of(engine()).HeroOfDay(reward);
  if (hero == MAX) return;
  // The shop's logic can be reached while its panel is hidden, so it makes the selection when
  // present; otherwise the choice goes directly to Progress.
  if (shop)
    shop->SelectHeroLogin7Day(hero);
  else
    Progress::Of(engine()).SelectHero(hero);
  OnChangeHero(hero);
  if (reward == 0) ShowPopupRate();
}

void MenuController::OpenQuest() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_QUEST);
  if (UIDailyQuestManager* daily = UIDailyQuestManager::Existing(engine())) {
    // The day may have turned while the menu stayed open, so the check from Startup is repeated
    // before the list is shown.
    daily->CheckNewDay();
    daily->CheckDailyQuest();
  }
  if (popupQuest) popupQuest->SetActive(true);
  if (contentPopupQuest) AnimationPopup::ShowPopup(*contentPopupQuest, TypePopup::Scale, kPopupSeconds);
}

void MenuController::CloseQuest() {
  PlaySound(engine(), "button");
  if (contentPopupQuest) AnimationPopup::HidePopup(*contentPopupQuest, TypePopup::Scale, kPopupSeconds);
  // The popup stays active for the length of the shrinking animation.
  Invoke("hideQuest", kPopupSeconds, [this] {
    if (popupQuest) popupQuest->SetActive(false);
  });
}

void MenuController::OpenAchievement() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_ARCHIEVEMENT);
  // Achievements are refreshed without a day check, unlike the daily quests.
  if (UIQuestManager* quests = UIQuestManager::Existing(engine())) quests->CheckQuest();
  if (popupAchievement) popupAchievement->SetActive(true);
  if (contentPopupAchievement)
    AnimationPopup::ShowPopup(*contentPopupAchievement, TypePopup::Scale, kPopupSeconds);
}

void MenuController::CloseAchievement() {
  PlaySound(engine(), "button");
  if (contentPopupAchievement)
    AnimationPopup::HidePopup(*contentPopupAchievement, TypePopup::Scale, kPopupSeconds);
  Invoke("hideAchievement", kPopupSeconds, [this] {
    if (popupAchievement) popupAchievement->SetActive(false);
  });
}

void MenuController::CheckButtonSaleTruck() {
  if (ButtonPopupSaleTruck)
    ButtonPopupSaleTruck->SetActive(!Progress::Of(engine()).IsHeroUnlocked(kOfferHero));
}

void MenuController::ShowPopupSaleTruck() {
  PlaySound(engine(), "button");
  if (popupSaleTruck) popupSaleTruck->SetActive(true);
}

void MenuController::ClosePopupSaleTruck() {
  PlaySound(engine(), "button");
  if (popupSaleTruck) popupSaleTruck->SetActive(false);
}

void MenuController::WatchAdsGetTruck() {
  PlaySound(engine(), "button");
  AdManager& ads = AdManager::GetInstance(engine());
  // With no advert ready the press only makes its sound, and the offer stays open.
  if (!ads.IsReady()) return;
  ads.ShowRewardVideo(
      [this] {
        Engine& e = engine();
        Feature_UNLOCK_ITEM item;
        item.type_item = Feature_UNLOCK_ITEM::TypeItem::_character;
        item.type_unlock = Feature_UNLOCK_ITEM::TypeUnlock::_ads;
        item.action_name = Feature_UNLOCK_ITEM::ActionName::_unlock;
        item.name_item = std::string(CharacterName(kOfferHero));
        Tracker::LogEvent(e, item);
        // One advert is enough for this hero. The unlock event reaches the subscription made in
        // Awake, which hides the offer button.
        Progress::Of(e).UnlockHero(kOfferHero);
        PlaySound(e, "unlock");
        if (popupSaleTruck) popupSaleTruck->SetActive(false);
        if (popupUnlockSuccess) popupUnlockSuccess->SetActive(true);
      },
      "UnlockHero");
}

void MenuController::ClosePopupUnlockSuccess() {
  PlaySound(engine(), "button");
  if (popupUnlockSuccess) popupUnlockSuccess->SetActive(false);
}

// Opens the calendar on request, whether or not today's gift has been claimed; CheckLogin7Day is
// the one that looks at that.
void MenuController::OpenLogin7Day() {
  PlaySound(engine(), "button");
  if (!uiLogin7Day) return;
  uiLogin7Day->SetActive(true);
  if (UILogin7Day* calendar = uiLogin7Day->GetComponent<UILogin7Day>(); calendar && calendar->content)
    AnimationPopup::ShowPopup(*calendar->content, TypePopup::Scale, kPopupSeconds);
}

void MenuController::CheckLogin7Day() {
  Engine& e = engine();
  // Strictly greater, so on the last day itself the calendar is still offered and the button goes
  // only on the day after.
  if (UILogin7Day::GetCountDayLogin(e) > UILogin7Day::kDays) {
    if (button7Day) button7Day->SetActive(false);
    return;
  }
  // Called from Startup rather than by a press, so it plays no button sound and opens nothing once
  // today's gift is claimed.
  if (UILogin7Day::CheckClaimedLogin(e) || !uiLogin7Day) return;
  uiLogin7Day->SetActive(true);
  if (UILogin7Day* calendar = uiLogin7Day->GetComponent<UILogin7Day>(); calendar && calendar->content)
    AnimationPopup::ShowPopup(*calendar->content, TypePopup::Scale, 0.15f);
}

void MenuController::OnTournamentClick() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_TOURNAMENT);
  Manager::Instance(engine()).LoadScene(TypeScene::Tournament);
}

void MenuController::OnSettingClick() {
  if (setting) setting->Active();
}

void MenuController::OnQuitClick() {
  PlaySound(engine(), "button");
  QuitRequest::Request(engine());
}

void MenuController::ButtonCheat() {
  Engine& e = engine();
  // Added without CallStartEffectCoin, so there is no shower; the counter follows the total by
  // itself.
  Progress::Of(e).AddCoins(100000);
  UnlockAllPet();
  Manager::Instance(e).ShowMessage(kCheatMessage);
}

}  // namespace vorlix
