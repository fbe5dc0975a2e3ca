#pragma once
// Camera shakes by preset name ("ShakeSmall", "ShakeSmall1", "ShakeNormal"): a decaying wobble
// added to the view of every shakeable camera, in real time so it plays through hit-stops and
// slow motion. A switch turns shakes off for the player who wants a steady screen; every request
// is recorded (the last ones) so tests can see which shakes the game asked for.
//
// The wobble is a fixed pattern, not a draw from the game's random source, so switching shakes
// off never changes the outcome of a match.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace vorlix {

struct ShakePreset {
  std::string name;
  Vector2 strength{0.1f, 0.1f};  ///< peak offset per axis, world units
  float duration = 0.2f;         ///< real seconds until it has died out
  float frequency = 25;          ///< oscillations per second
};

/// One shake request: the preset's index in presets() (-1 when the name was unknown), the real
/// time it came at, and whether it moved the view (false when shakes were off or the name unknown).
struct ShakeRecord {
  int preset = -1;
  double realTime = 0;
  bool applied = false;
};

class CameraShaker final : public FrameSystem {
 public:
  /// A shaker driven by `engine`'s frame loop (it adds itself as a frame system).
  explicit CameraShaker(Engine& engine);
  ~CameraShaker() override;
  CameraShaker(const CameraShaker&) = delete;
  CameraShaker& operator=(const CameraShaker&) = delete;

  /// The shaker of `engine`, made and provided on first use.
  static CameraShaker& Of(Engine& engine);

  /// Replaces the presets (from content/camera.json).
  void SetPresets(std::vector<ShakePreset> presets);
  const std::vector<ShakePreset>& presets() const { return presets_; }
  /// The index of preset `name`, or -1.
  int FindPreset(std::string_view name) const;

  /// Starts a shake with preset `name`; returns whether it started (shakes on, name known).
  /// An unknown name is logged once per name.
  bool Shake(std::string_view name);
  /// Starts a shake with explicit values (not recorded under a preset).
  bool ShakeWith(Vector2 strength, float duration, float frequency);
  /// Ends every shake now.
  void StopAll();

  /// Turns shakes on or off; off also ends the shakes running.
  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }

  /// The view offset of this frame, world units (exactly zero when nothing shakes).
  Vector2 offset() const { return offset_; }
  bool shaking() const { return activeCount_ > 0; }

  /// The latest requests, oldest first (older ones are dropped past a few dozen).
  const std::vector<ShakeRecord>& records() const { return records_; }
  /// Requests of preset `name` among records(), counting only those that shook when `appliedOnly`.
  int CountRecords(std::string_view name, bool appliedOnly = false) const;
  void ClearRecords() { records_.clear(); }

  /// Advances the shakes by the frame's real time and computes offset().
  void LateFrame() override;

 private:
  struct Active {
    Vector2 strength;
    float duration = 0;
    float frequency = 0;
    float age = 0;
    float phase = 0;
  };
  static constexpr std::size_t kMaxActive = 8;
  static constexpr std::size_t kMaxRecords = 96;

  void Record(int preset, bool applied);
  bool Begin(Vector2 strength, float duration, float frequency);

  Engine& engine_;
  std::vector<ShakePreset> presets_;
  std::array<Active, kMaxActive> active_{};
  std::size_t activeCount_ = 0;
  std::vector<ShakeRecord> records_;
  std::vector<std::string> reportedUnknown_;
  Vector2 offset_{};
  unsigned started_ = 0;
  bool enabled_ = true;
};

}  // namespace vorlix
