#include "app/ListButtons.h"

#include <filesystem>
#include <map>
#include <memory>

#include "app/FightSetup.h"
#include "app/GalleryScenes.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UIButton.h"

namespace vorlix {

int ListButtons(const std::string& scene, std::ostream& out, std::ostream& err) {
  std::unique_ptr<Game> game;
  try {
    GameOptions o;
    o.headless = true;
    o.sound = false;
    o.quietLog = true;
    o.memoryStore = true;
    o.seed = 1;
    game = Game::Create(o);
  } catch (const std::exception& e) {
    err << "vorlix: " << e.what() << '\n';
    return 1;
  }
  Engine& e = game->engine();
  RegisterGalleryScenes(e);
  MarkFirstOpen(e);  // the menu and the fight as a returning player sees them
  if (scene == "GamePlay") PrepareFight(e, {});
  e.LoadSceneNow(scene);
  for (int i = 0; i < 3; ++i) game->Step(0.02f);
  // A name can be on several objects (a shown one wins): `click` presses the active one.
  std::map<std::string, bool> names;
  for (const auto& o : e.activeScene()->objects()) {
    if (o->destroyed() || (!o->GetComponent<UIButton>() && !o->GetComponent<UIToggle>())) continue;
    names[o->name] = names[o->name] || o->activeInHierarchy();
  }
  for (const auto& [name, shown] : names) out << name << (shown ? "" : "  (hidden)") << '\n';
  return 0;
}

}  // namespace vorlix
