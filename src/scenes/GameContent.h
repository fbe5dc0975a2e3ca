#pragma once
// Everything authored that the fight and its screens read: the roster, the pools, the animations,
// the skins, the camera settings, the story ladder and the economy's tables. Read once per process
// and checked; a fault stops start-up with the file, the path inside it and what is wrong. Every
// game context of the process shares the same read-only copy.
#include <filesystem>
#include <memory>

#include "art/Skin.h"
#include "data/Economy.h"
#include "data/HeroData.h"
#include "data/Stages.h"
#include "data/Strings.h"
#include "modes/StoryLadder.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/pool/PoolContent.h"
#include "platform/render/CameraContent.h"

namespace vorlix {

class Engine;

struct GameContent {
  HeroDataStore roster;
  PoolContent pools;
  AnimationLibrary anims;
  SkinLibrary skins;
  CameraContent camera;
  StoryLadder story;
  StageList stages;
  Strings strings;  ///< every text the player reads, in both languages
  std::shared_ptr<const Economy> economy;

  /// Reads every file from `dir` (content/); throws ContentError.
  static std::shared_ptr<GameContent> Load(const std::filesystem::path& dir);
  /// The content of `dir`, read on the first call of the process and shared read-only from then
  /// on (thread-safe); throws ContentError.
  static std::shared_ptr<const GameContent> Shared(const std::filesystem::path& dir);
  /// The content installed in `engine`.
  static const GameContent& Of(Engine& engine);
};

/// Makes `content` the engine's content and registers every template and scene of the game.
void InstallGameContent(Engine& engine, std::shared_ptr<const GameContent> content);

}  // namespace vorlix
