// The menu's stands: the hero's change sequence, the pet beside it, the versus stand, the toast
// strip and the coin effect.
#include <string>

#include "art/WorldShape.h"
#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "fight/FightServices.h"
#include "modes/EffectCoin.h"
#include "modes/EffectUpScore.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIText.h"
#include "platform/tween/Tweens.h"
#include "ui/MenuController.h"

namespace vorlix {

namespace {

// Time given to the "Tele" clip before the model changes its skin.
constexpr float kTeleSeconds = 0.2f;
// Time given to the "Jump" clip before the landing is blended in, for a hero change as well as for
// the versus entrance.
constexpr float kJumpSeconds = 0.4f;
constexpr float kLandFade = 0.5f;  ///< of the landing state's length
// Covers the slide in both directions: the opponent appears after it on the way in and is switched
// off after it on the way out.
constexpr float kVersusSlideSeconds = 0.5f;
// Each axis is drawn from -1.5 to 1.5, so the coins scatter over a square 3 units wide around the
// origin.
constexpr float kCoinSpread = 1.5f;
constexpr float kCoinInterval = 0.05f;

// Returns null for a missing model as well as for a model without an animator, so callers test
// only the result.
Animator* ModelAnimator(StickSkeleton* model) {
  return model ? model->gameObject().GetComponent<Animator>() : nullptr;
}

// Leaves the model in its setup pose; both callers start a clip right afterwards.
void Dress(StickSkeleton* model, CHARACTER_TYPE type) {
  if (!model) return;
  model->SetSkin(HeroData::GetSkinName(type));
  model->SetToSetupPose();
}

}  // namespace

void MenuController::OnChangeHero(CHARACTER_TYPE type) {
  if (type == MAX || !heroModel) return;
  if (changeCR.Valid()) StopRoutine(changeCR);
  // Set at once rather than when the animation ends, so a fight started in the middle of a change
  // already uses the new hero.
  currentType = type;
  changeCR = StartRoutine(Change(heroModel, heroAnim, type));
}

// Keeps its own handle, so both stands can change at the same time, and leaves currentType alone
// because that means the centre hero.
void MenuController::OnChangeHero1(CHARACTER_TYPE type) {
  if (type == MAX || !heroModel1) return;
  if (changeCR1.Valid()) StopRoutine(changeCR1);
  changeCR1 = StartRoutine(Change(heroModel1, heroAnim1, type));
}

// The figure vanishes with "Tele", is dressed at 0.2 s under the stand's light while it jumps, and
// lands at 0.6 s with its voice. A newer change can stop this at either wait; as the voice comes
// last, a dropped change stays silent.
Routine MenuController::Change(StickSkeleton* model, Animator* stand, CHARACTER_TYPE type) {
  Animator* figure = ModelAnimator(model);
  if (figure) figure->Play("Tele");
  co_await Wait(kTeleSeconds);
  Dress(model, type);
  if (stand) stand->Play("Change");
  if (figure) figure->Play("Jump");
  co_await Wait(kJumpSeconds);
  if (figure) figure->CrossFadeNormalized("Jump_End", kLandFade);
  PlaySound(engine(), CharacterName(type));
}

void MenuController::SetCurrentHero() {
  // A change still waiting would otherwise dress the model in its own hero after the stored one
  // has been put back.
  if (changeCR.Valid()) StopRoutine(changeCR);
  changeCR = {};
  currentType = Progress::Of(engine()).CurrentHero();
  Dress(heroModel, currentType);
  if (Animator* figure = ModelAnimator(heroModel)) figure->Play("Idle");
}

void MenuController::StartPet() {
  OnChangePet(Progress::Of(engine()).CurrentPet());
}

void MenuController::OnChangePet(PET_TYPE type) {
  const bool none = type == NoPet || type == Max;
  // The name is set before the model check, so the label stays right even where no pet model
  // exists.
  if (petName) petName->SetText(std::string(none ? Tr(engine(), "menu.pet_none") : PetName(type)));
  if (!petModel) return;
  petModel->SetActive(!none);
  if (none) return;
  if (auto* look = petModel->GetComponentInChildren<WorldShape>(true))
    look->creature = std::string(PetName(type));
  // The clip name is built from the pet's name, so each pet needs a clip called exactly that plus
  // "_Attack".
  if (auto* anim = petModel->GetComponent<Animator>()) anim->Play(std::string(PetName(type)) + "_Attack");
}

void MenuController::UnlockAllPet() {
  // Covers the values from OoLong up to but not including Max; a new pet must sit between them to
  // be unlocked here.
  for (int pet = OoLong; pet < Max; ++pet) Progress::Of(engine()).UnlockPet(static_cast<PET_TYPE>(pet));
}

void MenuController::PlayLevelUp() {
  if (!effLevelup) return;
  // Starting again from the top when an upgrade follows another.
  effLevelup->SetActive(false);
  effLevelup->SetActive(true);
  if (auto* anim = effLevelup->GetComponent<Animator>()) anim->Play("Play");
}

// Clears the screen first and brings the opponent in half a second later. It sets no skin, so the
// second stand keeps the one it was last given.
Routine MenuController::VersusClick() {
  ShowColumns(false);
  if (cameraAnim) cameraAnim->Play("camera_versus");
  CloseSelectMode();
  co_await Wait(kVersusSlideSeconds);
  if (heroAnim1) {
    heroAnim1->gameObject().SetActive(true);
    heroAnim1->Play("Change");
  }
  Animator* figure = ModelAnimator(heroModel1);
  if (figure) figure->Play("Jump");
  if (versusView) versusView->SetActive(true);
  co_await Wait(kJumpSeconds);
  if (figure) figure->CrossFadeNormalized("Jump_End", kLandFade);
}

// The panel's "end" and the opponent's "Tele" play during the wait; switching either off sooner
// would cut its exit short. The mode panel comes back because the setup was entered from there.
Routine MenuController::VersusBack() {
  if (versusView)
    if (Animator* a = versusView->GetComponent<Animator>()) a->Play("end");
  ShowColumns(true);
  if (cameraAnim) cameraAnim->Play("camera_normal");
  if (Animator* figure = ModelAnimator(heroModel1)) figure->Play("Tele");
  OpenSelectMode();
  co_await Wait(kVersusSlideSeconds);
  if (versusView) versusView->SetActive(false);
  if (heroAnim1) heroAnim1->gameObject().SetActive(false);
}

void MenuController::ShowMessage(std::string_view text) {
  // The toast needs both its text and its animator; without either, the message goes to Manager
  // instead.
  if (!notiText || !notiAnim) {
    Manager::Instance(engine()).ShowMessage(text);
    return;
  }
  notiText->SetText(std::string(text));
  notiAnim->gameObject().SetActive(true);
  notiAnim->Play("noti");
}

void MenuController::CallStartEffectCoin(int coin) {
  const int total = Progress::Of(engine()).Coins();
  // The gain is already in the total: with 1500 coins after a gain of 500, the text counts from
  // 1000 to 1500.
  if (coinEffect) coinEffect->StartEffect(static_cast<float>(total), static_cast<float>(total - coin));
  StartRoutine(CoinShower());
}

// Sends the coins off one after another, 0.05 s apart, so ten of them take half a second to
// launch. Each is placed at the canvas origin, then given a random point nearby and the end
// position, both in world space.
Routine MenuController::CoinShower() {
  for (EffectCoin* coin : listEffectCoin) {
    if (!coin || !posEndCoin) continue;
    GameObject& o = coin->gameObject();
    const Vector2 origin{0, 0};
    coin->transform().SetPosition(WorldOnCanvas(o, origin));
    const float x = random().Range(-kCoinSpread, kCoinSpread);
    const float y = random().Range(-kCoinSpread, kCoinSpread);
    coin->SetUp(WorldOnCanvas(o, {x, y}), posEndCoin->position());
    co_await Wait(kCoinInterval);
  }
}

void MenuController::ScaleIconCoin() {
  if (coinIcon) BumpCoinIcon(*coinIcon, 1.2f, 0.05f, 0.05f);
}

}  // namespace vorlix
