/*
 * Loads animation content in two stages. AddFile and AddText only parse documents and queue them;
 * Link then builds poses, clips and controllers in that order, since each kind refers to names of
 * the one before. The lookups see only what Link has built, so it must run after the last
 * addition.
 */
#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <map>

#include "platform/anim/AnimationReaders.h"

namespace vorlix {

namespace {
// Holds each clip by pointer, so clip addresses stay valid while the vector grows.
struct ClipStore {
  std::vector<std::unique_ptr<AnimationClip>> clips;
};
}  // namespace

struct AnimationLibrary::Impl {
  std::vector<ContentNode> docs;
  std::shared_ptr<ClipStore> store = std::make_shared<ClipStore>();
  // Non-owning pointers into `store`, for lookup by name.
  std::map<std::string, const AnimationClip*, std::less<>> clips;
  // The file that defined each clip, kept for the message about a duplicate.
  std::map<std::string, std::string, std::less<>> clipFile;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
  std::map<std::string, std::string, std::less<>> controllerFile;
};

AnimationLibrary::AnimationLibrary() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
AnimationLibrary::~AnimationLibrary() = default;
AnimationLibrary::AnimationLibrary(AnimationLibrary&&) noexcept = default;
AnimationLibrary& AnimationLibrary::operator=(AnimationLibrary&&) noexcept = default;

AnimationLibrary AnimationLibrary::LoadDir(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    throw ContentError(dir.filename().string() + ": the animation folder " + dir.string() +
                       " does not exist");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the same file count as the first definition on
  // every run.
  std::sort(files.begin(), files.end());
  AnimationLibrary lib;
  for (const auto& f : files) lib.AddFile(f);
  lib.Link();
  return lib;
}

void AnimationLibrary::AddFile(const std::filesystem::path& file) {
  impl_->docs.push_back(ContentNode::Load(file));
}

void AnimationLibrary::AddText(std::string_view text, std::string fileName) {
  impl_->docs.push_back(ContentNode::Parse(text, std::move(fileName)));
}

void AnimationLibrary::Link() {
  Impl& m = *impl_;
  animcontent::PoseTable poses;
  // Poses of all documents are gathered before any clip is read, so a clip may use a pose from a
  // later file. The table is local: a later Link does not see these poses.
  for (const ContentNode& doc : m.docs) {
    doc.AllowOnly({"poses", "clips", "controllers"});
    if (!doc.Has("poses")) continue;
    const ContentNode list = doc.Child("poses");
    for (const std::string& name : list.Keys()) poses.Add(name, list.Child(name));
  }
  for (const ContentNode& doc : m.docs) {
    if (!doc.Has("clips")) continue;
    const ContentNode list = doc.Child("clips");
    for (const std::string& name : list.Keys()) {
      if (auto it = m.clipFile.find(name); it != m.clipFile.end())
        list.Fail("clip \"" + name + "\" is already defined in " + it->second);
      auto clip = animcontent::ReadClip(list.Child(name), name, poses);
      // The raw pointer is taken before the move below empties `clip`.
      m.clips[name] = clip.get();
      m.clipFile[name] = doc.fileName();
      m.store->clips.push_back(std::move(clip));
    }
  }
  // Returns null for an unknown name and leaves the response to the controller reader.
  const animcontent::ClipLookup lookup = [&m](std::string_view name) -> const AnimationClip* {
    auto it = m.clips.find(name);
    return it == m.clips.end() ? nullptr : it->second;
  };
  for (const ContentNode& doc : m.docs) {
    if (!doc.Has("controllers")) continue;
    const ContentNode list = doc.Child("controllers");
    for (const std::string& name : list.Keys()) {
      if (auto it = m.controllerFile.find(name); it != m.controllerFile.end())
        list.Fail("controller \"" + name + "\" is already defined in " + it->second);
      auto c = animcontent::ReadController(list.Child(name), name, lookup);
      // The controller shares ownership of the clips, so its clip pointers stay valid after the
      // library is gone.
      c->clipStore = m.store;
      m.controllers[name] = std::move(c);
      m.controllerFile[name] = doc.fileName();
    }
  }
  // Emptied so that a later Link does not meet the same names again and report them as duplicates.
  m.docs.clear();
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view name) const {
  auto it = impl_->controllers.find(name);
  if (it == impl_->controllers.end())
    throw ContentError("anims: no animator controller \"" + std::string(name) + "\"");
  return it->second;
}

const AnimationClip* AnimationLibrary::FindClip(std::string_view name) const {
  auto it = impl_->clips.find(name);
  return it == impl_->clips.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationLibrary::ControllerNames() const {
  // The names come out sorted, as the map keeps them.
  std::vector<std::string> out;
  for (const auto& [name, c] : impl_->controllers) out.push_back(name);
  return out;
}

std::vector<std::string> AnimationLibrary::ClipNames() const {
  std::vector<std::string> out;
  for (const auto& [name, c] : impl_->clips) out.push_back(name);
  return out;
}

}  // namespace vorlix
