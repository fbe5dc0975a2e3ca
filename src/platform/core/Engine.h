#pragma once
// The engine context: one game's clock, scenes, routines, random source, log and services. Two
// contexts in one process share nothing. A test builds one and steps it frame by frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace vorlix {

struct EngineConfig {
  uint64_t seed = 1;
  std::filesystem::path dataDir;  ///< the player's data folder ("" when nothing is kept)
  bool headless = true;
  bool quietLog = false;
  /// A headless context with a quiet log, as tests and simulations use.
  static EngineConfig Headless(uint64_t seed = 1) {
    EngineConfig c;
    c.seed = seed;
    c.quietLog = true;
    return c;
  }
};

/// An engine-wide service driven by the frame loop (input, tweens, renderer).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void BeginFrame() {}  ///< before Update (input)
  virtual void LateFrame() {}   ///< after LateUpdate (tweens)
  virtual void EndFrame() {}    ///< last (render)
};

/// A scene load begun with LoadSceneAsync; `isDone` once the scene is active.
struct AsyncLoad {
  std::string scene;
  bool isDone = false;
  float progress = 0;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  using TemplateBuilder = std::function<GameObject&(Scene&)>;

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Time& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }
  Clock& clock() { return clock_; }
  Log& log() { return log_; }

  // ---- frame loop ----
  /// Runs one frame that lasted `realSeconds` of real time.
  void Step(float realSeconds = 0.02f);
  /// Runs `frames` frames of 0.02 s.
  void StepFrames(int frames);
  /// Runs frames of 0.02 s until `seconds` of real time have passed.
  void StepSeconds(float realSeconds);
  /// Runs frames until `pred()` or `maxFrames`; returns whether `pred()` held.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames);

  // ---- scenes ----
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) > 0; }
  /// Replaces the active scene with `name` at the end of this frame.
  void LoadScene(const std::string& name);
  /// Builds `name` now and makes it active (start-up and tests).
  void LoadSceneNow(const std::string& name);
  /// Loads `name` in the background; it becomes active at the end of the next frame.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  /// Loads the active scene again at the end of this frame.
  void ReloadScene();
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  /// Keeps `obj` (a root) alive across scene loads.
  void DontDestroyOnLoad(GameObject& obj);
  /// The first component of type T in the loaded scenes (survivors first), or nullptr.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (auto* t = persistent_->FindObjectOfType<T>(includeInactive)) return t;
    return active_ ? active_->FindObjectOfType<T>(includeInactive) : nullptr;
  }
  /// The first active object named `name` in the loaded scenes.
  GameObject* Find(std::string_view name) const;

  // ---- templates (resources) ----
  void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
  /// Builds the template `name` into `scene` (the active one by default), under `parent` if given.
  GameObject& Instantiate(const std::string& name, GameObject* parent = nullptr, Scene* scene = nullptr);
  /// Awake/OnEnable of objects built between Begin and End run at End, when the whole tree exists.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // ---- services ----
  template <typename T>
  void Provide(std::shared_ptr<T> service) {
    const std::size_t slot = ServiceSlot<T>();
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = service.get();
    services_[ServiceKey<T>()] = std::move(service);
  }
  template <typename T>
  T* Find() const {
    const std::size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
  }
  /// The service T; throws when nobody provided one.
  template <typename T>
  T& Get() const {
    if (T* t = Find<T>()) return *t;
    throw std::runtime_error(std::string("engine service missing: ") + typeid(T).name());
  }
  void AddFrameSystem(FrameSystem* s) { frameSystems_.push_back(s); }
  void RemoveFrameSystem(FrameSystem* s);

  // ---- used by objects ----
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  /// Puts `c` in or out of the list that gets Update, FixedUpdate and LateUpdate: call it whenever
  /// its enabled flag, its object's activity or its start changes.
  void RefreshLive(Component* c);
  /// How many components get Update this frame (started, enabled, on an active object).
  std::size_t liveCount() const { return liveCount_; }
  /// How many components wait for their Start (made, not yet started, not destroyed).
  std::size_t waitingCount() const;
  /// The frame phases whose handlers a live component may do nothing in.
  enum Phase : int { kUpdatePhase, kFixedUpdatePhase, kLateUpdatePhase, kPhaseCount };
  /// Called by a component's handler of `phase` that does nothing: the engine stops calling it.
  void IdlePhase(Component* c, Phase phase);
  /// How many live components are still called in `phase`.
  std::size_t phaseCount(Phase phase) const { return phases_[phase].size(); }
  void QueueAwake(Component* c) { pendingAwake_.push_back(c); }
  bool building() const { return buildDepth_ > 0; }

 private:
  // One address per service type: hashing a pointer is much cheaper than hashing a type's name.
  template <typename T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  // One small number per service type, the same in every engine: a frame asks for services many
  // times (input, sound, the social login), and an index costs less than a hash lookup.
  static std::size_t NextServiceSlot();
  template <typename T>
  static std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
  }
  void RunStarts();
  void EndOfFrame();
  template <typename Call>
  void ForEachLive(Phase phase, Call call);
  void SwapActive(const std::string& name);

  EngineConfig config_;
  Log log_;
  Time time_;
  Random random_;
  Clock clock_;
  Scheduler scheduler_;
  std::map<std::string, SceneBuilder> sceneBuilders_;
  std::map<std::string, TemplateBuilder> templates_;
  std::unordered_map<const void*, std::shared_ptr<void>> services_;
  std::vector<void*> serviceSlots_;  // by ServiceSlot: the services of services_
  std::vector<FrameSystem*> frameSystems_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
  // How many components are live (started, enabled, on an active object): a fight holds many more
  // on pooled objects that sleep.
  std::size_t liveCount_ = 0;
  // The live components of each phase whose handler does something, in creation order: a frame
  // visits only these.
  std::vector<Component*> phases_[kPhaseCount];
  uint64_t phaseVersion_[kPhaseCount] = {};  // bumped on every change, so a walk can find its place
  uint64_t nextOrder_ = 0;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;  // registered, not yet started
  bool startsDue_ = false;                // something may start: a new component, or one became active
  int buildDepth_ = 0;
};

}  // namespace vorlix
