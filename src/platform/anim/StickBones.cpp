#include "platform/anim/StickBones.h"

namespace vorlix {

namespace {
// The figure stands upright with its origin at the hips: feet about 0.8 below, the top of the
// head about 0.87 above. Arms hang slightly forward (R) and back (L), legs likewise.
constexpr std::array<BoneDef, kBoneCount> kBones = {{
    {"hips", -1, false, 0.12f, 90.f},
    {"spine", 0, false, 0.40f, 0.f},
    {"neck", 1, false, 0.07f, 0.f},
    {"head", 2, false, 0.28f, 0.f},
    {"upperArmL", 1, false, 0.30f, -188.f},
    {"lowerArmL", 4, false, 0.28f, 10.f},
    {"handL", 5, false, 0.07f, 0.f},
    {"upperArmR", 1, false, 0.30f, -172.f},
    {"lowerArmR", 7, false, 0.28f, 12.f},
    {"handR", 8, false, 0.07f, 0.f},
    {"upperLegL", 0, true, 0.40f, -185.f},
    {"lowerLegL", 10, false, 0.40f, -5.f},
    {"footL", 11, false, 0.13f, 90.f},
    {"upperLegR", 0, true, 0.40f, -175.f},
    {"lowerLegR", 13, false, 0.40f, -5.f},
    {"footR", 14, false, 0.13f, 90.f},
}};
}  // namespace

const std::array<BoneDef, kBoneCount>& StickBoneDefs() {
  return kBones;
}

std::string_view BoneName(BoneId bone) {
  const auto i = static_cast<int>(bone);
  return i >= 0 && i < kBoneCount ? kBones[static_cast<std::size_t>(i)].name : std::string_view{};
}

int BoneIndex(std::string_view name) {
  for (int i = 0; i < kBoneCount; ++i)
    if (kBones[static_cast<std::size_t>(i)].name == name) return i;
  return -1;
}

}  // namespace vorlix
