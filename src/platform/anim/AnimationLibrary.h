#pragma once
// The animation content of content/anims/: poses, clips and animator controllers, read from every
// file of the folder and linked together (a controller may use clips of any file, a clip poses of
// any file). Bad content throws ContentError naming the file, the path inside it and the fault.
//
// A file holds any of three objects:
//   "poses":       name -> {"base": other pose, <bone>: rotation | {"rotation","length","offset"}}
//   "clips":       name -> {"length", "interpolation", "frames" | "bones" | "objects", "events"}
//   "controllers": name -> {"parameters", "layers": [{"name","weight","default","states","transitions"}]}
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/ContentReader.h"

namespace vorlix {

class AnimationLibrary {
 public:
  AnimationLibrary();
  ~AnimationLibrary();
  AnimationLibrary(AnimationLibrary&&) noexcept;
  AnimationLibrary& operator=(AnimationLibrary&&) noexcept;

  /// Reads every *.json file of `dir` (in name order) and links them.
  static AnimationLibrary LoadDir(const std::filesystem::path& dir);
  /// Adds the file `file`; call Link() after the last one.
  void AddFile(const std::filesystem::path& file);
  /// Adds a file given as text, named `fileName` in messages; call Link() after the last one.
  void AddText(std::string_view text, std::string fileName);
  /// Builds every pose, clip and controller of the added files and resolves their references.
  void Link();

  /// The controller `name`; throws ContentError when there is none.
  std::shared_ptr<const AnimatorController> Controller(std::string_view name) const;
  /// The clip `name`, or nullptr.
  const AnimationClip* FindClip(std::string_view name) const;
  std::vector<std::string> ControllerNames() const;
  std::vector<std::string> ClipNames() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorlix
