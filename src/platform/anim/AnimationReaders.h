#pragma once
// Readers behind AnimationLibrary: poses, clips and controllers from checked content nodes.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/StickBones.h"
#include "platform/core/ContentReader.h"

namespace vorlix::animcontent {

/// A whole pose: every bone's rotation (set-up values where the pose says nothing) and the
/// length scales and offsets it names.
struct PoseData {
  std::array<float, kBoneCount> rotation{};
  std::array<float, kBoneCount> length{};
  std::array<std::array<float, 2>, kBoneCount> offset{};
  std::array<bool, kBoneCount> hasLength{};
  std::array<bool, kBoneCount> hasOffset{};
  /// The set-up pose.
  static PoseData Setup();
};

/// Applies the bone entries of `node` (keys outside `extraKeys` must be bone names) onto `pose`.
void ReadBoneValues(const ContentNode& node, std::initializer_list<std::string_view> extraKeys,
                    PoseData& pose);

/// The named poses of every file, resolved on first use (a pose may build on a "base" pose).
class PoseTable {
 public:
  /// Records pose `name` read from `node`; fails on a second pose of that name.
  void Add(const std::string& name, const ContentNode& node);
  /// The pose `name`; `usedAt` names the reference in the message when it does not exist.
  const PoseData& Resolve(const std::string& name, const ContentNode& usedAt);

 private:
  struct Entry {
    ContentNode node;
    std::optional<PoseData> data;
    bool resolving = false;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

/// Reads the clip `name` from `node`.
std::unique_ptr<AnimationClip> ReadClip(const ContentNode& node, const std::string& name, PoseTable& poses);

using ClipLookup = std::function<const AnimationClip*(std::string_view)>;

/// Reads the controller `name` from `node`, taking clips from `clips`.
std::shared_ptr<AnimatorController> ReadController(const ContentNode& node, const std::string& name,
                                                   const ClipLookup& clips);

}  // namespace vorlix::animcontent
