#pragma once
// The fight camera's cinematics on top of the follow camera: the close-up on a fighter during an
// ultimate, the wide view, the return to normal, the darkening overlay, clamping to the stage and
// the camera shakes of every hit.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class Camera;
class FollowCamera;
class Animator;
class HeroController;

class CameraForcus : public Component {
 public:
  HeroController* forcusTarget = nullptr;
  float forcusRoomSize = 3.2f;  ///< half-height of the close-up
  float normalSize = 5;
  float speedRoonSize = 4;
  float speedRoomMove = 5;
  Transform* top = nullptr;
  Transform* down = nullptr;
  Transform* left = nullptr;
  Transform* right = nullptr;
  Transform* forcusTargetTrans = nullptr;
  Camera* gameCamera = nullptr;
  Vector3 targetPos{};
  Vector3 normalPosition{};
  Animator* black = nullptr;  ///< overlay with states "black" and "white"
  FollowCamera* followCamera = nullptr;
  bool isForcus = false, isRelease = false, isZoomOut = false;

  /// The camera controller of the running match, or nullptr.
  static CameraForcus* Instance(Engine& engine);

  void ForcusOnTarget(Transform* target);
  void ZoomOut();
  void ReleaseTarget();
  void Black();
  void White();
  /// Shakes by preset name ("ShakeSmall", "ShakeSmall1", "ShakeNormal").
  void Shake(std::string_view preset);
  /// Keeps the view inside the stage's markers.
  void Clamp();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void SaveNormal();
  void SetFollow(bool on);
};

}  // namespace vorlix
