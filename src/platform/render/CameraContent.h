#pragma once
// The authored camera settings (content/camera.json): the fight camera's look, how the follow
// camera frames the fighters, and the camera-shake presets.
#include <filesystem>
#include <vector>

#include "platform/core/ContentReader.h"
#include "platform/core/Math.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class Camera;
class FollowCamera;

struct CameraContent {
  float orthographicSize = 5;
  Color background{0.08f, 0.09f, 0.14f, 1};
  float minSize = 4;
  float maxSize = 8;
  Vector2 padding{1.5f, 1.f};
  float positionDamping = 0.15f;
  float zoomDamping = 0.3f;
  std::vector<Rect> keepClear;  ///< view corners the fighters are kept out of (see FollowCamera)
  std::vector<ShakePreset> shakes;

  /// Reads and checks `file`; throws ContentError naming the file and the path inside it.
  static CameraContent Load(const std::filesystem::path& file);
  /// Checks an already parsed document (the root object of camera.json).
  static CameraContent Read(const ContentNode& root);

  /// Gives `camera` the authored size and background.
  void ApplyTo(Camera& camera) const;
  /// Gives `follow` the authored framing.
  void ApplyTo(FollowCamera& follow) const;
};

}  // namespace vorlix
