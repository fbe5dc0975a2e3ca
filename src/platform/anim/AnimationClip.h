#pragma once
// A keyframed clip: curves over bone channels of a stick skeleton or over properties of objects
// below the animated object, plus named events at clip times. Clips are read from content and
// never change afterwards; many animators share one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

/// What a curve drives. Bone channels act on the StickSkeleton of the animated object; the others
/// on the object found by the curve's path (localPosition x/y, localRotation z, localScale x/y,
/// the colour or only the alpha of its Tintable, its active flag).
enum class ChannelKind : std::uint8_t {
  BoneRotation,
  BoneLength,
  BoneOffset,
  Position,
  Rotation,
  Scale,
  Color,
  Alpha,
  Active
};

/// Number of floats one value of `kind` holds (1, 2 or 4).
int ChannelWidth(ChannelKind kind);
/// Whether `kind` acts on a skeleton bone.
inline bool IsBoneChannel(ChannelKind kind) {
  return kind <= ChannelKind::BoneOffset;
}

/// The property a curve drives: a bone channel (bone index) or an object channel (child path, "" for
/// the animated object itself).
struct ChannelTarget {
  ChannelKind kind = ChannelKind::Position;
  int bone = -1;
  std::string path;
  bool operator==(const ChannelTarget&) const = default;
};

using ChannelValue = std::array<float, 4>;

struct Keyframe {
  float time = 0;  ///< seconds from the clip's start
  ChannelValue value{};
  bool stepped = false;  ///< holds this value until the next key instead of blending toward it
};

struct AnimationCurve {
  ChannelTarget target;
  std::vector<Keyframe> keys;  ///< strictly increasing times, at least one

  /// Writes the value at `time` (seconds) into `out` (ChannelWidth floats); before the first key
  /// and after the last the nearest key holds.
  void Evaluate(float time, float* out) const;
};

struct AnimationEvent {
  float time = 0;  ///< seconds from the clip's start, within [0, length]
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 1;  ///< seconds, > 0
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  ///< sorted by time
};

}  // namespace vorlix
