#pragma once
// The house advert on screen: follows the desktop advert network's card and shows the matching
// face of the overlay. A rewarded card plays the game's promo with its countdown and pays only when
// it runs to its end; closing it early asks first and pays nothing. An interstitial's close button
// wakes at the network's close moment, and a press on its picture is an advert click. Everything
// runs in real time, so a card plays while the game is stopped, and while a card shows it holds the
// keyboard and controllers (its full-screen backdrop already takes every press), reading only its
// own close keys through that hold.
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/HouseAdNetwork.h"

namespace vorlix {

class AdCardArt;
class AdCardCloseGlyph;
class GameObject;
class Transform;
class UIButton;
class UIImage;
class UIText;

class AdCard : public Component {
 public:
  /// The network whose card this draws; set before the first frame.
  HouseAdNetwork* network = nullptr;

  // The overlay's parts, wired by its builder. Null parts are skipped.
  GameObject* cardRoot = nullptr;          ///< shown while any card is up
  GameObject* rewardedCard = nullptr;      ///< the face of a rewarded video
  GameObject* interstitialCard = nullptr;  ///< the face of an interstitial
  GameObject* confirmStrip = nullptr;      ///< "Close and lose the reward?"
  AdCardArt* rewardedArt = nullptr;
  AdCardArt* interstitialArt = nullptr;
  UIText* countdownText = nullptr;  ///< "Reward in 12 s", then "Reward earned!"
  UIImage* countdownPill = nullptr;
  UIImage* progressFill = nullptr;           ///< how much of the video has played
  UIText* hintText = nullptr;                ///< the line above the progress bar
  Transform* rewardedCloseButton = nullptr;  ///< beats once the reward is earned
  UIButton* interstitialClose = nullptr;
  AdCardCloseGlyph* interstitialGlyph = nullptr;
  UIText* interstitialWaitText = nullptr;  ///< the whole seconds before the close button wakes
  Transform* callToAction = nullptr;       ///< the interstitial's "Play now", which beats gently

  /// Whether a card is on screen now.
  bool shown() const { return shownKind_ != HouseAdKind::None; }
  /// Whether the rewarded card is asking "Close and lose the reward?".
  bool confirming() const { return confirming_; }
  /// The rewarded countdown text for `secondsLeft` real seconds ("Reward in 12 s").
  static std::string CountdownText(float secondsLeft);

  /// The close button: an interstitial closes once its moment came; a rewarded card closes at once
  /// after its reward, and before it asks for confirmation.
  void RequestClose();
  /// Closes the rewarded card after the question: an unfinished video pays nothing.
  void ConfirmClose();
  /// Answers the question with "Keep watching".
  void KeepWatching();
  /// A press on the advert: the network's click (its callback and link).
  void ClickThrough();

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Sync();
  void Open(HouseAdKind kind, float seconds);
  void ShowRewarded(const HouseAdView& view);
  void ShowInterstitial(const HouseAdView& view);
  void HoldKeys(bool hold);
  /// Escape or B closes the card as its close button does (asking first before a reward); the
  /// question takes Escape / B again for "close" and Enter / A for "keep watching".
  void Keys();

  HouseAdKind shownKind_ = HouseAdKind::None;
  bool confirming_ = false;
  bool earnedShown_ = false;
  bool holdingKeys_ = false;
  float clock_ = 0;         // real seconds since the card opened
  float totalSeconds_ = 0;  // the video's length or the interstitial's wait, as it opened
  float lastSecondsLeft_ = 0;
  int shownSeconds_ = -1;  // the whole seconds the labels show now
};

}  // namespace vorlix
