#include "app/GameSetup.h"

#include <exception>
#include <random>
#include <thread>

#include "data/Manager.h"
#include "data/ProgressTransfer.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessReachability.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/render/CameraShaker.h"
#include "platform/sdk/DeviceToast.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/store/SqliteStore.h"
#include "platform/tween/Tweens.h"
#include "scenes/AdCardOverlay.h"
#include "scenes/GameContent.h"
#include "scenes/MatchServiceHooks.h"
#include "scenes/SignInOverlay.h"
#include "scenes/ToastOverlay.h"
#include "services/AdManager.h"
#include "services/FacebookManager.h"
#include "services/GameConfig.h"
#include "services/LocalBackend.h"
#include "services/NotificationControl.h"
#include "services/OnlineSetup.h"
#include "services/TrackerController.h"
#include "sim/ReplayRecorder.h"

namespace vorlix {

std::unique_ptr<Game> Game::Create(const GameOptions& options) {
  if (!options.alongside) return Build(options);
  // Reading the content, opening the store and starting the outside services and the local server
  // take as long as a window's first steps (the video system, the window, its renderer); they need
  // nothing of the window and the window nothing of them, so the game is built on a helper thread
  // meanwhile. The two meet once, here.
  std::unique_ptr<Game> game;
  std::exception_ptr failure;
  std::thread helper([&] {
    try {
      game = Build(options);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  try {
    options.alongside();
  } catch (...) {
    helper.join();
    throw;
  }
  helper.join();
  if (failure) std::rethrow_exception(failure);
  return game;
}

std::unique_ptr<Game> Game::Build(const GameOptions& options) {
  std::unique_ptr<Game> g(new Game());
  EngineConfig ec;
  ec.seed = options.seed ? options.seed : std::random_device{}();
  ec.dataDir = ResolveDataDir(options.dataDir);
  ec.headless = options.headless;
  ec.quietLog = options.quietLog;
  // Everything that can refuse to start is read before the store is opened, so a bad content file
  // or configuration leaves the data folder as it was.
  const auto content = GameContent::Shared(ContentDir());
  const GameConfig config = GameConfig::Load(ec.dataDir, options.services.configFile);
  g->engine_ = std::make_unique<Engine>(ec);
  Engine& e = *g->engine_;

  if (!options.memoryStore) ApplyPendingImport(ec.dataDir, e.log());  // before anything holds the store
  std::shared_ptr<SettingsStore> store = options.memoryStore
                                             ? std::shared_ptr<SettingsStore>(MakeMemoryStore())
                                             : OpenSqliteStore(StoreFile(ec.dataDir), e.log());
  e.Provide<SettingsStore>(store);

  Game* const game = g.get();
  const auto startServices = [game, &e, &options, &config, &ec, store] {
    if (options.headless && !options.services.desktopServices) {
      // No connection and no file beside the store: the network is away and the SDKs only record.
      game->http_ = MakeHeadlessHttpClient();
      game->reachability_ = std::make_unique<HeadlessReachability>(Reachability::Status::NotReachable);
      e.Provide<Reachability>(std::shared_ptr<Reachability>(game->reachability_.get(), [](Reachability*) {}));
      ProvideGameTwins(e, config, ContentDir());
      auto social = std::make_shared<ScriptedSocialLogin>();
      social->loginSucceeds = false;  // nobody is there to sign in
      ProvideHeadlessOnlineServices(e, *game->http_, "", std::move(social));
    } else {
      ResolvedBackend backend = ResolveBackend(config, ec.dataDir, e.log());
      Log* log = &e.log();
      game->http_ = RouteRequests([log] { return MakeCurlHttpClient(*log); }, backend);
      game->localBackend_ = backend.local;
      ReachabilityOptions reach;
      reach.probeUrl = ProbeUrlFor(config, backend.baseUrl);
      game->reachability_ = MakeDesktopReachability(*game->http_, e.log(), reach);
      e.Provide<Reachability>(std::shared_ptr<Reachability>(game->reachability_.get(), [](Reachability*) {}));
      DesktopServices desktop = ProvideDesktopServices(e, config, *game->http_, ContentDir());
      OnlineServices online = ProvideOnlineServices(e, *game->http_, std::move(backend));
      InstallAdCardOverlay(e, *desktop.ads);
      InstallSignInOverlay(e, *online.login);
    }
    InstallToastOverlay(e);
    // A save that fails is told to the player once per run of failures; every later write tries again.
    store->SetWriteFailureHandler([&e](std::string_view reason) {
      if (auto* toast = e.Find<DeviceToast>()) toast->Show(Tr(e, "toast.save_failed") + std::string(reason));
    });
    ApplyServiceOptions(e, options.services);
  };
  startServices();

  if (options.sound) {
    g->bank_ = std::make_unique<SoundBank>(SoundBank::LoadContent());
    if (options.headless) {
      auto rec = MakeHeadlessAudioBackend();
      g->recordedSound_ = rec.get();
      g->audio_ = std::move(rec);
    } else if (options.audioLater) {
      auto deferred = std::make_unique<DeferredAudioBackend>();
      g->deferredAudio_ = deferred.get();
      g->audio_ = std::move(deferred);
    } else {
      g->audio_ = MakeSdlMixerBackend(e.log(), *g->bank_);
    }
    e.Provide<SoundManager>(std::make_shared<SoundManager>(*g->audio_, *g->bank_, *store, e.log()));
  }

  CameraShaker::Of(e).SetPresets(content->camera.shakes);
  Tweens::Of(e);
  InstallGameContent(e, content);
  InstallMatchServiceHooks(e);
  if (options.recordReplays) InstallReplayRecorder(e, ec.dataDir);

  // The long-lived single instances, kept across every scene load.
  GameObject& services = e.persistentScene().Create("Services");
  services.AddComponent<TrackerController>();
  Manager::Instance(e);
  AdManager::GetInstance(e);
  NotificationControl::GetInstance(e);
  FacebookManager::Instance(e);
  return g;
}

Game::~Game() {
  engine_.reset();
}

void Game::OpenAudio() {
  if (deferredAudio_ && !deferredAudio_->attached())
    deferredAudio_->Attach(MakeSdlMixerBackend(engine_->log(), *bank_));
}

void Game::Step(float realSeconds) {
  // Finished requests are delivered before the engine's frame, so game code sees their results in
  // the same frame.
  http_->Poll();
  reachability_->Poll();
  engine_->Step(realSeconds);
}

}  // namespace vorlix
