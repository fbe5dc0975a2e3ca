/*
 * Shows the advert that the network object reports and keeps the game's keys blocked meanwhile.
 * The network's view is the source of truth: Sync compares it with what was last shown, then
 * opens, refreshes or hides the card. Update syncs, reads the card's keys and animates it;
 * LateUpdate syncs once more. Closing a rewarded advert before the reward is earned goes through a
 * confirmation strip first.
 */
#include "ui/AdCard.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "data/TextFormat.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "ui/AdCardArt.h"

namespace vorlix {
namespace {

constexpr Color kPillWaiting{0, 0, 0, 0.6f};
constexpr Color kPillEarned{0.16f, 0.62f, 0.3f, 0.92f};

void SetShown(GameObject* obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

// Whole seconds as a countdown shows them: 12.0 reads 12, 11.98 still 12, 0.01 reads 1.
int WholeSeconds(float seconds) {
  // The small subtraction absorbs rounding noise: 12.0004 reads 12 instead of 13.
  return seconds > 0 ? static_cast<int>(std::ceil(seconds - 1e-3f)) : 0;
}

}  // namespace

std::string AdCard::CountdownText(float secondsLeft) {
  return "Reward in " + std::to_string(WholeSeconds(secondsLeft)) + " s";
}

void AdCard::RequestClose() {
  if (!network || !network->view().showing) return;
  const HouseAdView& view = network->view();
  if (view.kind == HouseAdKind::Rewarded && !view.rewardEarned) {
    confirming_ = true;
    SetShown(confirmStrip, true);
    return;
  }
  // Close can decline; the card is then left as it is.
  if (network->Close()) Sync();
}

void AdCard::ConfirmClose() {
  // Cleared before Sync, because ShowRewarded sets the strip's visibility from this flag.
  confirming_ = false;
  if (network) network->Close();
  Sync();
}

void AdCard::KeepWatching() {
  confirming_ = false;
  SetShown(confirmStrip, false);
}

void AdCard::ClickThrough() {
  if (network) network->Click();
}

void AdCard::Update() {
  Sync();
  if (!shown()) return;
  Keys();
  // Keys may just have closed the card.
  if (!shown()) return;
  // Unscaled time keeps the card moving while the game's time scale is zero.
  clock_ += time().unscaledDeltaTime;
  if (rewardedArt) rewardedArt->clock = clock_;
  if (interstitialArt) interstitialArt->clock = clock_;
  // Cutting off the negative half of the sine gives a swell to 1.06 followed by an equal rest at
  // 1, about 1.14 seconds per cycle.
  const float beat = 1 + 0.06f * std::max(0.f, std::sin(clock_ * 5.5f));
  if (callToAction) callToAction->localScale = {beat, beat, 1};
  if (rewardedCloseButton) {
    const float s = earnedShown_ ? beat : 1.f;
    rewardedCloseButton->localScale = {s, s, 1};
  }
}

void AdCard::LateUpdate() {
  // A card opened by this frame's game code covers the screen before the frame is drawn.
  Sync();
  // Also ends the hold that Keys renews for the press that closed the card.
  if (!shown()) HoldKeys(false);
}

// A disabled card gets no more updates, so the block would otherwise stay on.
void AdCard::OnDisable() {
  HoldKeys(false);
}

void AdCard::Sync() {
  const HouseAdView* view = network ? &network->view() : nullptr;
  const HouseAdKind kind = view && view->showing ? view->kind : HouseAdKind::None;
  // A card that follows another of its kind between two looks shows as its time jumping back up.
  const bool next =
      kind != HouseAdKind::None && kind == shownKind_ && view->secondsLeft > lastSecondsLeft_ + 0.05f;
  // With 0.4 seconds last seen and 15 now, the same kind counts as a new card and everything is
  // reset.
  if (kind != shownKind_ || next) Open(kind, view ? view->secondsLeft : 0);
  // Beyond this point view can't be null, since a null view yields None.
  if (kind == HouseAdKind::None) return;
  HoldKeys(true);  // every frame, so a display installed after the card opened is held too
  lastSecondsLeft_ = view->secondsLeft;
  if (kind == HouseAdKind::Rewarded)
    ShowRewarded(*view);
  else
    ShowInterstitial(*view);
}

void AdCard::Open(HouseAdKind kind, float seconds) {
  shownKind_ = kind;
  confirming_ = false;
  earnedShown_ = false;
  clock_ = 0;
  // The time left when the card is first seen serves as its full length for the progress displays.
  totalSeconds_ = seconds;
  lastSecondsLeft_ = seconds;
  // No countdown value equals -1, so the first number is written even if it is 0.
  shownSeconds_ = -1;
  if (rewardedArt) rewardedArt->clock = 0;
  if (interstitialArt) interstitialArt->clock = 0;
  if (countdownPill) countdownPill->color = kPillWaiting;
  if (hintText)
    hintText->SetText(TrOr(engine(), "advert.hint_watching", "Watch to the end to earn your reward"));
  SetShown(confirmStrip, false);
  SetShown(rewardedCard, kind == HouseAdKind::Rewarded);
  SetShown(interstitialCard, kind == HouseAdKind::Interstitial);
  SetShown(cardRoot, kind != HouseAdKind::None);
  if (kind == HouseAdKind::None) HoldKeys(false);
}

void AdCard::ShowRewarded(const HouseAdView& view) {
  if (view.rewardEarned) confirming_ = false;  // nothing is lost by closing any more
  SetShown(confirmStrip, confirming_);
  // With 15 seconds in total and 6 left the bar stands at 0.6; a card without a length shows it
  // full.
  if (progressFill) progressFill->SetFillAmount(totalSeconds_ > 0 ? 1 - view.secondsLeft / totalSeconds_ : 1);
  if (view.rewardEarned) {
    if (earnedShown_) return;
    earnedShown_ = true;
    if (countdownText) countdownText->SetText(TrOr(engine(), "advert.earned", "Reward earned!"));
    if (countdownPill) countdownPill->color = kPillEarned;
    if (hintText)
      hintText->SetText(TrOr(engine(), "advert.hint_earned", "Close the advert to go back to the game"));
    return;
  }
  const int whole = WholeSeconds(view.secondsLeft);
  // The text is rebuilt only when the whole second changes, not every frame.
  if (whole == shownSeconds_) return;
  shownSeconds_ = whole;
  if (countdownText) countdownText->SetText(CountdownText(view.secondsLeft));
}

void AdCard::ShowInterstitial(const HouseAdView& view) {
  if (interstitialClose) interstitialClose->interactable = view.canClose;
  if (interstitialGlyph) {
    interstitialGlyph->cross = view.canClose;
    // Runs from 1 down to 0: 2 seconds left of 5 gives 0.4.
    interstitialGlyph->wait = totalSeconds_ > 0 ? view.secondsLeft / totalSeconds_ : 0;
  }
  if (!interstitialWaitText) return;
  SetShown(&interstitialWaitText->gameObject(), !view.canClose);
  const int whole = WholeSeconds(view.secondsLeft);
  if (view.canClose || whole == shownSeconds_) return;
  shownSeconds_ = whole;
  interstitialWaitText->SetText(std::to_string(whole));
}

void AdCard::Keys() {
  Input* in = engine().Find<Input>();
  if (!in) return;
  // The hold is the card's own: it lifts it for a moment to read its keys.
  const bool held = in->blockKeys;
  in->blockKeys = false;
  const bool back = in->GetKeyDown("Escape") || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_B);
  const bool ok =
      in->GetKeyDown("Return") || in->GetKeyDown("KP Enter") || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_A);
  // Put back before acting, since closing runs Sync, which may lift the block; restoring later
  // would overwrite that.
  in->blockKeys = held;
  // One press does one thing: the first Escape opens the strip, and a second one confirms closing,
  // while Return keeps watching.
  if (confirming_) {
    if (back)
      ConfirmClose();
    else if (ok)
      KeepWatching();
  } else if (back) {
    RequestClose();
  }
  // The press that closed the card is used up: the game under it has its keys from the next frame.
  if (!shown() && (back || ok)) HoldKeys(true);
}

void AdCard::HoldKeys(bool hold) {
  // Releases only a block this card set, so one placed by other code stays.
  if (!hold && !holdingKeys_) return;
  holdingKeys_ = hold;
  if (Input* input = engine().Find<Input>()) input->blockKeys = hold;
}

}  // namespace vorlix
