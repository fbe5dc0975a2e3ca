/*
 * Takes a spin from payment to reward. ButtonCoin and the advert callback in ButtonAds both go
 * through CallStart, which counts the spin, locks the buttons, fixes the result and starts the
 * Reels and UnlockButtons routines. The outcome is known before a reel moves: Reels animates
 * toward it, then passes the same Spin to Nohu, which pays and opens the popup through ShowReward.
 * Beside this runs the free spin, whose last use is kept in the SettingsStore, loaded by
 * ReadLastSpin and counted down by Update.
 */
#include "modes/SlotMachine.h"

#include <cmath>
#include <vector>

#include "data/Economy.h"
#include "data/GameParameter.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/FightServices.h"
#include "modes/MenuPanels.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/AnimationPopup.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "services/AdManager.h"
#include "services/QuendraConstant.h"
#include "services/TrackerController.h"

namespace vorlix {

namespace {

constexpr float kPopupSeconds = 0.25f;
constexpr float kReelSeconds = 6;
constexpr float kReelStagger = 0.3f;
constexpr float kTurns = 12;  // full turns of a reel before it stops

void Open(GameObject* holder, GameObject* content) {
  if (holder) holder->SetActive(true);
  if (content) AnimationPopup::ShowPopup(*content, TypePopup::Scale, kPopupSeconds);
}

void LogSpin(Engine& e, Feature_SLOT_MACHINE::TypeSpine type) {
  Feature_SLOT_MACHINE spin;
  spin.type_spine = type;
  Tracker::LogEvent(e, spin);
}

}  // namespace

// The symbols stand a third of the picture apart. Only this fraction decides where a reel stops,
// so Reels can add whole turns to it.
float SlotMachine::SymbolOffset(RewardSlotMachine s) {
  switch (s) {
    case Coin:
      return 0.33f;
    case Pet:
      return 0.66f;
    case Character:
      break;
  }
  return 0;
}

// Takes out the larger units first and drops fractions: 3725.9 seconds leave 125.9 after the hour,
// then 5.9 after two minutes, giving "1:2:5".
std::string SlotMachine::GetTextTime(double seconds) {
  const long long h = static_cast<long long>(seconds / 3600);
  const long long m = static_cast<long long>((seconds - 3600.0 * h) / 60);
  const long long s = static_cast<long long>(seconds - 3600.0 * h - 60.0 * m);
  return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

void SlotMachine::Start() {
  Setup();
}

void SlotMachine::Setup() {
  for (UIImage* reel : lineRunning)
    if (reel) reel->SetTextureOffset({0, 0});
  totalReward = 0;
  if (popupReward) popupReward->SetActive(false);
  ReadLastSpin();
  // "0" stands for a free spin never taken, which is ready at once. For a stored time nothing is
  // decided here: Update compares it with the clock.
  if (engine().Get<SettingsStore>().GetString(kDateTimeSpin, "0") == "0") ShowFreeSpin();
  CheckReward30();
}

void SlotMachine::ReadLastSpin() {
  const std::string stored = engine().Get<SettingsStore>().GetString(kDateTimeSpin, "0");
  if (stored == "0") return;
  if (auto t = LocalDateTime::Parse(stored)) {
    lastSpin_ = t->ToSeconds();
    return;
  }
  // A time the game cannot read (a hand-edited store, say): the player gets the free spin rather
  // than a countdown that never ends.
  log().Warn("slot machine: unreadable free-spin time \"{}\"; the free spin is ready", stored);
  // Puts the last spin exactly nextTime seconds back, so Update finds 7200 - 7200 = 0 left with
  // the default wait. Its test includes zero and offers the free spin.
  lastSpin_ = engine().clock().Now().ToSeconds() - static_cast<long long>(nextTime);
}

void SlotMachine::ShowFreeSpin() {
  freeSpin = true;
  if (imageFree) imageFree->SetActive(true);
  if (txtTimeCoolDown) txtTimeCoolDown->SetText(Tr(engine(), "slot.free"));
}

void SlotMachine::Update() {
  if (freeSpin) return;
  // A spin taken 1800 seconds ago leaves 7200 - 1800 = 5400. Working from clock times instead of
  // frame times also counts the time the game was closed.
  const double left = nextTime - static_cast<double>(engine().clock().Now().ToSeconds() - lastSpin_);
  if (left <= 0) {
    ShowFreeSpin();
    return;
  }
  if (txtTimeCoolDown) txtTimeCoolDown->SetText(ClockText(left));
}

void SlotMachine::OpenSlotMachine() {
  Engine& e = engine();
  Tracker::LogFirstUse(e, GameParameter::VALUE_OPEN_SLOTMACHINE);
  PlaySound(e, "button");
  StopSound(e, "menu");
  PlayMusic(e, "SlotMachineBG");
  Open(popupSlotMachineParent, popupSlotMachine);
  Setup();
}

void SlotMachine::CloseSlotMachine() {
  Engine& e = engine();
  PlaySound(e, "button");
  StopSound(e, "SlotMachineBG");
  PlayMusic(e, "menu");
  if (popupSlotMachine) AnimationPopup::HidePopup(*popupSlotMachine, TypePopup::Scale, kPopupSeconds);
  // The parent stays active until the transition is over; switching it off at once would cut the
  // closing animation short.
  Invoke("hideMachine", kPopupSeconds, [this] {
    if (popupSlotMachineParent) popupSlotMachineParent->SetActive(false);
  });
}

void SlotMachine::ButtonCoin() {
  Engine& e = engine();
  PlaySound(e, "button");
  // A ready free spin goes before paying, so the balance is not even checked. One clock reading
  // serves both the store and lastSpin_, which keeps the running countdown equal to one reloaded
  // later.
  if (freeSpin) {
    freeSpin = false;
    if (imageFree) imageFree->SetActive(false);
    const LocalDateTime now = e.clock().Now();
    e.Get<SettingsStore>().SetString(kDateTimeSpin, now.ToString());
    lastSpin_ = now.ToSeconds();
    CallStart(false);
    LogSpin(e, Feature_SLOT_MACHINE::TypeSpine::NONE);
    return;
  }
  const int price = Economy::Of(e).spinPrice;
  if (Progress::Of(e).Coins() < price) {
    Manager::Instance(e).ShowMessage(Tr(e, "toast.not_enough_coins"));
    if (menu) menu->OpenPopupFreeCoin();
    return;
  }
  CallStart(false);
  Progress::Of(e).AddCoins(-price);
  Quendra::Constant::LogAnalyticsEvent(e, "slotmachine_coin");
  LogSpin(e, Feature_SLOT_MACHINE::TypeSpine::_coin);
}

void SlotMachine::ButtonAds() {
  PlaySound(engine(), "button");
  // The spin starts inside the callback, so the press alone neither counts a spin nor locks the
  // buttons. This path leaves freeSpin and the stored time alone, so a ready free spin stays
  // ready.
  AdManager::GetInstance(engine()).ShowRewardVideo(
      [this] {
        LogSpin(engine(), Feature_SLOT_MACHINE::TypeSpine::_ads);
        CallStart(true);
      },
      GameParameter::REWARDADS_OPEN_FREE_SLOTMACHINE);
}

// The first symbol selects the odds for the other two reels. Range leaves out its upper bound, so
// d2 and d3 run from 0 to 9: after a coin, 0 and 1 give a character, 2 a pet and 3 to 9 another
// coin, 7 cases in 10.
SlotMachine::Spin SlotMachine::Draw() {
  Random& rng = random();
  Spin s;
  s.a = static_cast<RewardSlotMachine>(rng.Range(0, 3));
  const int d2 = rng.Range(0, 10), d3 = rng.Range(0, 10);
  switch (s.a) {
    case Coin:
      s.b = d2 < 2 ? Character : d2 == 2 ? Pet : Coin;
      s.c = d3 < 2 ? Character : d3 == 2 ? Pet : Coin;
      break;
    case Character:
      s.b = d2 < 3 ? Coin : d2 < 5 ? Pet : Character;
      s.c = d3 < 3 ? Coin : d3 < 5 ? Pet : Character;
      break;
    case Pet:
      s.b = d2 < 5 ? Coin : d2 < 8 ? Character : Pet;
      s.c = d3 < 5 ? Coin : Character;  // the third reel never shows a pet after one
      break;
  }
  return s;
}

void SlotMachine::CallStart(bool /*buttonAds*/) {
  Engine& e = engine();
  // Counted at the start, so the total includes this spin by the time ShowReward refreshes the
  // prize button.
  Progress::Of(e).AddToCounter(GameParameter::CountSlotMachine);
  PlaySound(e, "SlotMachineRun");
  SetupButton(false);
  StartRoutine(UnlockButtons());
  totalReward = 0;
  Spin spin = Draw();
  if (!Progress::Of(e).IsClaimed(kFirstSpin)) {
    // The very first spin always lands on three coins.
    Progress::Of(e).SetClaimed(kFirstSpin, true);
    spin = {Coin, Coin, Coin};
  }
  line1 = spin.a, line2 = spin.b, line3 = spin.c;
  StartRoutine(Reels(spin));
}

Routine SlotMachine::UnlockButtons() {
  co_await Wait(kButtonsLocked);
  SetupButton(true);
}

void SlotMachine::SetupButton(bool active) {
  for (UIButton* b : {buttonCoin, buttonAds, buttonClose})
    if (b) b->interactable = active;
}

Routine SlotMachine::Reels(Spin spin) {
  // Each spin settles with its own symbols, even if another spin starts before it stops.
  numberLine1 = SymbolOffset(spin.a);
  numberLine2 = SymbolOffset(spin.b);
  numberLine3 = SymbolOffset(spin.c);
  const float targets[3] = {numberLine1, numberLine2, numberLine3};
  TweenRunner& tweens = Tweens::Of(engine());
  for (int k = 0; k < 3; ++k) {
    co_await Wait(kReelStagger);
    if (UIImage* reel = lineRunning[k]) {
      // Without this reset, a reel resting at 12.66 would only slide back to a new target of 12.33
      // instead of making its twelve turns.
      reel->SetTextureOffset({0, 0});
      tweens.TextureOffset(*reel, {0, kTurns + targets[k]}, kReelSeconds).SetEase(Ease::OutCubic);
    }
  }
  // The third reel starts 0.9 seconds in, so this wait ends as it stops, at 6.9 seconds. The
  // buttons unlock at 6.5, when a new spin can overwrite line1 to line3; the payout therefore
  // needs its own copy.
  co_await Wait(kReelSeconds);
  Nohu(spin);
}

void SlotMachine::Nohu(Spin spin) {
  Engine& e = engine();
  Random& rng = random();
  if (spin.a == spin.b && spin.b == spin.c) {
    nohu = true;
    if (spin.a == Coin) {
      totalReward = 1000 * rng.Range(5, 8);
      Progress::Of(e).AddCoins(totalReward);
    } else if (spin.a == Character) {
      // Heroes still locked are drawn first. Once the player has the whole pool, the prize is one
      // already owned, and that draw needs tournamentPool to have at least one entry.
      std::vector<CHARACTER_TYPE> locked;
      const std::vector<CHARACTER_TYPE>& pool = Economy::Of(e).tournamentPool;
      for (CHARACTER_TYPE c : pool)
        if (!Progress::Of(e).IsHeroUnlocked(c)) locked.push_back(c);
      const CHARACTER_TYPE prize =
          locked.empty() ? pool[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pool.size())))]
                         : locked[rng.Range(0, static_cast<int>(locked.size()))];
      Progress::Of(e).UnlockHero(prize);
      if (imgCharacterReward)
        imgCharacterReward->sprite = Manager::Instance(e).GetAvatarSprite(prize).value_or("");
    }
    PlaySound(e, "SlotMachineWin");
    ShowReward(spin.a);
    return;
  }
  // Each reel adds its own draw in steps of 10: a coin 30 to 50, a character 100 to 150, a pet 100
  // to 200. Coin, coin, pet pays 160 to 300.
  totalReward = 0;
  for (RewardSlotMachine s : {spin.a, spin.b, spin.c}) {
    switch (s) {
      case Coin:
        totalReward += 10 * rng.Range(3, 6);
        break;
      case Character:
        totalReward += 10 * rng.Range(10, 16);
        break;
      case Pet:
        totalReward += 10 * rng.Range(10, 21);
        break;
    }
  }
  if (txtCoinReward) txtCoinReward->SetText(CoinText(engine(), totalReward));
  Progress::Of(e).AddCoins(totalReward);
  PlaySound(e, "SlotMachineLose");
  ShowReward(Coin);
}

