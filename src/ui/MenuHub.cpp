/*
 * Runs the main menu: it answers button clicks, shows and hides panels and popups, and passes
 * results to the player's progress, the settings store and the analytics. Awake and Start both
 * test the first-open mark, and Start sets it only after Awake has used it. Panels go through
 * OpenPanel and ClosePanel, which swap them with the menu's own buttons, while popups leave those
 * buttons alone. Rewarded adverts pay inside callbacks, so a selection such as currentBtPet can
 * change between the click and the payment.
 */
#include "ui/MenuHub.h"

#include <string>

#include "data/Economy.h"
#include "data/GameParameter.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "fight/FightServices.h"
#include "modes/BtPet.h"
#include "modes/EffectUpScore.h"
#include "modes/ShopHero.h"
#include "modes/SlotMachine.h"
#include "modes/UILogin7Day.h"
#include "modes/UIQuestManager.h"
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
#include "ui/Setting.h"

namespace vorlix {

namespace {
constexpr float kPanelPopupSeconds = 0.2f;
// The delayed closing handlers also wait this long before they deactivate a popup's root, so the
// hide animation has its full time on screen.
constexpr float kPopupSeconds = 0.25f;

/// The free-coin button that pays next (a stored position past the row starts it over).
int FreeCoinIndex(Engine& e, std::size_t buttons) {
  // With 4 buttons a stored 3 is kept, while 4 or -1 gives 0. The sign is tested before the cast,
  // which would turn -1 into a huge number. An empty list also gives 0, so the result is no proof
  // that an element exists.
  const int index = e.Get<SettingsStore>().GetInt(GameParameter::CountFreeCoin, 0);
  return index >= 0 && static_cast<std::size_t>(index) < buttons ? index : 0;
}


bool FirstOpenSet(Engine& e) {
  // Without a store the mark counts as not set, which sends the caller down the first-launch path.
  const SettingsStore* store = e.Find<SettingsStore>();
  return store && store->GetInt(GameParameter::FirstOpen, 0) != 0;
}

}  // namespace

void MenuHub::Awake() {
  Progress& progress = Progress::Of(engine());
  // Start writes the mark later in the same launch, so this still sees a first launch as one.
  if (!FirstOpenSet(engine())) progress.UnlockHero(Kirrilin);
  // Only the offered hero affects the button, so other unlocks are ignored. The subscription is
  // kept in a member because its callback works on this object.
  unlocked_ = progress.heroUnlocked.Subscribe([this](CHARACTER_TYPE type) {
    if (type == kOfferHero) CheckButtonSaleTruck();
  });
}

void MenuHub::Start() {
  Engine& e = engine();
  SetTimeScale(e, 1);
  OnChangeHero(Progress::Of(e).CurrentHero());
  PlayMusic(e, "menu");
  // The badges of the quest lists: the first menu of a day starts the daily quests again.
  if (UIDailyQuestManager* daily = UIDailyQuestManager::Existing(e)) {
    // The day change comes first, so that the check after it looks at the new day's quests.
    daily->CheckNewDay();
    daily->CheckDailyQuest();
  }
  if (UIQuestManager* quests = UIQuestManager::Existing(e)) quests->CheckQuest();
  // The first launch gets the gift and later ones the calendar check, so the two popups never open
  // from the same start.
  if (!FirstOpenSet(e)) {
    USER_PROPERTIES property;
    property.user_properties = USER_PROPERTIES::USER_PROPERTIES_TYPE::level_user;
    property.value = "1";
    Tracker::SetUserProperties(e, property);
    Feature_LEVEL_USER level;
    level.value = std::string(GameParameter::VALUE_OPEN_MENU);
    Tracker::LogEvent(e, level);
    // Set even when IsRestrictedIos keeps the gift from showing, so the next start takes the other
    // branch in either case.
    e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);
    // Reward 0 stands for the first-launch gift: ClosePanelFistGift maps it back to GOKU0 and then
    // shows the rating prompt.
    if (!RemoteConfigControl::IsRestrictedIos(e)) ShowGift(0, GOKU0);
  } else if (!RemoteConfigControl::IsRestrictedIos(e)) {
    CheckLogin7Day();
  }
  CheckButtonSaleTruck();
  const RemoteConfigControl* remote = RemoteConfigControl::instance(e);
  log().Info("config IOS : {}", remote ? remote->ios : 0);
}

