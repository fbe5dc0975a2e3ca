#include "modes/ShopHero.h"

#include <algorithm>
#include <string>

#include "data/Constant.h"
#include "data/GameParameter.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/ProgressHooks.h"
#include "fight/FightServices.h"
#include "modes/Versus.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "services/AdManager.h"
#include "services/TrackerController.h"
#include "ui/MenuHub.h"
#include "ui/PlayerInfo.h"

namespace vorlix {

namespace {

constexpr std::string_view kDailyFirstUpgrade = "CountFirstUpgrade";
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

std::string Stars(int rank) {
  std::string s;
  for (int i = 0; i < kTopRank; ++i) s += i < rank ? "★" : "☆";
  return s;
}

}  // namespace

void ShopHero::Notice(std::string_view text) {
  if (menu)
    menu->ShowMessage(text);
  else
    Manager::Instance(engine()).ShowMessage(text);
}

void ShopHero::OnActive() {
  Engine& e = engine();
  const CHARACTER_TYPE current = Constant::GetCurrentHero(e);
  BtHero* found = nullptr;
  for (BtHero* b : listBtHeroes) {
    if (b->heroType == current) found = b;
    if (Constant::IsUnlockHero(e, b->heroType)) b->Init(true);
  }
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
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    box->anchoredPosition = {};
  }
  if (!pop) return;
  TweenRunner& tweens = Tweens::Of(engine());
  tweens.KillAll(*selected);
  selected->transform().localScale = {1.3f, 1.3f, 1};
  tweens.Scale(selected->transform(), Vector3{1, 1, 1}, 0.15f);
}

void ShopHero::CheckBtStatus(BtHero& b) {
  Engine& e = engine();
  const bool owned = Constant::IsUnlockHero(e, b.heroType);
  if (owned) {
    for (GameObject* o : {btCoin, btVideo, btn7Day, btnStory, btnSpin}) Show(o, false);
    if (currentBt) Constant::SetCurrentHero(e, currentBt->heroType);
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
  Show(btCoin, b.isUnlockCoin);
  Show(btVideo, b.isUnlockAds);
  Show(btn7Day, b.isUnlock7Day);
  Show(btnStory, b.isUnlockStory);
  Show(btnSpin, b.isUnlockSpin);
  Show(btUpgrade, false);
  Show(cardOwned, false);
  Show(cardMaxed, false);
  adsCount = Constant::GetAdsCount(e, b.heroType);
  adsUnlock = b.numberAdsUnlock;
  coinPrice = b.numberCoinUnlock;
  if (textVideoCount) textVideoCount->SetText(std::to_string(adsCount) + "/" + std::to_string(adsUnlock));
  if (textCoinPrice) textCoinPrice->SetText(std::to_string(b.numberCoinUnlock));
  const int spins = e.Get<SettingsStore>().GetInt(GameParameter::CountSlotMachine, 0);
  if (textSpinCount)
    textSpinCount->SetText(std::to_string(std::min(spins, kSpinPrize)) + "/" + std::to_string(kSpinPrize));
}

void ShopHero::OnHeroClick(BtHero& button) {
  Engine& e = engine();
  Tracker::LogFirstUse(e, GameParameter::VALUE_CHANGE_HERO);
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
  Constant::UnlockHero(e, currentBt->heroType);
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
  LogUnlockItem(e, type, U::TypeUnlock::_coin, U::ActionName::_click_button);
  PlaySound(e, "button");
  if (Constant::GetCurrentCoin(e) < coinPrice) {
    Manager::Instance(e).ShowMessage(kNotEnough);
    if (menu) menu->OpenPopupFreeCoin();
    return;
  }
  UnlockCurrent();
  Constant::AddCoin(e, -coinPrice);
  if (menu) menu->UpdateCurrentCoin();
  Notice(kUnlocked);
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
        const int watched = Constant::GetAdsCount(e, button->heroType) + 1;
        Constant::SetAdsCount(e, button->heroType, watched);
        if (button != currentBt) return;
        adsCount = watched;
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
  if (Constant::GetCurrentCoin(e) < kUpgradePrice) {
    Notice(kNotEnough);
    PlaySound(e, "button");
    if (menu) menu->OpenPopupFreeCoin();
    return;
  }
  Constant::AddCoin(e, -kUpgradePrice);
  if (menu) menu->UpdateCurrentCoin();
  Notice(kUpgraded);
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
  const int rank = HeroData::GetUpgradeRank(e, type);
  HeroData::SetUpgradeRank(e, type, rank + 1);
  CheckBtStatus(*currentBt);
  InitHero(type);
  if (cardRank) {
    TweenRunner& tweens = Tweens::Of(e);
    Transform& t = cardRank->transform();
    tweens.KillAll(cardRank->gameObject());
    t.localScale = {1.4f, 1.4f, 1};
    tweens.Scale(t, Vector3{1, 1, 1}, 0.3f);
  }
  if (rank == 4) {
    Constant::AddToCounter(e, kTopUpgrades);
    if (auto* hooks = e.Find<ProgressHooks>()) hooks->RecheckAchievements();
  }
  Constant::AddToCounter(e, kDailyFirstUpgrade);
}

void ShopHero::SelectHeroLogin7Day(CHARACTER_TYPE type) {
  for (BtHero* b : listBtHeroes)
    if (b->heroType == type) currentBt = b;
  if (currentBt && currentBt->heroType == type) UnlockCurrent();
}

void ShopHero::CallUnlockHero(CHARACTER_TYPE type) {
  for (BtHero* b : listBtHeroes)
    if (b->heroType == type) b->Init(true);
}

void ShopHero::CheckUnlockHeroSuccess() {
  if (!currentBt) return;
  CheckBtStatus(*currentBt);
  currentBt->Init(Constant::IsUnlockHero(engine(), currentBt->heroType));
}

void ShopHero::InitHero(CHARACTER_TYPE type) {
  Engine& e = engine();
  if (cardAvatar) cardAvatar->sprite = Manager::Instance(e).GetAvatarSprite(type).value_or("");
  if (cardName) cardName->SetText(std::string(CharacterName(type)));
  if (playerInfo) playerInfo->InitHero(type);
  if (!dataStorage) return;
  HeroData stats = HeroData::InitHeroFromData(type, *dataStorage);
  stats.UpgradeRank(e, -1);
  if (cardRank) cardRank->SetText(Stars(stats.Rank()));
  if (cardStats)
    cardStats->SetText("HP " + std::to_string(stats.HP_MAX) + "    攻击 " + std::to_string(stats.DAMAGE) +
                       "    必杀 " + std::to_string(stats.SKILL_DAMAGE[3]) + " / " +
                       std::to_string(stats.SKILL_DAMAGE[4]));
}

}  // namespace vorlix
