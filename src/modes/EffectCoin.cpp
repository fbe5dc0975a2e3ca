/*
 * Flies a coin along one or two chained position tweens and ends the flight in Land, which hides
 * it and then acts by landing kind. The public calls differ only in path and landing kind, and
 * flying_ stays true from launch to landing. WorldOnCanvas converts a world point into the canvas
 * coordinates such a flight uses.
 */
#include "modes/EffectCoin.h"

#include "fight/FightServices.h"
#include "modes/CoinIcon.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/tween/Tweens.h"

namespace vorlix {

Vector3 WorldOnCanvas(GameObject& coin, Vector2 world) {
  const Canvas* canvas = nullptr;
  // The search starts at the coin itself and stops at the nearest canvas above it.
  for (Transform* t = &coin.transform(); t && !canvas; t = t->parent())
    canvas = t->gameObject().GetComponent<Canvas>();
  const Camera* camera = coin.scene().FindObjectOfType<Camera>();
  if (!canvas || !camera) return {world.x, world.y, 0};
  const Vector2 view = camera->WorldToViewportPoint({world.x, world.y, 0});
  // A viewport point of (0.5, 0.25) on a 1280 by 720 canvas becomes (640, 180).
  return {view.x * canvas->size().x, view.y * canvas->size().y, 0};
}

void EffectCoin::Awake() {
  if (!flying_) gameObject().SetActive(false);
}

void EffectCoin::SetUp(Vector3 end) {
  // Shown first: a tween on a hidden object would be dropped at once.
  gameObject().SetActive(true);
  flying_ = true;
  TweenRunner& tweens = Tweens::Of(engine());
  tweens.KillAll(gameObject());
  tweens.Move(transform(), end, 0.5f).OnComplete([this] { Land(Landing::None); });
}

void EffectCoin::SetUp(Vector3 middle, Vector3 end) {
  Fly(middle, end, Landing::Menu);
}
void EffectCoin::SetUpTournament(Vector3 middle, Vector3 end) {
  Fly(middle, end, Landing::Tournament);
}
void EffectCoin::SetUpInGame(Vector3 middle, Vector3 end) {
  Fly(middle, end, Landing::InGame);
}

void EffectCoin::Fly(Vector3 middle, Vector3 end, Landing landing) {
  gameObject().SetActive(true);
  flying_ = true;
  TweenRunner& tweens = Tweens::Of(engine());
  tweens.KillAll(gameObject());
  tweens.Move(transform(), middle, 0.6f).OnComplete([this, end, landing] {
    // Created only once the first leg is done, so it starts from `middle`.
    Tweens::Of(engine()).Move(transform(), end, 0.4f).OnComplete([this, landing] { Land(landing); });
  });
}

void EffectCoin::Land(Landing landing) {
  flying_ = false;
  gameObject().SetActive(false);
  if (landing == Landing::None) return;
  Engine& e = engine();
  PlaySound(e, "Coin");
  if (landing == Landing::Menu) {
    // The icon is looked up on landing, so no pointer to it is held during the flight, and without
    // one the coin just lands unbumped.
    if (auto* icon = e.FindObjectOfType<MenuCoinIcon>()) icon->ScaleIconCoin();
  } else if (landing == Landing::Tournament) {
    if (auto* icon = e.FindObjectOfType<TournamentCoinIcon>()) icon->ScaleIconCoin();
  }
}

}  // namespace vorlix
