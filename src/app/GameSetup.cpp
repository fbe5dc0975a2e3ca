#include "app/GameSetup.h"

#include <random>

#include "data/Manager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/render/CameraShaker.h"
#include "platform/store/SqliteStore.h"
#include "platform/tween/Tweens.h"
#include "scenes/AdCardOverlay.h"
#include "scenes/GameContent.h"
#include "scenes/MatchServiceHooks.h"
#include "scenes/ToastOverlay.h"
#include "services/AdManager.h"
#include "services/GameConfig.h"
#include "services/NotificationControl.h"
#include "services/TrackerController.h"

namespace vorlix {

std::unique_ptr<Game> Game::Create(const GameOptions& options) {
  std::unique_ptr<Game> g(new Game());
  EngineConfig ec;
  ec.seed = options.seed ? options.seed : std::random_device{}();
  ec.dataDir = ResolveDataDir(options.dataDir);
  ec.headless = options.headless;
  ec.quietLog = options.quietLog;
  g->engine_ = std::make_unique<Engine>(ec);
  Engine& e = *g->engine_;

  std::shared_ptr<SettingsStore> store = options.memoryStore
                                             ? std::shared_ptr<SettingsStore>(MakeMemoryStore())
                                             : OpenSqliteStore(StoreFile(ec.dataDir), e.log());
  e.Provide<SettingsStore>(store);

  const auto content = GameContent::Shared(ContentDir());
  const GameConfig config = GameConfig::Load(ec.dataDir, options.services.configFile);
  g->http_ = MakeCurlHttpClient(e.log());
  ReachabilityOptions reach;
  reach.probeUrl = config.probeUrl;
  g->reachability_ = MakeDesktopReachability(*g->http_, e.log(), reach);
  e.Provide<Reachability>(std::shared_ptr<Reachability>(g->reachability_.get(), [](Reachability*) {}));
  DesktopServices desktop = ProvideDesktopServices(e, config, *g->http_, ContentDir());
  InstallAdCardOverlay(e, *desktop.ads);
  InstallToastOverlay(e);
  ApplyServiceOptions(e, options.services);

  if (options.sound) {
    g->bank_ = std::make_unique<SoundBank>(SoundBank::LoadContent());
    if (options.headless) {
      auto rec = MakeHeadlessAudioBackend();
      g->recordedSound_ = rec.get();
      g->audio_ = std::move(rec);
    } else {
      g->audio_ = MakeSdlMixerBackend(e.log(), *g->bank_);
    }
    e.Provide<SoundManager>(std::make_shared<SoundManager>(*g->audio_, *g->bank_, *store, e.log()));
  }

  CameraShaker::Of(e).SetPresets(content->camera.shakes);
  Tweens::Of(e);
  InstallGameContent(e, content);
  InstallMatchServiceHooks(e);

  // The long-lived single instances, kept across every scene load.
  GameObject& services = e.persistentScene().Create("Services");
  services.AddComponent<TrackerController>();
  Manager::Instance(e);
  AdManager::GetInstance(e);
  NotificationControl::GetInstance(e);
  return g;
}

Game::~Game() { engine_.reset(); }

void Game::Step(float realSeconds) {
  http_->Poll();
  reachability_->Poll();
  engine_->Step(realSeconds);
}

}  // namespace vorlix