void MenuHub::OnStoryClick() {
  Engine& e = engine();
  PlaySound(e, "button");
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_STORY);
  Manager::Instance(e).LoadScene(TypeScene::StoryMode);
}

void MenuHub::OpenPanel(GameObject* panel) {
  // Leaves before the buttons are hidden, since without a panel there would be no back button to
  // restore them.
  if (!panel) return;
  if (modeButtons) modeButtons->SetActive(false);
  AnimationPopup::ShowPopup(*panel, TypePopup::Scale, kPanelPopupSeconds);
}

void MenuHub::ClosePanel(GameObject* panel) {
  if (panel) AnimationPopup::HidePopup(*panel, TypePopup::Scale, kPanelPopupSeconds);
  if (modeButtons) modeButtons->SetActive(true);
}

void MenuHub::OnVersusClick() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_VERSUS);
  OpenPanel(versusView);
}

void MenuHub::OnVersusBack() {
  PlaySound(engine(), "button");
  ClosePanel(versusView);
}

void MenuHub::OnHeroShopClick() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_HERO);
  OpenPanel(shopView);
  // The shop logic is told only after its panel has been opened.
  if (ShopHero* heroShop = ShopHero::Existing(engine())) heroShop->OnActive();
}

void MenuHub::OnHeroShopClose() {
  Engine& e = engine();
  PlaySound(e, "button");
  ClosePanel(shopView);
  // The label may still name a hero picked for viewing in the shop, so it is set again from the
  // stored choice.
  OnChangeHero(Progress::Of(e).CurrentHero());
}

void MenuHub::OnSlotMachineClick() {
  SlotMachine* machine = SlotMachine::Existing(engine());
  // Checked before the buttons are hidden, so a menu without a machine keeps them on screen.
  if (!machine) return;
  if (modeButtons) modeButtons->SetActive(false);
  machine->OpenSlotMachine();
}

void MenuHub::OnSlotMachineClose() {
  if (SlotMachine* machine = SlotMachine::Existing(engine())) machine->CloseSlotMachine();
  if (modeButtons) modeButtons->SetActive(true);
}

void MenuHub::ShowPopupRate() {
  if (popupRate) popupRate->SetActive(true);
}

void MenuHub::OpenPopupFreeCoin() {
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_FREECOIN);
  if (!popupFreeCoin) return;
  popupFreeCoin->SetActive(true);
  // Run at each opening because the paying position comes from the settings store and not from the
  // buttons' last state.
  SetupFreeCoin();
  if (contentFreeCoin) AnimationPopup::ShowPopup(*contentFreeCoin, TypePopup::Scale, kPopupSeconds);
}

void MenuHub::ClosePopupFreeCoin() {
  if (contentFreeCoin) AnimationPopup::HidePopup(*contentFreeCoin, TypePopup::Scale, kPopupSeconds);
  // The root stays active until the content has finished shrinking; hiding it at once would cut
  // the animation off.
  Invoke("hideFreeCoin", kPopupSeconds, [this] {
    if (popupFreeCoin) popupFreeCoin->SetActive(false);
  });
}

void MenuHub::SetupFreeCoin() {
  // Makes one button clickable and pulsing and resets the rest. It runs when the popup opens and
  // again after each payment, so the highlight moves on with the stored position.
  const int active = FreeCoinIndex(engine(), listBtnFreeCoin.size());
  TweenRunner& tweens = Tweens::Of(engine());
  for (std::size_t i = 0; i < listBtnFreeCoin.size(); ++i) {
    UIButton* b = listBtnFreeCoin[i];
    const bool on = static_cast<int>(i) == active;
    b->interactable = on;
    // The button that pays next breathes to draw the eye.
    Transform& t = b->transform();
    // The pulse loops forever, so the old one must be stopped before a new one starts. The scale
    // is then reset because a stopped pulse can leave it anywhere between 1 and 1.08.
    tweens.KillAll(b->gameObject());
    t.localScale = {1, 1, 1};
    // Yoyo plays the growth backwards every second loop: 0.45 s up to 1.08, then 0.45 s back to 1,
    // without end.
    if (on) tweens.Scale(t, 1.08f, 0.45f).SetLoops(-1, LoopType::Yoyo);
  }
}

