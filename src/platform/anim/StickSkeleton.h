#pragma once
// The procedural stick-figure model of a fighter: a fixed set of bones posed by the animator,
// the set-up pose scaled by the selected skin's proportions, the world position of every bone
// end each frame, and an afterimage trail of recent poses. Nothing here draws: the renderer
// reads the bones, the skin, the tint and the trail.
//
// Facing follows the object's Transform: the figure faces +x, and a rotation y of 180 on the
// object (or any ancestor) mirrors it.
#include <array>
#include <string_view>

#include "platform/anim/FigureLooks.h"
#include "platform/anim/StickBones.h"
#include "platform/core/Component.h"
#include "platform/core/Graphic.h"
#include "platform/core/Math.h"

namespace vorlix {

/// One bone's pose: rotation relative to its parent (degrees), a length factor and an offset of
/// its start (in its parent's frame, in units of a normal-sized body).
struct BonePose {
  float rotation = 0;
  float length = 1;
  Vector2 offset{};
};

/// A recorded pose of the trail: world positions of each bone's start and end.
struct GhostCopy {
  std::array<Vector2, kBoneCount> start{};
  std::array<Vector2, kBoneCount> end{};
  float age = 0;    ///< seconds since it was recorded
  float alpha = 0;  ///< 1 fresh, 0 gone
};

class StickSkeleton : public Component, public Tintable {
 public:
  static constexpr int kMaxGhostCopies = 8;

  /// Where SetSkin looks (the engine's FigureLooksLibrary when unset).
  const FigureLooksLibrary* skins = nullptr;
  float ghostInterval = 0.04f;  ///< seconds of game time between two trail copies
  int ghostCopies = 5;          ///< copies kept (at most kMaxGhostCopies)
  float ghostFadeOut = 0.15f;   ///< seconds the trail takes to fade once switched off

  StickSkeleton();

  /// Selects the skin `name` and applies its proportions to the set-up pose; false (and a
  /// warning) when there is no such skin, which keeps the current one.
  bool SetSkin(std::string_view name);
  /// Selects `skin` directly (nullptr: plain proportions, no looks).
  void SetSkin(const FigureLooks* skin);
  const FigureLooks* skin() const { return skin_; }
  /// Puts every bone back to the set-up pose.
  void SetToSetupPose();

  /// The pose of `bone`, to change it (the animator writes here every frame).
  BonePose& Pose(BoneId bone) {
    dirty_ = true;
    return pose_[Index(bone)];
  }
  const BonePose& pose(BoneId bone) const { return pose_[Index(bone)]; }
  /// The set-up rotation of `bone`.
  static float SetupRotation(BoneId bone);
  /// The length of `bone` in the current pose, world units before the object's scale.
  float BoneLength(BoneId bone) const;

  /// The point `along` the bone (0 start, 1 end) in the object's local space.
  Vector2 BoneLocalPosition(BoneId bone, float along = 1) const;
  /// The point `along` the bone (0 start, 1 end) in world space, from the current pose and transform.
  Vector2 BoneWorldPosition(BoneId bone, float along = 1) const;
  /// The bone's direction in the object's local space, degrees.
  float BoneLocalAngle(BoneId bone) const;

  /// World positions of each bone's start and end, refreshed every LateUpdate (and by Refresh).
  const std::array<Vector2, kBoneCount>& worldStarts() const { return worldStart_; }
  const std::array<Vector2, kBoneCount>& worldEnds() const { return worldEnd_; }
  /// Whether the figure was drawn mirrored (facing -x) at the last refresh.
  bool mirrored() const { return mirrored_; }
  /// Recomputes the world positions now from the current pose and transform.
  void Refresh();

  /// Switches the afterimage trail on (copies are recorded) or off (they fade out, then clear).
  void SetGhost(bool on);
  bool ghostOn() const { return ghostOn_; }
  /// Trail copies alive, newest first.
  int ghostCount() const { return ghostCount_; }
  const GhostCopy& Ghost(int i) const;

  Color GetColor() const override { return tint_; }
  void SetColor(Color c) override { tint_ = c; }

  void LateUpdate() override;

 private:
  static std::size_t Index(BoneId b) { return static_cast<std::size_t>(b); }
  void Solve() const;
  void ApplyProportions();
  void StepGhosts(float dt);

  const FigureLooks* skin_ = nullptr;
  std::array<BonePose, kBoneCount> pose_{};
  std::array<float, kBoneCount> setupLength_{};
  float bodyScale_ = 1;  // the skin's height

  // Local-space solution of the pose, rebuilt when the pose changed.
  mutable std::array<Vector2, kBoneCount> localStart_{};
  mutable std::array<Vector2, kBoneCount> localEnd_{};
  mutable std::array<float, kBoneCount> localAngle_{};
  mutable bool dirty_ = true;

  std::array<Vector2, kBoneCount> worldStart_{};
  std::array<Vector2, kBoneCount> worldEnd_{};
  bool mirrored_ = false;
  Color tint_{1, 1, 1, 1};

  std::array<GhostCopy, kMaxGhostCopies> ghosts_{};
  int ghostHead_ = 0;
  int ghostCount_ = 0;
  bool ghostOn_ = false;
  float ghostTimer_ = 0;
  float ghostFade_ = 0;
};

}  // namespace vorlix
