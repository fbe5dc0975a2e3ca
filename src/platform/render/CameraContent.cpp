/*
 * Turns the parsed camera document into a checked CameraContent and copies its values onto live
 * cameras. Load parses a file and hands the root to Read, which walks the camera, follow and
 * shakes sections in turn, reporting a bad value through Fail on the node that holds it. The
 * ApplyTo overloads then push the settings out; neither touches the shakes, which a CameraShaker
 * takes through SetPresets.
 */
#include "platform/render/CameraContent.h"

#include "platform/render/Camera.h"

namespace vorlix {

namespace {

// The negated comparison also rejects NaN, which v <= 0 would let through.
float Positive(const ContentNode& node, std::string_view key) {
  const float v = node.Float(key);
  if (!(v > 0)) node.Fail(std::string(key) + ": must be above 0");
  return v;
}

// Zero passes here because a damping of 0 means no lag.
float NotNegative(const ContentNode& node, std::string_view key) {
  const float v = node.Float(key);
  if (!(v >= 0)) node.Fail(std::string(key) + ": must not be negative");
  return v;
}

// Indexing v[0] and v[1] relies on FloatArray having enforced the length of 2.
Vector2 Pair(const ContentNode& node, std::string_view key) {
  const std::vector<float> v = node.FloatArray(key, 2);
  if (v[0] < 0 || v[1] < 0) node.Fail(std::string(key) + ": both values must not be negative");
  return {v[0], v[1]};
}

ShakePreset ReadShake(const ContentNode& node) {
  node.AllowOnly({"name", "strength", "duration", "frequency"});
  ShakePreset p;
  p.name = node.String("name");
  if (p.name.empty()) node.Fail("name: must not be empty");
  p.strength = Pair(node, "strength");
  p.duration = Positive(node, "duration");
  p.frequency = Positive(node, "frequency");
  return p;
}

}  // namespace

CameraContent CameraContent::Load(const std::filesystem::path& file) {
  return Read(ContentNode::Load(file));
}

CameraContent CameraContent::Read(const ContentNode& root) {
  root.AllowOnly({"camera", "follow", "shakes"});
  CameraContent out;

  const ContentNode camera = root.Child("camera");
  camera.AllowOnly({"orthographicSize", "background"});
  out.orthographicSize = Positive(camera, "orthographicSize");
  const std::vector<float> bg = camera.FloatArray("background", 3);
  for (float c : bg)
    if (c < 0 || c > 1) camera.Fail("background: every channel must lie in [0, 1]");
  // The document gives three channels; alpha is fixed at 1.
  out.background = {bg[0], bg[1], bg[2], 1};

  const ContentNode follow = root.Child("follow");
  follow.AllowOnly({"minSize", "maxSize", "padding", "positionDamping", "zoomDamping", "keepClear"});
  out.minSize = Positive(follow, "minSize");
  out.maxSize = Positive(follow, "maxSize");
  // Equal sizes are allowed and pin the zoom to one half-height.
  if (out.maxSize < out.minSize) follow.Fail("maxSize: must not be below minSize");
  out.padding = Pair(follow, "padding");
  out.positionDamping = NotNegative(follow, "positionDamping");
  out.zoomDamping = NotNegative(follow, "zoomDamping");
  if (follow.Has("keepClear")) {
    const ContentNode zones = follow.Child("keepClear");
    for (std::size_t i = 0; i < zones.Size(); ++i) {
      const ContentNode z = zones.At(i);
      z.AllowOnly({"box"});
      const std::vector<float> b = z.FloatArray("box", 4);
      const Rect r{b[0], b[1], b[2], b[3]};
      if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.xMax() > 1 || r.yMax() > 1)
        z.Fail("box: x, y, width, height must lie within the view (0 to 1)");
      // A box at 0.75, 0 sized 0.25 x 0.5 touches the right and bottom edges and passes; one at
      // 0.25, 0.25 sized 0.5 x 0.5 ends at 0.75 on both axes, touches none and fails.
      if (!(r.x <= 0 || r.xMax() >= 1 || r.y <= 0 || r.yMax() >= 1))
        z.Fail("box: must touch an edge of the view");
      out.keepClear.push_back(r);
    }
  }

  const ContentNode shakes = root.Child("shakes");
  for (std::size_t i = 0; i < shakes.Size(); ++i) {
    const ContentNode node = shakes.At(i);
    ShakePreset p = ReadShake(node);
    // Preset names must be unique because shakes are requested by name. The check runs before the
    // move below, which gives up p's name.
    for (const ShakePreset& other : out.shakes)
      if (other.name == p.name) node.Fail("shake \"" + p.name + "\" is declared twice");
    out.shakes.push_back(std::move(p));
  }
  return out;
}

void CameraContent::ApplyTo(Camera& camera) const {
  camera.orthographicSize = orthographicSize;
  camera.backgroundColor = background;
}

// Replaces the whole keepClear list, so applying again doesn't pile up zones. Targets, zoomToFit
// and realTime stay as they were.
void CameraContent::ApplyTo(FollowCamera& follow) const {
  follow.minSize = minSize;
  follow.maxSize = maxSize;
  follow.padding = padding;
  follow.positionDamping = positionDamping;
  follow.zoomDamping = zoomDamping;
  follow.keepClear = keepClear;
}

}  // namespace vorlix
