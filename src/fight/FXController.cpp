/*
 * Shows a fighter's effects and passes animation events on to it. The aura, unless already set, is
 * spawned at the first request and kept in chargeFX; hit sparks are existing objects that are
 * moved, activated and replayed.
 */
#include "fight/FXController.h"

#include "fight/HeroController.h"
#include "fight/MyPool.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"

namespace vorlix {

void FXController::Awake() {
  if (!controller) controller = gameObject().GetComponent<HeroController>();
}

GameObject& FXController::ChargeFx() {
  if (!chargeFX) {
    const EFFECT_STYLE style = controller ? controller->data.effectStyle : BLUE;
    // Styles other than BLUE and PURPLE get the energy aura, and a missing controller counts as
    // BLUE.
    const char* item = style == BLUE ? "Aura_Blue" : style == PURPLE ? "Aura_Purple" : "Aura_Energy";
    Transform* aura = MyPool::SpawnObj(engine(), "Goku", item, transform());
    aura->localPosition = {0, 0.77f, 0};
    aura->localRotation = {-90, 0, 0};
    chargeFX = &aura->gameObject();
  }
  return *chargeFX;
}

void FXController::PlayHit(int hitStyle) {
  GameObject* fx = hitStyle == 0 ? hitFx : hitStyle == 1 ? hitFx1 : hitFx2;
  if (!fx) return;
  // The spark lands a little off the centre of the body, never twice on the same spot.
  fx->transform().localPosition = {random().Range(-0.35f, -0.05f), random().Range(-0.35f, -0.05f), 0};
  fx->SetActive(true);
  if (auto* p = fx->GetComponent<ParticleEffect>()) p->Play(true);
}

void AnimationCallBack::OnMessage(std::string_view name) {
  if (!controller) return;
  // The names cross over: "Hit" calls EndAttack, and "EndAttack" calls DelayAttack. Other events
  // are ignored.
  if (name == "Hit")
    controller->EndAttack();
  else if (name == "EndAttack")
    controller->DelayAttack();
}

}  // namespace vorlix
