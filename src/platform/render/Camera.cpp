/*
 * Converts between world, viewport and screen coordinates for an orthographic camera, and steers a
 * camera so that weighted targets stay in view. Each LateUpdate advances the targets' blends, asks
 * Goal for a centre and half-height, and eases the transform and zoom towards them; SnapToTargets
 * takes the same goal at once. Targets are held as raw pointers, so AddTarget puts a watch on each
 * target's object that removes the entry when the object is destroyed. Watch and camera share a
 * Link whose pointer is cleared when the camera goes, so either may be destroyed first.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/render/CameraShaker.h"

namespace vorlix {

// ---------------------------------------------------------------- Camera

void Camera::SetScreenSize(int width, int height) {
  // The conversions divide by these sizes, so a zero or negative one is refused and the previous
  // size stays.
  if (width <= 0 || height <= 0) {
    log().Warn("camera screen size {} x {} ignored: both sides must be above 0", width, height);
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

Vector2 Camera::shakeOffset() const {
  if (!shakeable) return {};
  const CameraShaker* shaker = engine().Find<CameraShaker>();
  return shaker ? shaker->offset() : Vector2{};
}

Vector2 Camera::viewCenter() const {
  return transform().position().xy() + shakeOffset();
}

// Maps the visible area to 0..1 with y upwards, shake included. With the centre at the origin,
// half-width 8 and half-height 5, world (4, 2.5) gives (12 / 16, 7.5 / 10) = (0.75, 0.75).
Vector2 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector2 c = viewCenter();
  const float h = orthographicSize, w = halfWidth();
  return {(world.x - (c.x - w)) / (2 * w), (world.y - (c.y - h)) / (2 * h)};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 v = WorldToViewportPoint(world);
  // Screen y grows downwards, so it is flipped: viewport y 0.75 on a screen 1000 high is 250.
  return {v.x * static_cast<float>(screenWidth_), (1 - v.y) * static_cast<float>(screenHeight_)};
}

// Inverse of WorldToScreenPoint for the same view; the depth is lost there, so the point returned
// lies at z 0.
Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  const Vector2 c = viewCenter();
  const float h = orthographicSize, w = halfWidth();
  const float vx = screen.x / static_cast<float>(screenWidth_);
  const float vy = 1 - screen.y / static_cast<float>(screenHeight_);
  return {c.x - w + vx * 2 * w, c.y - h + vy * 2 * h, 0};
}

// A positive margin shrinks the accepted area and a negative one widens it: with half-width 8 and
// margin 1, points up to 7 from the centre pass.
bool Camera::InView(Vector3 world, float margin) const {
  const Vector2 c = viewCenter();
  return std::fabs(world.x - c.x) <= halfWidth() - margin &&
         std::fabs(world.y - c.y) <= orthographicSize - margin;
}

// ---------------------------------------------------------------- FollowCamera

/// Shared by a follow camera and the watches on its targets, so a watch never calls a camera that is gone.
struct FollowCamera::Link {
  FollowCamera* camera = nullptr;
};

namespace {

/// Sits on a followed object: when the object is destroyed, its camera stops following it.
class FollowWatch final : public Component {
 public:
  explicit FollowWatch(std::shared_ptr<FollowCamera::Link> cameraLink) : link(std::move(cameraLink)) {}
  ~FollowWatch() override;
  std::shared_ptr<FollowCamera::Link> link;
};

// Exponential easing with `damping` as its time constant in seconds: from 0 towards 10, a dt equal
// to the damping reaches about 6.3. Two half steps towards a fixed goal end where one full step
// does, so the motion does not depend on the frame rate.
float Approach(float current, float goal, float damping, float dt) {
  if (damping <= 0) return goal;
  return current + (goal - current) * (1 - std::exp(-dt / damping));
}

}  // namespace

FollowCamera::FollowCamera() : link_(std::make_shared<Link>()) {
  link_->camera = this;
  targets_.reserve(4);
}

FollowCamera::~FollowCamera() {
  // Watches may outlive the camera on their objects; a null pointer tells them there is nothing to
  // remove.
  link_->camera = nullptr;
}

void FollowCamera::Awake() {
  camera_ = gameObject().GetComponent<Camera>();
}

Camera* FollowCamera::camera() {
  // Looks again until a Camera is found, so one added after Awake is still picked up.
  if (!camera_) camera_ = gameObject().GetComponent<Camera>();
  return camera_;
}

void FollowCamera::AddTarget(Transform& target, float weightX, float weightY, float transitionSeconds,
                             Vector2 offset) {
  weightX = std::max(0.f, weightX);
  weightY = std::max(0.f, weightY);
  transitionSeconds = std::max(0.f, transitionSeconds);
  for (Target& t : targets_)
    if (t.transform == &target) {
      // A target already followed keeps its blend, so changing its weights does not restart its
      // fade-in.
      t.weightX = weightX, t.weightY = weightY, t.transitionSeconds = transitionSeconds, t.offset = offset;
      return;
    }
  GameObject& obj = target.gameObject();
  bool watched = false;
  // RemoveTarget leaves the watch in place, so a target added again may still carry one; comparing
  // links tells this camera's watch from another camera's.
  for (const auto& c : obj.components())
    if (auto* w = dynamic_cast<FollowWatch*>(c.get()); w && w->link == link_) watched = true;
  if (!watched) obj.AddComponent<FollowWatch>(link_);
  targets_.push_back(
      {&target, weightX, weightY, transitionSeconds, transitionSeconds > 0 ? 0.f : 1.f, offset});
}

bool FollowCamera::RemoveTarget(Transform& target) {
  auto it =
      std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.transform == &target; });
  if (it == targets_.end()) return false;
  // The target's weight vanishes at once, without a fade; only the damping smooths the camera's
  // reaction.
  targets_.erase(it);
  return true;
}

void FollowCamera::RemoveAllTargets() {
  targets_.clear();
}

bool FollowCamera::SetWeight(Transform& target, float weightX, float weightY) {
  for (Target& t : targets_)
    if (t.transform == &target) {
      t.weightX = std::max(0.f, weightX);
      t.weightY = std::max(0.f, weightY);
      return true;
    }
  return false;
}

bool FollowCamera::HasTarget(const Transform& target) const {
  return std::any_of(targets_.begin(), targets_.end(),
                     [&](const Target& t) { return t.transform == &target; });
}

FollowWatch::~FollowWatch() {
  if (link->camera) link->camera->RemoveTarget(gameObject().transform());
}

// Works out the weighted mean of the active targets, each axis on its own, and the half-height to
// show them. Returns false when neither axis has any weight. It reads camera_ directly, so callers
// run camera() first.
bool FollowCamera::Goal(Vector2& center, float& size) const {
  float sumX = 0, sumY = 0, accX = 0, accY = 0;
  for (const Target& t : targets_) {
    if (!t.transform->gameObject().activeInHierarchy()) continue;
    const Vector2 p = t.transform->position().xy() + t.offset;
    // The blend scales the weight, so a new target draws the centre over gradually: x 0 with
    // weight 1 and x 10 with weight 3 give 7.5, but 15 / 2.5 = 6 while the second is half blended
    // in.
    sumX += t.weightX * t.blend, accX += p.x * t.weightX * t.blend;
    sumY += t.weightY * t.blend, accY += p.y * t.weightY * t.blend;
  }
  if (sumX <= 0 && sumY <= 0) return false;
  const Vector2 here = transform().position().xy();
  // An axis without weight keeps the camera's present coordinate, which also avoids a division by
  // zero.
  center = {sumX > 0 ? accX / sumX : here.x, sumY > 0 ? accY / sumY : here.y};

  // The half-height that shows every counted target with the padding around it.
  float reachX = 0, reachY = 0;
  for (const Target& t : targets_) {
    if (!t.transform->gameObject().activeInHierarchy()) continue;
    const Vector2 p = t.transform->position().xy() + t.offset;
    if (t.weightX * t.blend > 0) reachX = std::max(reachX, std::fabs(p.x - center.x));
    if (t.weightY * t.blend > 0) reachY = std::max(reachY, std::fabs(p.y - center.y));
  }
  const Camera* cam = camera_;
  const float aspect = cam ? cam->aspect() : 16.f / 9.f;
  // Width is turned into height through the aspect: a padded reach of 16 across at 16:9 needs 9,
  // which wins over a padded 7 upwards.
  const float need = std::max(reachY + padding.y, (reachX + padding.x) / aspect);
  // When maxSize is below minSize, minSize wins, so the clamp range stays valid.
  size = Clamp(need, minSize, std::max(minSize, maxSize));
  for (const Target& t : targets_) {
    if (!t.transform->gameObject().activeInHierarchy() || t.weightX * t.blend <= 0) continue;
    const Vector2 d = t.transform->position().xy() + t.offset - center;
    // Zones can only enlarge the view, and each one starts from the size the previous ones left.
    for (const Rect& zone : keepClear) size = std::max(size, SizeClearOf(zone, d, size, aspect));
  }
  return true;
}

// Returns the half-height that brings a target at offset `d` from the centre out of `zone`, given
// in viewport units. With aspect 2, size 5 and d (-8, 0), the target shows at x 0.1; a zone
// covering x 0 to 0.2 there needs 8 / (4 * 0.3) = 6.67, or 6.8 with the 2% extra, which shows it
// at about 0.206.
float FollowCamera::SizeClearOf(const Rect& zone, Vector2 d, float size, float aspect) const {
  const Vector2 view{0.5f + d.x / (2 * size * aspect), 0.5f + d.y / (2 * size)};
  if (!zone.Contains(view)) return size;
  // Zooming out draws a target towards the middle: the least zoom that takes it past the box's
  // inner edge, across whichever edge comes first.
  float best = std::numeric_limits<float>::max();
  // An edge counts only if the zone touches that side of the view and ends before the middle;
  // otherwise zooming out could not carry the target past it.
  if (zone.x <= 0 && zone.xMax() < 0.5f && d.x < 0)
    best = std::min(best, -d.x / (2 * aspect * (0.5f - zone.xMax())));
  if (zone.xMax() >= 1 && zone.x > 0.5f && d.x > 0)
    best = std::min(best, d.x / (2 * aspect * (zone.x - 0.5f)));
  if (zone.y <= 0 && zone.yMax() < 0.5f && d.y < 0) best = std::min(best, -d.y / (2 * (0.5f - zone.yMax())));
  if (zone.yMax() >= 1 && zone.y > 0.5f && d.y > 0) best = std::min(best, d.y / (2 * (zone.y - 0.5f)));
  if (best == std::numeric_limits<float>::max()) return size;
  // The extra 2% puts the target beyond the edge rather than on it. The cap at maxSize comes
  // first, so a target may stay inside the zone.
  return std::min(best * 1.02f, std::max(size, maxSize));
}

void FollowCamera::LateUpdate() {
  // Unscaled time keeps the camera moving while the game's time is slowed or stopped.
  const float dt = realTime ? time().unscaledDeltaTime : time().deltaTime;
  camera();
  for (Target& t : targets_)
    if (t.blend < 1)
      t.blend = t.transitionSeconds > 0 ? std::min(1.f, t.blend + dt / t.transitionSeconds) : 1.f;
  Vector2 center;
  float size = 0;
  // With nothing to follow, the camera stays where it is and keeps its zoom.
  if (!Goal(center, size)) return;
  Transform& self = transform();
  Vector3 p = self.position();
  p.x = Approach(p.x, center.x, positionDamping, dt);
  p.y = Approach(p.y, center.y, positionDamping, dt);
  self.SetPosition(p);
  if (Camera* cam = camera(); cam && zoomToFit)
    cam->orthographicSize = Approach(cam->orthographicSize, size, zoomDamping, dt);
}

void FollowCamera::SnapToTargets() {
  // Completes the fade-ins first, so the goal uses full weights and the next LateUpdate does not
  // drift as blends finish.
  for (Target& t : targets_) t.blend = 1;
  camera();
  Vector2 center;
  float size = 0;
  if (!Goal(center, size)) return;
  Transform& self = transform();
  Vector3 p = self.position();
  self.SetPosition({center.x, center.y, p.z});
  if (Camera* cam = camera(); cam && zoomToFit) cam->orthographicSize = size;
}

}  // namespace vorlix
