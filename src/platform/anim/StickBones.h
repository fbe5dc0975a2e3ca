#pragma once
// The bones of the stick figure, their names in the animation files and their set-up pose.
// Angles are degrees, counter-clockwise, 0 along the figure's facing (+x); a bone's rotation is
// relative to its parent's direction, the root's to the model. Lengths are world units of a
// body of normal height.
#include <array>
#include <cstdint>
#include <string_view>

namespace vorlix {

/// R is the near side of the body (drawn in front), L the far side (drawn behind).
enum class BoneId : std::uint8_t {
  Hips,
  Spine,
  Neck,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  FootL,
  UpperLegR,
  LowerLegR,
  FootR,
  Count
};

inline constexpr int kBoneCount = static_cast<int>(BoneId::Count);

struct BoneDef {
  std::string_view name;  ///< as written in content ("upperArmR")
  int parent;             ///< index of the parent bone, -1 for the root
  bool atParentStart;     ///< starts at the parent's start (legs on the hips) instead of its end
  float length;           ///< set-up length
  float rotation;         ///< set-up rotation
};

/// Every bone in solve order: a parent always comes before its children.
const std::array<BoneDef, kBoneCount>& StickBoneDefs();

/// The content name of `bone`.
std::string_view BoneName(BoneId bone);

/// The index of the bone named `name`, or -1.
int BoneIndex(std::string_view name);

}  // namespace vorlix
