#pragma once
// The painted depth of a stage: a sky gradient, a far and a near silhouette layer and the floor
// band. The world art (WorldArt) draws it behind everything, with a little parallax against the camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

enum class Silhouette { Mountains, Hills, Spires, Temple, City, Dunes, None };

class StageBackdrop : public Component {
 public:
  Color skyTop{0.2f, 0.4f, 0.8f, 1};
  Color skyBottom{0.7f, 0.85f, 1, 1};
  Silhouette far = Silhouette::Mountains;
  Color farColor{0.4f, 0.45f, 0.6f, 1};
  float farParallax = 0.2f;  ///< 0 fixed to the camera, 1 fixed to the world
  Silhouette near = Silhouette::Hills;
  Color nearColor{0.3f, 0.5f, 0.3f, 1};
  float nearParallax = 0.55f;
  float floorY = -3;  ///< world height of the floor's top edge
  Color floorTop{0.35f, 0.6f, 0.25f, 1};
  Color floorBottom{0.2f, 0.35f, 0.15f, 1};
  bool stars = false;  ///< a night sky
  int seed = 1;        ///< varies the silhouettes' outline
};

}  // namespace vorlix
