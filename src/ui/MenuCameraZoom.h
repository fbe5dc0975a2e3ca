#pragma once
// Lets the menu's camera clips zoom: the camera object's scale (x) divides the view's half-height,
// so a clip that scales the camera to 1.25 shows a quarter more of the world.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace vorlix {

class MenuCameraZoom : public Component {
 public:
  float baseSize = 5;  ///< the half-height at scale 1, world units

  void LateUpdate() override {
    const float zoom = transform().localScale.x;
    if (Camera* camera = gameObject().GetComponent<Camera>(); camera && zoom > 0.01f)
      camera->orthographicSize = baseSize * zoom;
  }
};

}  // namespace vorlix