void MenuHub::ClickButtonFreeCoin() {
  AdManager::GetInstance(engine()).ShowRewardVideo(
      [this] {
        Engine& e = engine();
        if (listValueFreeCoin.empty()) return;
        // The position is read when the advert pays, not when it is clicked. It is bounded by the
        // value list here and by the button list in SetupFreeCoin, so both lists need the same
        // length for the highlighted button to match the payment.
        const int index = FreeCoinIndex(e, listValueFreeCoin.size());
        const int value = listValueFreeCoin[static_cast<std::size_t>(index)];
        Progress::Of(e).AddCoins(value);
        // With three values, position 0 is followed by 1 and position 2 wraps to 0.
        const int next = index + 1 >= static_cast<int>(listValueFreeCoin.size()) ? 0 : index + 1;
        e.Get<SettingsStore>().SetInt(GameParameter::CountFreeCoin, next);
        SetupFreeCoin();
      },
      GameParameter::REWARDADS_FREE_COIN_MENU);
}

void MenuHub::OpenShopPet() {
  Engine& e = engine();
  PlaySound(e, "button");
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_PET);
  // No locked pet has been picked yet at opening, so the advert button starts hidden until
  // CheckPetStatus needs it.
  if (btVideoPet) btVideoPet->SetActive(false);
  OpenPanel(shopPet);
  for (BtPet* b : listBtnPet) b->Init();
  OnChangePet(Progress::Of(e).CurrentPet());
  if (petEquipped) petEquipped->SetActive(true);
}

void MenuHub::CloseShopPet() {
  Engine& e = engine();
  PlaySound(e, "button");
  // A locked pet that was only looked at goes; the equipped one is shown again.
  OnChangePet(Progress::Of(e).CurrentPet());
  currentBtPet = nullptr;
  ClosePanel(shopPet);
}

// Moves the selection mark, then lets CheckPetStatus equip the pet or offer adverts, and last
// shows the pet. A locked pet is shown too, but the stored choice stays as it was.
void MenuHub::OnPetClick(BtPet& pet) {
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_CHANGE_PET);
  // Clicking the same button twice must not remove its own mark.
  if (currentBtPet && currentBtPet != &pet) currentBtPet->HideSelected();
  currentBtPet = &pet;
  CheckPetStatus(pet);
  OnChangePet(pet.petType);
}

void MenuHub::CheckPetStatus(BtPet& pet) {
  Engine& e = engine();
  // NoPet needs no unlock, so choosing it always counts as owned and stores "no pet" as the
  // selection.
  const bool owned = pet.petType == NoPet || Progress::Of(e).IsPetUnlocked(pet.petType);
  if (petEquipped) petEquipped->SetActive(owned);
  if (owned) {
    if (btVideoPet) btVideoPet->SetActive(false);
    Progress::Of(e).SelectPet(pet.petType);
    return;
  }
  if (btVideoPet) btVideoPet->SetActive(true);
  // These two members describe the selected locked pet; the advert callback compares them later to
  // decide on the unlock.
  adsCountPet = Progress::Of(e).PetAdverts(pet.petType);
  adsUnlockPet = pet.adsUnlock;
  if (textVideoCountPet)
    textVideoCountPet->SetText(std::to_string(adsCountPet) + "/" + std::to_string(adsUnlockPet));
}

void MenuHub::OnWaitchAdsUnlockPet() {
  AdManager& ads = AdManager::GetInstance(engine());
  if (!currentBtPet || !ads.IsReady()) return;
  // The advert is credited to the pet selected at the click, even if another button is selected by
  // the time it pays.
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
        const int watched = Progress::Of(e).PetAdverts(pet->petType) + 1;
        Progress::Of(e).SetPetAdverts(pet->petType, watched);
        // adsCountPet, adsUnlockPet and the counter text belong to the current selection, so they
        // are left alone once it has changed.
        if (pet != currentBtPet) return;
        adsCountPet = watched;
        // With 3 adverts needed, the second one shows "2/3" and stops here; the third makes 3 < 3
        // false and goes on to the unlock.
        if (adsCountPet < adsUnlockPet) {
          if (textVideoCountPet)
            textVideoCountPet->SetText(std::to_string(adsCountPet) + "/" + std::to_string(adsUnlockPet));
          return;
        }
        PlaySound(e, "unlock");
        Progress::Of(e).UnlockPet(pet->petType);
        // The pet is now unlocked, so this takes the owned branch: it hides the advert button and
        // equips the pet.
        CheckPetStatus(*pet);
        // The same record is sent a second time with a new action, so the analytics can tell a
        // watched advert from a finished unlock.
        item.action_name = U::ActionName::_unlock;
        Tracker::LogEvent(e, item);
      },
      "Unlock_Pet");
}

