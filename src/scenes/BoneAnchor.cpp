#include "scenes/BoneAnchor.h"

#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"

namespace vorlix {

void BoneAnchor::Snap() {
  if (!skeleton) return;
  Transform& t = transform();
  const Transform& figure = skeleton->transform();
  if (t.parent() != &figure) {
    const Vector2 p = skeleton->BoneWorldPosition(bone, along);
    t.SetPosition({p.x, p.y, t.position().z});
    return;
  }
  // An anchor on its own figure (every fighter's hands and head, each frame): the figure's map
  // to the world serves the bone's end, the anchor's depth and the way back.
  const Affine2 m = figure.LocalToWorld();
  const Vector2 p = m.Apply(Vector3(skeleton->BoneLocalPosition(bone, along))).xy();
  const float z = m.Apply(t.localPosition).z;
  t.localPosition = m.Inverse().Apply({p.x, p.y, z});
}

void BoneAnchor::LateUpdate() {
  Snap();
}

}  // namespace vorlix
