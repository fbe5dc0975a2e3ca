/*
 * Small behaviours driven by component callbacks: some set a value once at Awake or Start, some
 * advance each frame by deltaTime, and some start a timer whenever they are enabled.
 */
#include "fight/SmallEffects.h"

#include "fight/MyPool.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace vorlix {

void Cloud::Start() {
  // Replaces any speed set earlier; the default 38-unit span then takes roughly 127 to 380 seconds
  // to cross.
  speed = random().Range(0.1f, 0.3f);
}

void Cloud::Update() {
  Vector3 p = transform().localPosition;
  p.x += speed * Component::time().deltaTime;
  if (p.x > end) p.x = start;
  transform().localPosition = p;
}

void AutoDestroy::OnEnable() {
  Invoke("Hide", time, [this] { gameObject().SetActive(false); });
}

void AutoRecycle::OnEnable() {
  // Drops a recycle still pending from an earlier activation, which would otherwise cut this one
  // short.
  CancelInvoke();
  Invoke("Recycle", timeDeactive, [this] {
    if (gameObject().activeInHierarchy()) MyPool::DespawnObj(engine(), poolName, transform());
  });
}

void AutoResize::OnEnable() {
  if (aCamera) {
    // Half-height times aspect, doubled, is the visible width: size 5 at aspect 2.2 gives 22, so
    // the scale becomes 1.1. Widths up to 20 keep the scale as it is.
    const float width = aCamera->orthographicSize * aCamera->aspect() * 2;
    if (width > 20) {
      const float s = width / 20;
      transform().localScale = {s, s, s};
    }
  }
  Invoke("Hide", 5, [this] { gameObject().SetActive(false); });
}

void PerfectPixelCamera2D::Awake() {
  auto* cam = gameObject().GetComponent<Camera>();
  if (!cam) return;
  // With the defaults, matching width at 16:9 gives 1280 / (16/9) * 0.5 / 100 = 3.6; at 2:1 it
  // gives 3.2, keeping the visible width at 12.8 units.
  cam->orthographicSize = behaviour == MatchOnWidth ? baseWidth / cam->aspect() * 0.5f / pixelPerUnit
                                                    : baseHeight * 0.5f / pixelPerUnit;
}

void Rotate::Start() {
  angle = transform().localRotation;
}

void Rotate::Update() {
  angle.y += 100 * time().deltaTime;
  // Written from `angle` each frame, so a rotation set elsewhere after Start is overwritten.
  transform().localRotation = angle;
}

}  // namespace vorlix