void MenuHub::OnChangePet(PET_TYPE type) {
  // Max is the end marker of the pet list and has no picture, so it is treated like NoPet.
  const bool none = type == NoPet || type == Max;
  if (petModel) {
    petModel->gameObject().SetActive(!none);
    if (!none) petModel->sprite = "pet_" + std::string(PetName(type));
  }
  if (petName) petName->SetText(none ? std::string("No pet  无宠物") : std::string(PetName(type)));
}

void MenuHub::ShowGift(int reward, CHARACTER_TYPE hero) {
  // Remembered for ClosePanelFistGift, which works out the hero again from this number and not
  // from the popup.
  currentRewardLogin = reward;
  if (!popupFirstGift) return;
  popupFirstGift->SetActive(true);
  if (iconRewardLoginPopup)
    iconRewardLoginPopup->sprite = Manager::Instance(engine()).GetAvatarSprite(hero).value_or("");
  if (textRewardLoginPopup) textRewardLoginPopup->SetText(std::string(CharacterName(hero)));
}

void MenuHub::ShowPopupRewardDay(int day) {
  const CHARACTER_TYPE hero = Economy::Of(engine()).HeroOfDay(day);
  // MAX means that the day gives no character, and then no popup opens.
  if (hero != MAX) ShowGift(day, hero);
}

void MenuHub::ClosePanelFistGift() {
  PlaySound(engine(), "button");
  if (popupFirstGift) popupFirstGift->SetActive(false);
  const int reward = currentRewardLogin;
  // Copied and cleared first, so the number does not outlive the popup it belonged to.
  currentRewardLogin = 0;
  const CHARACTER_TYPE hero = reward == 0 ? GOKU0 : Economy::Of(engine()).HeroOfDay(reward);
  if (hero == MAX) return;
  // With a shop present the choice goes through it; otherwise the progress is changed directly.
  // Either way the label is updated afterwards.
  if (shop)
    shop->SelectHeroLogin7Day(hero);
  else
    Progress::Of(engine()).SelectHero(hero);
  OnChangeHero(hero);
  if (reward == 0) ShowPopupRate();
}

void MenuHub::OpenQuest() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_QUEST);
  if (UIDailyQuestManager* daily = UIDailyQuestManager::Existing(engine())) {
    daily->CheckNewDay();
    daily->CheckDailyQuest();
  }
  if (popupQuest) popupQuest->SetActive(true);
  if (contentPopupQuest) AnimationPopup::ShowPopup(*contentPopupQuest, TypePopup::Scale, kPopupSeconds);
}

void MenuHub::CloseQuest() {
  PlaySound(engine(), "button");
  if (contentPopupQuest) AnimationPopup::HidePopup(*contentPopupQuest, TypePopup::Scale, kPopupSeconds);
  // Waits for the content's hide animation, as the free-coin popup does.
  Invoke("hideQuest", kPopupSeconds, [this] {
    if (popupQuest) popupQuest->SetActive(false);
  });
}

void MenuHub::OpenAchievement() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_ARCHIEVEMENT);
  if (UIQuestManager* quests = UIQuestManager::Existing(engine())) quests->CheckQuest();
  if (popupAchievement) popupAchievement->SetActive(true);
  if (contentPopupAchievement)
    AnimationPopup::ShowPopup(*contentPopupAchievement, TypePopup::Scale, kPopupSeconds);
}

