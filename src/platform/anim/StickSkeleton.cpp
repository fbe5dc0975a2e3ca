/*
 * Turns bone rotations, length factors and offsets into local-space bone ends, maps those to world
 * space, and keeps a fading ring of earlier world poses. Changes to the pose or the proportions
 * only set dirty_; the chain is solved again at the next local query or Refresh. LateUpdate
 * refreshes before it steps the trail, because the trail copies the world arrays.
 */
#include "platform/anim/StickSkeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace vorlix {

StickSkeleton::StickSkeleton() {
  ApplyProportions();
  SetToSetupPose();
}

bool StickSkeleton::SetSkin(std::string_view name) {
  const FigureLooksLibrary* lib = skins ? skins : engine().Find<FigureLooksLibrary>();
  const FigureLooks* s = lib ? lib->FindLooks(name) : nullptr;
  if (!s) {
    log().Warn("skeleton on \"{}\": no skin \"{}\"", gameObject().name, name);
    return false;
  }
  SetSkin(s);
  return true;
}

// Keeps the pointer, so the looks must outlive their use here. Their proportions are read only
// now: a later change to them needs another call.
void StickSkeleton::SetSkin(const FigureLooks* skin) {
  skin_ = skin;
  ApplyProportions();
}

void StickSkeleton::ApplyProportions() {
  bodyScale_ = skin_ ? skin_->height : 1.f;
  const auto& defs = StickBoneDefs();
  for (std::size_t i = 0; i < defs.size(); ++i) setupLength_[i] = defs[i].length * bodyScale_;
  // Head size multiplies on top of height: a 0.28 head with height 0.5 and headSize 2 is 0.28 long
  // again.
  if (skin_) setupLength_[Index(BoneId::Head)] *= skin_->headSize;
  dirty_ = true;
}

namespace {
// The set-up pose as one block: the animator puts it back before every frame's pose.
const std::array<BonePose, kBoneCount>& SetupPose() {
  static const std::array<BonePose, kBoneCount> pose = [] {
    std::array<BonePose, kBoneCount> p{};
    const auto& defs = StickBoneDefs();
    for (std::size_t i = 0; i < defs.size(); ++i) p[i] = BonePose{defs[i].rotation, 1, {}};
    return p;
  }();
  return pose;
}
}  // namespace

void StickSkeleton::SetToSetupPose() {
  pose_ = SetupPose();
  dirty_ = true;
}

float StickSkeleton::SetupRotation(BoneId bone) {
  return StickBoneDefs()[Index(bone)].rotation;
}

float StickSkeleton::BoneLength(BoneId bone) const {
  return setupLength_[Index(bone)] * pose_[Index(bone)].length;
}

void StickSkeleton::Solve() const {
  if (!dirty_) return;
  const auto& defs = StickBoneDefs();
  // A bone turns its children by its own angle: its cosine and sine are kept for them rather than
  // taken again (the same function of the same angle, so the same numbers).
  std::array<float, kBoneCount> cosines{}, sines{};
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const BoneDef& d = defs[i];
    const BonePose& p = pose_[i];
    Vector2 origin{};
    float parentAngle = 0;
    float pc = 1, ps = 0;  // a root bone's parent angle is +0
    if (d.parent >= 0) {
      const auto par = static_cast<std::size_t>(d.parent);
      origin = d.atParentStart ? localStart_[par] : localEnd_[par];
      parentAngle = localAngle_[par];
      if (par < i) {
        pc = cosines[par];
        ps = sines[par];
      } else {
        const float pa = parentAngle * kDeg2Rad;
        pc = std::cos(pa);
        ps = std::sin(pa);
      }
    }
    // The offset lies in the parent's frame: under a parent at 90 degrees, (0.1, 0) moves the
    // start by (0, 0.1), times the body scale.
    const Vector2 off = p.offset * bodyScale_;
    localStart_[i] = origin + Vector2{off.x * pc - off.y * ps, off.x * ps + off.y * pc};
    // Angles add up along the chain: hips 90, spine 0 and upperArmR -172 give -82, an arm hanging
    // slightly forward.
    localAngle_[i] = parentAngle + p.rotation;
    const float a = localAngle_[i] * kDeg2Rad;
    cosines[i] = std::cos(a);
    sines[i] = std::sin(a);
    const float len = setupLength_[i] * p.length;
    localEnd_[i] = localStart_[i] + Vector2{cosines[i], sines[i]} * len;
  }
  dirty_ = false;
}