void SlotMachine::ShowReward(RewardSlotMachine symbol) {
  for (GameObject* p : {panelCharacterReward, panelPetReward, panelCoinReward})
    if (p) p->SetActive(false);
  GameObject* shown = symbol == Character ? panelCharacterReward
                      : symbol == Pet     ? panelPetReward
                                          : panelCoinReward;
  if (shown) shown->SetActive(true);
  if (symbol == Coin && txtCoinReward) txtCoinReward->SetText(CoinText(engine(), totalReward));
  Open(popupRewardParent, popupReward);
  CheckReward30();
}

void SlotMachine::ClosePopupReward() {
  Engine& e = engine();
  PlaySound(e, "button");
  if (popupReward) AnimationPopup::HidePopup(*popupReward, TypePopup::Scale, kPopupSeconds);
  Invoke("hideReward", kPopupSeconds, [this] {
    if (popupRewardParent) popupRewardParent->SetActive(false);
  });
  if (!nohu) return;
  // Cleared before the checks below, so one jackpot leads to at most one prompt, even when a check
  // ends the method early.
  nohu = false;
  SettingsStore& store = e.Get<SettingsStore>();
  if (store.GetInt(GameParameter::KeyStar, 0) > 4 || !menu) return;
  // The rating prompt follows at most one jackpot a login day.
  const int day = store.GetInt(GameParameter::LOGIN7DAY_COUNT, 0);
  if (day == 0) {
    store.SetInt(kRateDay, 1);
    menu->ShowPopupRate();
  } else if (store.GetInt(kRateDay, 0) < day) {
    // Storing the day blocks the prompt until the login count rises: on day 3 with 2 stored it
    // shows and stores 3, and the next jackpot that day finds 3 < 3 false.
    store.SetInt(kRateDay, day);
    menu->ShowPopupRate();
  }
}

