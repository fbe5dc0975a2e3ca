/*
 * Moves and sizes the fight camera for close-ups, wide views and the way back. ForcusOnTarget and
 * ZoomOut switch the follow camera off, save the present view and set a flag; LateUpdate then
 * eases toward the flagged view a little per frame. ReleaseTarget flags the return, and when the
 * saved view is nearly reached, LateUpdate switches the follow camera on again.
 */
#include "fight/CameraForcus.h"

#include <cmath>

#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShaker.h"

namespace vorlix {

namespace {
struct CameraInstance {
  CameraForcus* camera = nullptr;
};
}  // namespace

CameraForcus* CameraForcus::Instance(Engine& engine) {
  auto* c = engine.Find<CameraInstance>();
  return c ? c->camera : nullptr;
}

void CameraForcus::Awake() {
  if (!engine().Find<CameraInstance>()) engine().Provide<CameraInstance>(std::make_shared<CameraInstance>());
  engine().Find<CameraInstance>()->camera = this;
  if (!gameCamera) gameCamera = gameObject().GetComponent<Camera>();
  if (!followCamera) followCamera = gameObject().GetComponent<FollowCamera>();
}

void CameraForcus::OnDestroy() {
  // A newer camera may have registered itself in Awake already; the comparison keeps the old one
  // from wiping that entry.
  if (auto* c = engine().Find<CameraInstance>(); c && c->camera == this) c->camera = nullptr;
}

void CameraForcus::Start() {
  GameManager* gm = GameManager::Instance(engine());
  if (!forcusTarget && gm) forcusTarget = gm->player;
  if (forcusTarget) forcusTargetTrans = &forcusTarget->transform();
  // The stage is chosen per match, so its markers are found by name once it stands.
  auto marker = [this](Transform*& slot, const char* name) {
    if (!slot)
      if (GameObject* o = engine().Find(name)) slot = &o->transform();
  };
  marker(top, "top");
  marker(down, "down");
  marker(left, "left");
  marker(right, "right");
  if (followCamera && gm) {
    if (gm->player) followCamera->AddTarget(gm->player->transform(), 1, 1, 0, {});
    if (gm->enemy) followCamera->AddTarget(gm->enemy->transform(), 1, 1, 0, {});
    followCamera->SnapToTargets();
  }
}

void CameraForcus::SetFollow(bool on) {
  if (followCamera) followCamera->SetEnabled(on);
}

void CameraForcus::SaveNormal() {
  // Whatever the camera shows at the call becomes the view that the release eases back to.
  normalPosition = transform().position();
  if (gameCamera) normalSize = gameCamera->orthographicSize;
}

void CameraForcus::ForcusOnTarget(Transform* target) {
  if (target) forcusTargetTrans = target;
  SetFollow(false);
  isForcus = true;
  SaveNormal();
  Black();
}

void CameraForcus::ZoomOut() {
  SetFollow(false);
  isZoomOut = true;
  SaveNormal();
  Black();
}

void CameraForcus::ReleaseTarget() {
  isZoomOut = false;
  isForcus = false;
  isRelease = true;
  White();
}

void CameraForcus::Black() {
  if (black) black->Play("black", 0, 0);
}

void CameraForcus::White() {
  if (black) black->Play("white", 0, 0);
}

void CameraForcus::Shake(std::string_view preset) {
  if (auto* shaker = engine().Find<CameraShaker>()) shaker->Shake(preset);
}

void CameraForcus::LateUpdate() {
  if (!gameCamera) return;
  // Unscaled time keeps the camera moving when game time is slowed or stopped.
  const float dt = time().unscaledDeltaTime;
  Transform& t = transform();
  // A close-up outranks a return still under way, so focusing again during a release takes effect
  // at once.
  if (isForcus && forcusTargetTrans) {
    const Vector3 goal{forcusTargetTrans->position().x, forcusTargetTrans->position().y, -10};
    // At speed 5 and 0.02 s per frame this covers a tenth of the remaining distance; the cap at 1
    // stops a frame longer than 0.2 s from overshooting.
    t.SetPosition(Vector3::Lerp(t.position(), goal, std::min(1.f, dt * speedRoomMove)));
    gameCamera->orthographicSize =
        Lerp(gameCamera->orthographicSize, forcusRoomSize, std::min(1.f, dt * speedRoonSize));
    Clamp();
  } else if (isRelease) {
    t.SetPosition(Vector3::Lerp(t.position(), normalPosition, std::min(1.f, dt * speedRoomMove)));
    gameCamera->orthographicSize =
        Lerp(gameCamera->orthographicSize, normalSize, std::min(1.f, dt * speedRoonSize));
    const Vector3 p = t.position();
    if (std::fabs(p.x - normalPosition.x) < 0.2f && std::fabs(p.y - normalPosition.y) < 0.2f &&
        gameCamera->orthographicSize - normalSize < 0.1f) {
      isRelease = false;
      SetFollow(true);
    }
    Clamp();
  } else if (isZoomOut) {
    gameCamera->orthographicSize =
        Lerp(gameCamera->orthographicSize, normalSize + 2, std::min(1.f, dt * speedRoonSize));
    Clamp();
  }
}

void CameraForcus::Clamp() {
  if (!gameCamera) return;
  const float h = gameCamera->orthographicSize;
  const float w = h * gameCamera->aspect();
  const Vector3 start = transform().position();  // every check reads the position before clamping
  // With size 5 and aspect 1.6 the view reaches 8 to either side: at x -6 with the left marker at
  // -12, its edge at -14 is outside, so x becomes -4. When the view overruns two opposite markers,
  // the later test wins, so down beats top and right beats left.
  Vector3 p = start;
  if (top && start.y + h > top->position().y) p.y = top->position().y - h;
  if (down && start.y - h < down->position().y) p.y = down->position().y + h;
  if (left && start.x - w < left->position().x) p.x = left->position().x + w;
  if (right && start.x + w > right->position().x) p.x = right->position().x - w;
  transform().SetPosition(p);
}

}  // namespace vorlix
