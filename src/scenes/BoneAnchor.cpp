#include "scenes/BoneAnchor.h"

#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"

namespace vorlix {

void BoneAnchor::Snap() {
  if (!skeleton) return;
  const Vector2 p = skeleton->BoneWorldPosition(bone, along);
  const Vector3 cur = transform().position();
  transform().SetPosition({p.x, p.y, cur.z});
}

void BoneAnchor::LateUpdate() {
  Snap();
}

}  // namespace vorlix