void SlotMachine::CheckReward30() {
  if (!btnReward30 || !textReward30) return;
  if (Progress::Of(engine()).IsClaimed(kPrizeClaimed)) {
    btnReward30->interactable = false;
    textReward30->SetText(Tr(engine(), "slot.claimed"));
    return;
  }
  const int n = Progress::Of(engine()).Counter(GameParameter::CountSlotMachine);
  const std::string spins = std::to_string(Economy::Of(engine()).prizeSpins);
  btnReward30->interactable = n >= Economy::Of(engine()).prizeSpins;
  // Past the goal the label shows the goal, not the count: if prizeSpins is 30, a count of 34
  // reads 30/30 and a count of 12 reads 12/30.
  textReward30->SetText(btnReward30->interactable
                            ? spins + "/" + spins + Tr(engine(), "slot.claim")
                            : std::to_string(n) + "/" + spins + Tr(engine(), "slot.spin"));
}

void SlotMachine::GetReward30() {
  Engine& e = engine();
  PlaySound(e, "button");
  // The spin count is not tested here: CheckReward30 keeps the button disabled until the goal is
  // reached. Disabling it again now stops a second press.
  if (btnReward30) btnReward30->interactable = false;
  if (textReward30) textReward30->SetText(Tr(e, "slot.claimed"));
  // The prize does not count as an unlock for the achievements.
  Progress::Of(e).GiveHero(Economy::Of(e).prizeHero);
  Progress::Of(e).SetClaimed(kPrizeClaimed, true);
  Open(popupReward30Parent, contentPopupReward30);
}

void SlotMachine::CloseReward30() {
  PlaySound(engine(), "button");
  if (contentPopupReward30) AnimationPopup::HidePopup(*contentPopupReward30, TypePopup::Scale, kPopupSeconds);
  Invoke("hideReward30", kPopupSeconds, [this] {
    if (popupReward30Parent) popupReward30Parent->SetActive(false);
  });
}

}  // namespace vorlix
