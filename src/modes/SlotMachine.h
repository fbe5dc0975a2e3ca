#pragma once
// The menu's slot machine: three reels of coin, character and pet symbols. A spin costs coins (the
// economy's spin price) or one rewarded advert, or nothing when the free spin is ready (one every
// two hours). Three coins pay 5000 to 7000, three characters a new character from the tournament
// pool; anything else a small amount. Every spin counts toward the one-time prize character won
// after the economy's number of spins.
#include <string>
#include <string_view>

#include "data/Singleton.h"
#include "platform/core/Routine.h"

namespace vorlix {

class GameObject;
class MenuPanels;
class UIButton;
class UIImage;
class UIText;

enum RewardSlotMachine : int { Coin = 0, Character = 1, Pet = 2 };

class SlotMachine : public Singleton<SlotMachine> {
 public:
  static constexpr std::string_view kTypeName = "SlotMachine";
  static constexpr float kButtonsLocked = 6.5f;  ///< seconds a spin keeps the buttons locked
  static constexpr std::string_view kDateTimeSpin = "DateTimeSpin";
  static constexpr std::string_view kFirstSpin = "FirstSlotMachine";
  static constexpr std::string_view kPrizeClaimed = "Reward30SlotMachine";
  static constexpr std::string_view kRateDay = "ShowRateSlotMachine";

  GameObject* popupSlotMachine = nullptr;  ///< the machine's content
  GameObject* popupSlotMachineParent = nullptr;
  UIButton* buttonCoin = nullptr;
  UIButton* buttonAds = nullptr;
  UIButton* buttonClose = nullptr;  ///< locked with the spin buttons, so a spin is never walked away from
  UIImage* lineRunning[3] = {};
  GameObject* popupRewardParent = nullptr;
  GameObject* popupReward = nullptr;
  GameObject* panelCharacterReward = nullptr;
  GameObject* panelPetReward = nullptr;
  GameObject* panelCoinReward = nullptr;
  UIImage* imgCharacterReward = nullptr;
  UIText* txtCoinReward = nullptr;
  UIText* txtTimeCoolDown = nullptr;
  GameObject* imageFree = nullptr;
  bool freeSpin = false;
  double nextTime = 7200;
  UIButton* btnReward30 = nullptr;
  UIText* textReward30 = nullptr;
  GameObject* popupReward30Parent = nullptr;
  GameObject* contentPopupReward30 = nullptr;
  int totalReward = 0;
  RewardSlotMachine line1 = Coin, line2 = Coin, line3 = Coin;
  float numberLine1 = 0, numberLine2 = 0, numberLine3 = 0;
  bool nohu = false;

  MenuPanels* menu = nullptr;  ///< the free-coin offer and the rating popup

  /// Where each symbol stands on a reel's picture (its vertical texture offset).
  static float SymbolOffset(RewardSlotMachine s);
  /// "h:m:s" without leading zeros (65 seconds: "0:1:5").
  static std::string GetTextTime(double seconds);

  void Start() override;
  /// The free-spin countdown.
  void Update() override;

  // ---- button handlers ----
  void OpenSlotMachine();
  void CloseSlotMachine();
  void ButtonCoin();
  void ButtonAds();
  void ClosePopupReward();
  void GetReward30();
  void CloseReward30();

 private:
  struct Spin {
    RewardSlotMachine a, b, c;
  };
  void Setup();
  void ShowFreeSpin();
  void CheckReward30();
  void CallStart(bool buttonAds);
  void SetupButton(bool active);
  Spin Draw();
  Routine Reels(Spin spin);
  Routine UnlockButtons();
  void Nohu(Spin spin);
  void ShowReward(RewardSlotMachine symbol);
  void ReadLastSpin();
  long long lastSpin_ = 0;  // seconds of the stored "DateTimeSpin"
};

}  // namespace vorlix
