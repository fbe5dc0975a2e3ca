#pragma once
// What part of the world the screen shows: the camera fills it each frame.
#include "platform/core/Math.h"

namespace vorlix {

struct ViewTransform {
  Vector2 center{0, 0};  ///< world point at the middle of the screen
  float halfHeight = 5;  ///< world units from the middle to the top edge
};

}  // namespace vorlix
