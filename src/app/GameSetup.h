#pragma once
// Puts a whole game together: the engine context with the player's store, sound, network, outside
// services, the authored content and every scene; and steps it one frame at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/ServiceSetup.h"

namespace vorlix {

class Engine;
class HttpClient;
class Reachability;
class AudioBackend;
class HeadlessAudioBackend;
class DeferredAudioBackend;
class SoundBank;
class SoundManager;
class LocalBackend;

struct GameOptions {
  std::string dataDir;  ///< the player's data folder ("" = the per-user folder)
  /// No window (the caller decides), no audio device, and the headless twins of the outside
  /// services (no network, no SDK files in the data folder) unless `services.desktopServices`.
  bool headless = false;
  bool sound = true;  ///< false: no sound at all (simulations)
  /// The audio device opens at OpenAudio(), not while the game is built (a window shows its first
  /// frame meanwhile); what is played before waits for it.
  bool audioLater = false;
  uint64_t seed = 0;  ///< 0 draws one from the system
  bool quietLog = false;
  bool memoryStore = false;   ///< keep the player's store in memory only (throwaway simulations)
  bool recordReplays = true;  ///< save every fight in the data folder's replays/
  ServiceOptions services;
  /// Runs on the calling thread while the whole game is built on a helper thread (a window opens
  /// meanwhile); it must not touch the game. Empty: the game is built on the calling thread.
  std::function<void()> alongside;
};

class Game {
 public:
  /// Builds the game; throws ContentError (bad content), ConfigError (bad configuration) or
  /// std::runtime_error (an unusable data folder), built on a helper thread or not. Content and
  /// configuration are read before the store is opened.
  static std::unique_ptr<Game> Create(const GameOptions& options);
  ~Game();

  Engine& engine() { return *engine_; }
  /// The recording sound backend of a headless game with sound, else nullptr.
  HeadlessAudioBackend* recordedSound() const { return recordedSound_; }
  /// Opens the audio device of a game built with `audioLater` and plays on it what waits; nothing
  /// otherwise or once done.
  void OpenAudio();
  /// One frame of `realSeconds`: network completions, then the engine's frame.
  void Step(float realSeconds = 0.02f);

 private:
  Game() = default;
  /// Create's work, on the calling thread.
  static std::unique_ptr<Game> Build(const GameOptions& options);
  // Declared in the order they must outlive each other: the engine's services use the rest.
  std::shared_ptr<LocalBackend> localBackend_;  ///< the in-process server, when no backend_url is set
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Reachability> reachability_;
  std::unique_ptr<SoundBank> bank_;
  std::unique_ptr<AudioBackend> audio_;
  HeadlessAudioBackend* recordedSound_ = nullptr;
  DeferredAudioBackend* deferredAudio_ = nullptr;  ///< the stand-in of a device opened later
  std::unique_ptr<Engine> engine_;
};

}  // namespace vorlix
