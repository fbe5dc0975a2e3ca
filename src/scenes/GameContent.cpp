#include "scenes/GameContent.h"

#include "data/RosterLoader.h"
#include "platform/core/Engine.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GamePlayScene.h"
#include "scenes/PetTemplates.h"
#include "scenes/PoolItems.h"
#include "scenes/ShellScenes.h"
#include "scenes/StageTemplates.h"

namespace vorlix {

std::shared_ptr<GameContent> GameContent::Load(const std::filesystem::path& dir) {
  auto c = std::make_shared<GameContent>();
  c->roster = LoadRoster(dir / "roster.json");
  c->pools = PoolContent::Load(dir / "pools.json");
  c->anims = AnimationLibrary::LoadDir(dir / "anims");
  std::vector<std::string> skinNames;
  for (int i = 0; i <= MAX; ++i) skinNames.emplace_back(HeroData::GetSkinName(static_cast<CHARACTER_TYPE>(i)));
  c->skins = SkinLibrary::Load(dir / "skins.json", skinNames);
  c->camera = CameraContent::Load(dir / "camera.json");
  c->story = StoryLadder::Load(dir / "story.json");
  return c;
}

const GameContent& GameContent::Of(Engine& engine) { return engine.Get<GameContent>(); }

void InstallGameContent(Engine& engine, std::shared_ptr<GameContent> content) {
  engine.Provide<SkinLibrary>(std::shared_ptr<SkinLibrary>(content, &content->skins));
  engine.Provide<FigureLooksLibrary>(std::shared_ptr<FigureLooksLibrary>(content, &content->skins));
  engine.Provide<GameContent>(content);
  RegisterPoolItemTemplates(engine, content->pools);
  RegisterFighterTemplates(engine, content->anims);
  RegisterStageTemplates(engine);
  engine.RegisterScene("GamePlay", BuildGamePlay);
  RegisterShellScenes(engine);
}

}  // namespace vorlix
