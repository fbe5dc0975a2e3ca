/*
 * Drives the shop from one selected button, currentBt, and the price and advert counts copied from
 * it. Opening the panel or clicking a button moves the frame, lets CheckBtStatus choose between
 * purchase routes and upgrade, and fills the stats card. Purchases, completed adverts and login
 * prizes go through UnlockCurrent, and both upgrade routes go through Upgrade; each stores the
 * change first and then runs the same refresh. currentBt must be set before CheckBtStatus, which
 * for an owned hero stores currentBt's type as the current hero.
 */
#include "modes/ShopHero.h"

#include <algorithm>
#include <string>

#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/FightServices.h"
#include "modes/MenuPanels.h"
#include "modes/PlayerInfo.h"
#include "modes/Versus.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "services/AdManager.h"
#include "services/TrackerController.h"

namespace vorlix {

namespace {

constexpr std::string_view kDailyFirstUpgrade = "CountFirstUpgrade";
// Counters are found by the exact spelling of their key, so a changed spelling would address a
// different counter.
constexpr std::string_view kTopUpgrades = "CountUnlockCharaterS";
constexpr int kTopRank = 5;

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void LogUnlockItem(Engine& e, CHARACTER_TYPE type, Feature_UNLOCK_ITEM::TypeUnlock how,
                   Feature_UNLOCK_ITEM::ActionName action) {
  Feature_UNLOCK_ITEM item;
  item.type_item = Feature_UNLOCK_ITEM::TypeItem::_character;
  item.type_unlock = how;
  item.action_name = action;
  item.name_item = std::string(CharacterName(type));
  Tracker::LogEvent(e, item);
}

void LogUpgrade(Engine& e, CHARACTER_TYPE type, Feature_UPGRADE_HERO::TypeUnlock how) {
  Feature_UPGRADE_HERO upgrade;
  upgrade.type_unlock = how;
  upgrade.name_item = std::string(CharacterName(type));
  Tracker::LogEvent(e, upgrade);
}

// Rank 2 gives two filled stars and three hollow ones; ranks above 5 still give five filled.
std::string Stars(int rank) {
  std::string s;
  for (int i = 0; i < kTopRank; ++i) s += i < rank ? "★" : "☆";
  return s;
}

}  // namespace

void ShopHero::Notice(std::string_view text) {
  Manager::Instance(engine()).ShowMessage(text);
}

void ShopHero::Awake() {
  Progress& progress = Progress::Of(engine());
  unlocked_ = progress.heroUnlocked.Subscribe([this](CHARACTER_TYPE type) { OnHeroUnlocked(type); });
  counters_ = progress.counterChanged.Subscribe([this](std::string_view key, int) {
    if (key == GameParameter::CountSlotMachine) ShowSpinCount();
  });
}

void ShopHero::OnHeroUnlocked(CHARACTER_TYPE type) {
  // A character won elsewhere (the slot machine, the calendar) loses its lock at once.
  for (BtHero* b : listBtHeroes)
    if (b->heroType == type) b->Init(true);
  // The selected button is checked again too, so its purchase routes give way to the upgrade; as
  // the hero is now owned, this also makes it the current one.
  if (currentBt && currentBt->heroType == type) CheckBtStatus(*currentBt);
}

void ShopHero::ShowSpinCount() {
  // The shown count is capped at the prize: 12 spins toward a prize at 10 read "10/10".
  const int spins = Progress::Of(engine()).Counter(GameParameter::CountSlotMachine);
  if (textSpinCount)
    textSpinCount->SetText(std::to_string(std::min(spins, prizeSpins)) + "/" + std::to_string(prizeSpins));
}

void ShopHero::OnActive() {
  Engine& e = engine();
  const CHARACTER_TYPE current = Progress::Of(e).CurrentHero();
  BtHero* found = nullptr;
  for (BtHero* b : listBtHeroes) {
    if (b->heroType == current) found = b;
    // This only takes locks away; the button of a hero not yet owned is left as it is.
    if (Progress::Of(e).IsHeroUnlocked(b->heroType)) b->Init(true);
  }
  // When no button carries the current hero, the earlier selection and card stay untouched.
  if (!found) return;
  currentBt = found;
  SelectButton(*found, false);
  CheckBtStatus(*found);
  InitHero(found->heroType);
}

void ShopHero::SelectButton(BtHero& b, bool pop) {
  if (!selected) return;
  selected->transform().SetParent(&b.transform(), false);
  b.transform().SetAsLastSibling();  // drawn after its neighbours, so the frame is never covered
  if (UIRect* box = selected->GetComponent<UIRect>()) {
    // Both anchors in the middle with no offset centre the frame on its new parent.
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    box->anchoredPosition = {};
  }
  if (!pop) return;
  TweenRunner& tweens = Tweens::Of(engine());
  // A pop still running from an earlier click would otherwise go on changing the scale alongside
  // the new one.
  tweens.KillAll(*selected);
  selected->transform().localScale = {1.3f, 1.3f, 1};
  tweens.Scale(selected->transform(), Vector3{1, 1, 1}, 0.15f);
}

// Does more than switch objects on and off. For an owned hero it stores the selection; for one not
// owned it copies the button's price and advert counts into the fields that OnBuyHero and
// OnWaitchAds read later.
void ShopHero::CheckBtStatus(BtHero& b) {
  Engine& e = engine();
  const bool owned = Progress::Of(e).IsHeroUnlocked(b.heroType);
  if (owned) {
    for (GameObject* o : {btCoin, btVideo, btn7Day, btnStory, btnSpin}) Show(o, false);
    // The type comes from currentBt, not from `b`, so callers pass the current button.
    if (currentBt) Progress::Of(e).SelectHero(currentBt->heroType);
    // Stays false without a roster, which hides the upgrade button and shows cardMaxed.
    bool canUpgrade = false;
    if (dataStorage) {
      HeroData stats = HeroData::InitHeroFromData(b.heroType, *dataStorage);
      canUpgrade = stats.CanUpgrade(e);
    }
    Show(btUpgrade, canUpgrade);
    Show(cardOwned, true);
    Show(cardMaxed, !canUpgrade);
    return;
  }
  // The flags are independent, so one button can offer several routes side by side.
  Show(btCoin, b.isUnlockCoin);
  Show(btVideo, b.isUnlockAds);
  Show(btn7Day, b.isUnlock7Day);
  Show(btnStory, b.isUnlockStory);
  Show(btnSpin, b.isUnlockSpin);
  Show(btUpgrade, false);
  Show(cardOwned, false);
  Show(cardMaxed, false);
  adsCount = Progress::Of(e).HeroAdverts(b.heroType);
  adsUnlock = b.numberAdsUnlock;
  coinPrice = b.numberCoinUnlock;
  if (textVideoCount) textVideoCount->SetText(std::to_string(adsCount) + "/" + std::to_string(adsUnlock));
  if (textCoinPrice) textCoinPrice->SetText(std::to_string(b.numberCoinUnlock));
  ShowSpinCount();
}

void ShopHero::OnHeroClick(BtHero& button) {
  Engine& e = engine();
  Tracker::LogFirstUse(e, GameParameter::VALUE_CHANGE_HERO);
  // Has to come before currentBt changes, because the sound to stop is named after the hero
  // selected until now.
  if (currentBt) StopSound(e, CharacterName(currentBt->heroType));
  currentBt = &button;
  SelectButton(button, true);
  CheckBtStatus(button);
  // Every click shows the character, owned or not, and lets it speak.
  if (menu) menu->OnChangeHero(button.heroType);
  PlaySound(e, CharacterName(button.heroType));
  InitHero(button.heroType);
}

void ShopHero::UnlockCurrent() {
  if (!currentBt) return;
  Engine& e = engine();
  // Ownership is stored first because CheckBtStatus reads it back; in the other order the purchase
  // routes would be shown again.
  Progress::Of(e).UnlockHero(currentBt->heroType);
  CheckBtStatus(*currentBt);
  currentBt->Init(true);
  InitHero(currentBt->heroType);
  PlaySound(e, "unlock");
}

void ShopHero::OnBuyHero() {
  if (!currentBt) return;
  Engine& e = engine();
  const CHARACTER_TYPE type = currentBt->heroType;
  using U = Feature_UNLOCK_ITEM;
  // Logged before the balance is checked, so clicks that end in a refusal are counted too.
  LogUnlockItem(e, type, U::TypeUnlock::_coin, U::ActionName::_click_button);
  PlaySound(e, "button");
  if (Progress::Of(e).Coins() < coinPrice) {
    Manager::Instance(e).ShowMessage(Tr(e, "toast.not_enough_coins"));
    if (menu) menu->OpenPopupFreeCoin();
    return;
  }
  UnlockCurrent();
  Progress::Of(e).AddCoins(-coinPrice);
  Notice(Tr(e, "toast.hero_unlocked"));
  LogUnlockItem(e, type, U::TypeUnlock::_coin, U::ActionName::_unlock);
}

void ShopHero::OnWaitchAds() {
  if (!currentBt) return;
  AdManager& ads = AdManager::GetInstance(engine());
  if (!ads.IsReady()) return;
  // The advert pays the button that asked for it, even if another one is selected by then.
  BtHero* button = currentBt;
  ads.ShowRewardVideo(
      [this, button] {
        Engine& e = engine();
        using U = Feature_UNLOCK_ITEM;
        LogUnlockItem(e, button->heroType, U::TypeUnlock::_ads, U::ActionName::_click_button);
        const int watched = Progress::Of(e).HeroAdverts(button->heroType) + 1;
        // Stored before the selection check, so an advert that ends after the player has moved to
        // another hero still counts for the one that asked.
        Progress::Of(e).SetHeroAdverts(button->heroType, watched);
        // adsCount, adsUnlock and UnlockCurrent all concern the selected button, so only an advert
        // for that button may go on.
        if (button != currentBt) return;
        adsCount = watched;
        // With three adverts needed, a stored count of 1 becomes 2 and stops here with "2/3"; the
        // next one makes 3 and goes on to the unlock.
        if (adsCount < adsUnlock) {
          if (textVideoCount)
            textVideoCount->SetText(std::to_string(adsCount) + "/" + std::to_string(adsUnlock));
          return;
        }
        LogUnlockItem(e, button->heroType, U::TypeUnlock::_ads, U::ActionName::_unlock);
        UnlockCurrent();
      },
      "UnlockHero");
}

void ShopHero::OnUpgradeCoinClick() {
  if (!currentBt) return;
  Engine& e = engine();
  // A short balance leaves here, before coins are taken or the rank is raised.
  if (Progress::Of(e).Coins() < upgradePrice) {
    Notice(Tr(engine(), "toast.not_enough_coins"));
    PlaySound(e, "button");
    if (menu) menu->OpenPopupFreeCoin();
    return;
  }
  Progress::Of(e).AddCoins(-upgradePrice);
  Notice(Tr(e, "toast.upgraded"));
  PlaySound(e, "upgrade");
  const CHARACTER_TYPE type = currentBt->heroType;
  Upgrade();
  LogUpgrade(e, type, Feature_UPGRADE_HERO::TypeUnlock::_coin);
}

void ShopHero::OnUpgradeAdsClick() {
  if (!currentBt) return;
  BtHero* button = currentBt;
  AdManager::GetInstance(engine()).ShowRewardVideo(
      [this, button] {
        // Upgrade works on currentBt, so going on after a change of selection would raise the
        // wrong hero.
        if (button != currentBt) return;
        LogUpgrade(engine(), button->heroType, Feature_UPGRADE_HERO::TypeUnlock::_ads);
        Upgrade();
      },
      "upgrade_hero");
}

void ShopHero::Upgrade() {
  if (!currentBt) return;
  Engine& e = engine();
  const CHARACTER_TYPE type = currentBt->heroType;
  // This is the rank before the upgrade, so the test for 4 further down picks out the step from 4
  // to 5.
  const int rank = HeroData::GetUpgradeRank(e, type);
  HeroData::SetUpgradeRank(e, type, rank + 1);
  // Both refreshes follow the stored rank, so the upgrade button and the card are worked out from
  // the new one.
  CheckBtStatus(*currentBt);
  InitHero(type);
  if (menu) menu->PlayLevelUp();
  if (cardRank) {
    TweenRunner& tweens = Tweens::Of(e);
    Transform& t = cardRank->transform();
    tweens.KillAll(cardRank->gameObject());
    t.localScale = {1.4f, 1.4f, 1};
    tweens.Scale(t, Vector3{1, 1, 1}, 0.3f);
  }
  // The achievement lists follow the counters themselves.
  if (rank == 4) Progress::Of(e).AddToCounter(kTopUpgrades);
  // Counts an upgrade at any rank, unlike the counter above it.
  Progress::Of(e).AddToCounter(kDailyFirstUpgrade);
}

void ShopHero::SelectHeroLogin7Day(CHARACTER_TYPE type) {
  for (BtHero* b : listBtHeroes)
    if (b->heroType == type) currentBt = b;
  // The type is compared again because, when no button carries the prize, currentBt still points
  // to the earlier selection, which must not be unlocked in its place.
  if (currentBt && currentBt->heroType == type) UnlockCurrent();
}

void ShopHero::InitHero(CHARACTER_TYPE type) {
  Engine& e = engine();
  if (cardAvatar) cardAvatar->sprite = Manager::Instance(e).GetAvatarSprite(type).value_or("");
  if (cardName) cardName->SetText(DisplayName(e, type));
  if (playerInfo) playerInfo->InitHero(type);
  // Avatar, name and bars are set without the shop's roster; the stars and figures need it, and
  // without one they keep their previous text.
  if (!dataStorage) return;
  HeroData stats = HeroData::InitHeroFromData(type, *dataStorage);
  stats.UpgradeRank(e, -1);
  if (cardRank) cardRank->SetText(Stars(stats.Rank()));
  if (cardStats)
    cardStats->SetText(Fill(Tr(e, "shop.stats"), {{"hp", std::to_string(stats.HP_MAX)},
                                                  {"attack", std::to_string(stats.DAMAGE)},
                                                  {"u1", std::to_string(stats.SKILL_DAMAGE[3])},
                                                  {"u2", std::to_string(stats.SKILL_DAMAGE[4])}}));
}

}  // namespace vorlix
