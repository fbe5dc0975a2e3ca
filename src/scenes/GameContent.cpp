/*
 * Reads and checks the authored content, keeps one copy per directory for the process, and
 * installs it in an engine. Shared calls Load on first use; InstallGameContent then provides the
 * parts as services and registers templates and scenes, whose builders find the content again
 * through Of. Installation therefore has to come before a scene is built.
 */
#include "scenes/GameContent.h"

#include <map>
#include <mutex>

#include "data/RosterLoader.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GamePlayScene.h"
#include "scenes/PetTemplates.h"
#include "scenes/PoolItems.h"
#include "scenes/ShellScenes.h"
#include "scenes/StageTemplates.h"
#include "scenes/TrainingScene.h"

namespace vorlix {

std::shared_ptr<GameContent> GameContent::Load(const std::filesystem::path& dir) {
  auto c = std::make_shared<GameContent>();
  c->roster = LoadRoster(dir / "roster.json");
  c->pools = PoolContent::Load(dir / "pools.json");
  c->anims = AnimationLibrary::LoadDir(dir / "anims");
  std::vector<std::string> skinNames;
  // MAX itself is included, so there are MAX + 1 names and a name's index equals its enum value.
  for (int i = 0; i <= MAX; ++i)
    skinNames.emplace_back(HeroData::GetSkinName(static_cast<CHARACTER_TYPE>(i)));
  c->skins = SkinLibrary::Load(dir / "skins.json", skinNames);
  c->camera = CameraContent::Load(dir / "camera.json");
  c->story = StoryLadder::Load(dir / "story.json");
  c->economy = Economy::Shared(dir / "economy.json");
  c->strings = Strings::LoadDir(dir / "strings");
  c->stages = StageList::Load(dir / "stages.json");
  // Checked after the strings are loaded, since stage names are looked up there. The index in the
  // message counts from 0: a fault in the second stage reads /stages/1.
  for (std::size_t i = 0; i < c->stages.stages.size(); ++i) {
    const StageEntry& stage = c->stages.stages[i];
    if (stage.id > kStageLooks)
      throw ContentError("stages.json: /stages/" + std::to_string(i) + "/id: the game draws " +
                         std::to_string(kStageLooks) + " stages, not " + std::to_string(stage.id));
    if (!c->strings.Has(stage.name))
      throw ContentError("stages.json: /stages/" + std::to_string(i) + "/name: \"" + stage.name +
                         "\" is not in the string table");
  }
  return c;
}

std::shared_ptr<const GameContent> GameContent::Shared(const std::filesystem::path& dir) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::shared_ptr<const GameContent>> cache;
  // Different spellings of one directory, such as "content" and "./content", become the same key
  // and share one copy.
  const std::filesystem::path key = std::filesystem::weakly_canonical(dir);
  // Held during the load too, so a second thread waits for the first one's copy instead of reading
  // the files again.
  std::lock_guard lock(mutex);
  auto& slot = cache[key];
  // If Load throws, the slot stays empty and the next call tries again.
  if (!slot) slot = Load(dir);
  return slot;
}

const GameContent& GameContent::Of(Engine& engine) {
  return engine.Get<GameContent>();
}

void InstallGameContent(Engine& engine, std::shared_ptr<const GameContent> content) {
  // The engine keeps services as given; every reader of these takes them const, so the shared
  // copy is never written.
  auto shared = std::const_pointer_cast<GameContent>(content);
  // These pointers address a member but share ownership of the whole GameContent, so it stays
  // alive while the engine holds just one of them. The skins are provided twice, under both types
  // they are looked up by.
  engine.Provide<SkinLibrary>(std::shared_ptr<SkinLibrary>(shared, &shared->skins));
  engine.Provide<FigureLooksLibrary>(std::shared_ptr<FigureLooksLibrary>(shared, &shared->skins));
  engine.Provide<GameContent>(shared);
  engine.Provide<HeroDataStore>(std::shared_ptr<HeroDataStore>(shared, &shared->roster));
  engine.Provide<Strings>(std::shared_ptr<Strings>(shared, &shared->strings));
  engine.Provide<StageList>(std::shared_ptr<StageList>(shared, &shared->stages));
  Economy::Install(engine, content->economy);
  RegisterPoolItemTemplates(engine, content->pools);
  RegisterFighterTemplates(engine, content->anims);
  RegisterStageTemplates(engine);
  engine.RegisterScene("GamePlay", BuildGamePlay);
  RegisterTrainingScene(engine);
  RegisterShellScenes(engine);
}

}  // namespace vorlix
