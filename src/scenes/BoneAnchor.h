#pragma once
// Keeps an anchor object (a hand, the head) on the end of a bone of its stick figure, so that
// skills spawn their effects where the pose puts the hand.
#include "platform/anim/StickBones.h"
#include "platform/core/Component.h"

namespace vorlix {

class StickSkeleton;

class BoneAnchor : public Component {
 public:
  StickSkeleton* skeleton = nullptr;
  BoneId bone = BoneId::HandR;
  float along = 1;  ///< 0 the bone's start, 1 its end

  void LateUpdate() override;
  /// Puts the anchor on its bone now.
  void Snap();
};

}  // namespace vorlix