void MenuHub::CloseAchievement() {
  PlaySound(engine(), "button");
  if (contentPopupAchievement)
    AnimationPopup::HidePopup(*contentPopupAchievement, TypePopup::Scale, kPopupSeconds);
  Invoke("hideAchievement", kPopupSeconds, [this] {
    if (popupAchievement) popupAchievement->SetActive(false);
  });
}

void MenuHub::CheckButtonSaleTruck() {
  if (ButtonPopupSaleTruck) ButtonPopupSaleTruck->SetActive(!Progress::Of(engine()).IsHeroUnlocked(kOfferHero));
}

void MenuHub::ShowPopupSaleTruck() {
  PlaySound(engine(), "button");
  if (popupSaleTruck) popupSaleTruck->SetActive(true);
}

void MenuHub::ClosePopupSaleTruck() {
  PlaySound(engine(), "button");
  if (popupSaleTruck) popupSaleTruck->SetActive(false);
}

void MenuHub::WatchAdsGetTruck() {
  PlaySound(engine(), "button");
  AdManager& ads = AdManager::GetInstance(engine());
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
        // The unlock event reaches the subscription made in Awake, which hides the offer button,
        // so nothing here does it.
        Progress::Of(e).UnlockHero(kOfferHero);
        PlaySound(e, "unlock");
        if (popupSaleTruck) popupSaleTruck->SetActive(false);
        if (popupUnlockSuccess) popupUnlockSuccess->SetActive(true);
      },
      "UnlockHero");
}

void MenuHub::ClosePopupUnlockSuccess() {
  PlaySound(engine(), "button");
  if (popupUnlockSuccess) popupUnlockSuccess->SetActive(false);
}

void MenuHub::OpenLogin7Day() {
  PlaySound(engine(), "button");
  if (!uiLogin7Day) return;
  uiLogin7Day->SetActive(true);
  // The animation needs the calendar component and its content; without them the calendar still
  // appears, only without the scaling.
  if (UILogin7Day* calendar = uiLogin7Day->GetComponent<UILogin7Day>(); calendar && calendar->content)
    AnimationPopup::ShowPopup(*calendar->content, TypePopup::Scale, kPopupSeconds);
}

void MenuHub::CheckLogin7Day() {
  Engine& e = engine();
  // The comparison is strict: a count equal to kDays still gets the calendar, and kDays + 1
  // removes the button.
  if (UILogin7Day::GetCountDayLogin(e) > UILogin7Day::kDays) {
    if (button7Day) button7Day->SetActive(false);
    return;
  }
  // Opens by itself only while today's gift is unclaimed; OpenLogin7Day has no such condition.
  if (UILogin7Day::CheckClaimedLogin(e) || !uiLogin7Day) return;
  uiLogin7Day->SetActive(true);
  if (UILogin7Day* calendar = uiLogin7Day->GetComponent<UILogin7Day>(); calendar && calendar->content)
    AnimationPopup::ShowPopup(*calendar->content, TypePopup::Scale, 0.15f);
}

void MenuHub::OnChangeHero(CHARACTER_TYPE type) {
  if (heroText) heroText->SetText("Hero  角色   " + std::string(CharacterName(type)));
}

void MenuHub::ShowMessage(std::string_view text) {
  Manager::Instance(engine()).ShowMessage(text);
}

void MenuHub::OnTournamentClick() {
  PlaySound(engine(), "button");
  Tracker::LogFirstUse(engine(), GameParameter::VALUE_OPEN_TOURNAMENT);
  Manager::Instance(engine()).LoadScene(TypeScene::Tournament);
}

void MenuHub::OnSettingClick() {
  if (setting) setting->Active();
}

void MenuHub::OnQuitClick() {
  PlaySound(engine(), "button");
  QuitRequest::Request(engine());
}

void MenuHub::ButtonCheat() {
  Engine& e = engine();
  Progress::Of(e).AddCoins(100000);
  // Counts with an int because an enum has no ++ of its own, and stops before the end marker Max.
  for (int pet = OoLong; pet < Max; ++pet) Progress::Of(e).UnlockPet(static_cast<PET_TYPE>(pet));
  Manager::Instance(e).ShowMessage(kCheatMessage);
}

void MenuHub::ScaleIconCoin() {
  if (coinIcon) BumpCoinIcon(*coinIcon, 1.25f, 0.08f, 0.12f);
}

}  // namespace vorlix
