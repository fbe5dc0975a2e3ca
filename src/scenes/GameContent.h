#pragma once
// Everything authored that the fight and its screens read: the roster, the pools, the animations,
// the skins, the camera settings and the story ladder. Read once at start and checked; a fault
// stops start-up with the file, the path inside it and what is wrong.
#include <filesystem>
#include <memory>

#include "art/Skin.h"
#include "data/HeroData.h"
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

  /// Reads every file from `dir` (content/); throws ContentError.
  static std::shared_ptr<GameContent> Load(const std::filesystem::path& dir);
  /// The content installed in `engine`.
  static const GameContent& Of(Engine& engine);
};

/// Makes `content` the engine's content and registers every template and scene of the game.
void InstallGameContent(Engine& engine, std::shared_ptr<GameContent> content);

}  // namespace vorlix