Vector2 StickSkeleton::BoneLocalPosition(BoneId bone, float along) const {
  Solve();
  const auto i = Index(bone);
  return Vector2::Lerp(localStart_[i], localEnd_[i], along);
}

Vector2 StickSkeleton::BoneWorldPosition(BoneId bone, float along) const {
  return transform().LocalToWorld().Apply(BoneLocalPosition(bone, along)).xy();
}

float StickSkeleton::BoneLocalAngle(BoneId bone) const {
  Solve();
  return localAngle_[Index(bone)];
}

void StickSkeleton::Refresh() {
  Solve();
  const Affine2 m = transform().LocalToWorld();
  // A negative determinant means the transform flips handedness, whichever ancestor caused it.
  mirrored_ = m.Determinant() < 0;
  for (std::size_t i = 0; i < worldStart_.size(); ++i) {
    worldStart_[i] = m.Apply(localStart_[i]).xy();
    worldEnd_[i] = m.Apply(localEnd_[i]).xy();
  }
}

void StickSkeleton::SetGhost(bool on) {
  // Repeating the current setting must not restart the timer or the fade.
  if (on == ghostOn_) return;
  ghostOn_ = on;
  if (on) {
    ghostFade_ = 1;
    ghostTimer_ = ghostInterval;  // the first copy is taken at the next refresh
  }
}

const GhostCopy& StickSkeleton::Ghost(int i) const {
  const int n = kMaxGhostCopies;
  // ghostHead_ is the newest copy and older ones lie behind it. With head 1 and i = 3 the
  // remainder is -2, which adding n turns into slot 6.
  return ghosts_[static_cast<std::size_t>(((ghostHead_ - i) % n + n) % n)];
}

void StickSkeleton::StepGhosts(float dt) {
  // By default 5 copies at 0.04 s give each a lifetime of 0.2 s.
  const int keep = std::clamp(ghostCopies, 1, kMaxGhostCopies);
  const float lifetime = ghostInterval * static_cast<float>(keep);
  // Ageing comes before recording, so a copy taken in this call starts at age 0.
  for (int i = 0; i < ghostCount_; ++i)
    ghosts_[static_cast<std::size_t>((ghostHead_ - i + kMaxGhostCopies) % kMaxGhostCopies)].age += dt;
  if (ghostOn_) {
    ghostTimer_ += dt;
    if (ghostTimer_ >= ghostInterval) {
      ghostTimer_ = 0;
      ghostHead_ = (ghostHead_ + 1) % kMaxGhostCopies;
      GhostCopy& g = ghosts_[static_cast<std::size_t>(ghostHead_)];
      g.start = worldStart_;
      g.end = worldEnd_;
      g.age = 0;
      ghostCount_ = std::min(ghostCount_ + 1, keep);
    }
  } else if (ghostCount_ > 0) {
    // A fade-out time of zero or less clears the trail in this step.
    ghostFade_ -= ghostFadeOut > 0 ? dt / ghostFadeOut : 1.f;
    if (ghostFade_ <= 0) ghostCount_ = 0;
  }
  while (ghostCount_ > 0 && Ghost(ghostCount_ - 1).age > lifetime) --ghostCount_;
  for (int i = 0; i < ghostCount_; ++i) {
    GhostCopy& g = ghosts_[static_cast<std::size_t>((ghostHead_ - i + kMaxGhostCopies) % kMaxGhostCopies)];
    // Age and switch-off fade multiply: a copy aged 0.05 s of 0.2 s is at 0.75, and at 0.375 once
    // the fade is half done.
    g.alpha = std::clamp(1.f - g.age / lifetime, 0.f, 1.f) * std::clamp(ghostFade_, 0.f, 1.f);
  }
}

void StickSkeleton::LateUpdate() {
  Refresh();
  StepGhosts(time().deltaTime);
}

}  // namespace vorlix
