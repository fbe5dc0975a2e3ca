#pragma once
// The orthographic 2D camera and the follow camera that keeps the fight in view.
//
// Camera: looks down -z at the x/y plane from its object's position; `orthographicSize` is half the
// visible height in world units and the width follows the screen's aspect. Screen points are
// pixels with the origin at the top-left corner and y growing downwards (as window events come).
// The view centre is the object's position plus the current camera-shake offset, so shaking
// never disturbs whoever moves the camera (the follow camera, a close-up, a test).
//
// FollowCamera: on the same object as a Camera, it moves the camera every LateUpdate towards the
// weighted centre of its targets and zooms so that all of them fit with some padding, between a
// smallest and a largest half-height, with damping on both. Inactive targets are ignored; a
// target object that is destroyed leaves the list by itself.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class Transform;

class Camera : public Component {
 public:
  float orthographicSize = 5;  ///< half the visible height, world units
  Color backgroundColor{0.08f, 0.09f, 0.14f, 1};
  bool shakeable = true;  ///< whether camera shakes move this camera's view

  /// Sets the screen this camera draws to, in pixels (the window's drawable size); headless 1280 x 720.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  /// Screen width / height.
  float aspect() const { return static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_); }
  /// Half the visible width, world units.
  float halfWidth() const { return orthographicSize * aspect(); }

  /// The current camera-shake offset (zero when not shaking or not shakeable).
  Vector2 shakeOffset() const;
  /// The world point at the centre of the view: the object's position plus the shake offset.
  Vector2 viewCenter() const;

  /// The pixel where world point `world` appears (top-left origin, y down).
  Vector2 WorldToScreenPoint(Vector3 world) const;
  /// The world point (z = 0) seen at pixel `screen`.
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  /// The view position of `world`: (0, 0) bottom-left of the view, (1, 1) top-right.
  Vector2 WorldToViewportPoint(Vector3 world) const;
  /// Whether `world` lies inside the view shrunk by `margin` world units on every side.
  bool InView(Vector3 world, float margin = 0) const;

 private:
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
};

class FollowCamera : public Component {
 public:
  FollowCamera();
  ~FollowCamera() override;

  float minSize = 4;              ///< smallest half-height it zooms in to
  float maxSize = 8;              ///< largest half-height it zooms out to
  Vector2 padding{1.5f, 1.f};     ///< world units kept between a target and the view's edge
  float positionDamping = 0.15f;  ///< seconds to close about 63% of the distance (0: no lag)
  float zoomDamping = 0.3f;       ///< the same for the half-height
  bool zoomToFit = true;          ///< false: the size is left to others
  bool realTime = false;          ///< follow in real time instead of game time
  /// Boxes of the view (fractions of its width and height from the bottom-left, each touching an
  /// edge) that no target should sit in: it zooms out, up to maxSize, until each target is clear
  /// (the corners the touch controls cover).
  std::vector<Rect> keepClear;

  /// Follows `target` with horizontal and vertical influence `weightX`, `weightY` (0 ignores an
  /// axis), reaching its full weight over `transitionSeconds`, aiming at its position + `offset`.
  /// Adding a target again updates its settings.
  void AddTarget(Transform& target, float weightX = 1, float weightY = 1, float transitionSeconds = 0,
                 Vector2 offset = {});
  /// Stops following `target`; returns whether it was followed.
  bool RemoveTarget(Transform& target);
  /// Stops following everything.
  void RemoveAllTargets();
  /// Changes the influence of a followed target; returns whether it was followed.
  bool SetWeight(Transform& target, float weightX, float weightY);
  bool HasTarget(const Transform& target) const;
  int targetCount() const { return static_cast<int>(targets_.size()); }

  /// Puts the camera at its goal at once (scene start, after a cut).
  void SnapToTargets();

  void Awake() override;
  void LateUpdate() override;

  struct Link;

 private:
  struct Target {
    Transform* transform;
    float weightX, weightY;
    float transitionSeconds;
    float blend;  // 0..1 of the full weight reached
    Vector2 offset;
  };
  /// The centre and half-height that frame the active targets; false when none counts.
  bool Goal(Vector2& center, float& size) const;
  float SizeClearOf(const Rect& zone, Vector2 offset, float size, float aspect) const;
  Camera* camera();

  std::shared_ptr<Link> link_;
  Camera* camera_ = nullptr;
  std::vector<Target> targets_;
};

}  // namespace vorlix
