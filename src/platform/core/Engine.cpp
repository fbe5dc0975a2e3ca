/*
 * Runs one game's frame loop and owns its scenes, from building them to tearing them down. A new
 * component waits in pendingStart_; once started it sits in sorted per-phase lists that Step walks
 * for Update, FixedUpdate and LateUpdate. BeginBuild and EndBuild bracket building code, so that
 * Awake runs on complete trees. EndOfFrame flushes destroyed objects, then carries out the scene
 * loads asked for.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>

namespace vorlix {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), log_("vorlix"), random_(config_.seed), scheduler_(time_) {
  log_.SetQuiet(config_.quietLog);
  // A game in a window keeps its whole log in its data folder; the terminal shows only what went
  // wrong. A headless run or a match writes nothing there but its progress.
  if (!config_.quietLog && !config_.headless && !config_.dataDir.empty())
    log_.OpenFile(config_.dataDir / "vorlix.log");
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
  for (auto& list : phases_) list.reserve(1024);
  pendingAwake_.reserve(256);
  pendingStart_.reserve(1024);
}

Engine::~Engine() {
  if (active_) active_->DestroyAll();
  active_.reset();
  persistent_->DestroyAll();
  // Services may hold objects of the scenes: release them before the scenes go.
  services_.clear();
  serviceSlots_.clear();
  persistent_.reset();
}

std::size_t Engine::NextServiceSlot() {
  // Shared by every engine in the process. Only uniqueness matters, so relaxed order is enough.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Engine::RegisterComponent(Component* c) {
  c->order_ = nextOrder_++;
  c->pendingAt_ = pendingStart_.size();
  pendingStart_.push_back(c);
  startsDue_ = true;
}

void Engine::RefreshLive(Component* c) {
  const bool eligible = !c->destroyed_ && c->enabled_ && c->gameObject_->activeInHierarchy();
  if (eligible && !c->started_) startsDue_ = true;
  const bool live = eligible && c->started_;
  if (live == c->live_) return;
  c->live_ = live;
  // Serves both directions, because live_ already holds the new value. The search by order_ keeps
  // creation order: 5 coming back into a list of 2, 4, 9 lands before 9.
  auto place = [c](std::vector<Component*>& list) {
    auto at = std::lower_bound(list.begin(), list.end(), c->order_,
                               [](const Component* x, uint64_t order) { return x->order_ < order; });
    if (c->live_)
      list.insert(at, c);
    else if (at != list.end() && *at == c)
      list.erase(at);
  };
  liveCount_ = c->live_ ? liveCount_ + 1 : liveCount_ - 1;
  for (int p = 0; p < kPhaseCount; ++p) {
    if (c->idlePhases_ & (1u << p)) continue;
    place(phases_[p]);
    ++phaseVersion_[p];
  }
}

void Engine::IdlePhase(Component* c, Phase phase) {
  if (c->idlePhases_ & (1u << phase)) return;
  // Kept even while the component is not live, so that RefreshLive leaves it out of this phase
  // when it comes back.
  c->idlePhases_ = static_cast<uint8_t>(c->idlePhases_ | (1u << phase));
  if (!c->live_) return;
  auto& list = phases_[phase];
  auto at = std::lower_bound(list.begin(), list.end(), c->order_,
                             [](const Component* x, uint64_t order) { return x->order_ < order; });
  if (at != list.end() && *at == c) {
    list.erase(at);
    ++phaseVersion_[phase];
  }
}

// The place in pendingStart_ is emptied rather than erased: erasing would shift the later entries
// away from their pendingAt_ and upset a RunStarts in progress.
void Engine::UnregisterComponent(Component* c) {
  c->destroyed_ = true;
  RefreshLive(c);
  pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), c), pendingAwake_.end());
  // A whole scene going holds a thousand components that never started: each finds its own place.
  if (c->pendingAt_ < pendingStart_.size() && pendingStart_[c->pendingAt_] == c)
    pendingStart_[c->pendingAt_] = nullptr;
}

std::size_t Engine::waitingCount() const {
  // A starting pass drops the components it starts, and a component that goes leaves its place
  // empty: every entry left is a component still waiting.
  return pendingStart_.size() -
         static_cast<std::size_t>(std::count(pendingStart_.begin(), pendingStart_.end(), nullptr));
}

void Engine::EndBuild() {
  // In nested builds only the outermost End goes on; an End without a Begin does nothing.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  std::vector<Component*> pending;
  // A handler may build more objects and so reach this method again; taking the list first gives
  // that inner build an empty queue of its own.
  pending.swap(pendingAwake_);
  for (Component* c : pending) {
    // An inactive object keeps its Awake for later: GameObject::ActivateComponents runs it when
    // the object is switched on.
    if (c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Checked afresh, because Awake may have switched things off, or already caused OnEnable by
    // switching the object off and on.
    if (c->enabled_ && !c->enableCalled_ && c->gameObject().activeInHierarchy()) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
  }
  if (pendingAwake_.empty()) pendingAwake_.swap(pending), pendingAwake_.clear();
}

void Engine::RunStarts() {
  // Only components that have not started yet are visited, and only in a frame after one was made
  // or became active; those still inactive wait their turn. Components made during a Start join
  // the list behind `n` and start next frame.
  if (!startsDue_) return;
  startsDue_ = false;
  const std::size_t n = pendingStart_.size();
  std::size_t keep = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_ || c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      c->pendingAt_ = keep;
      pendingStart_[keep++] = c;
      continue;
    }
    // RefreshLive needs started_ to admit the component to the phase lists, so it gets Update in
    // this same frame.
    c->started_ = true;
    RefreshLive(c);
    c->Start();
  }
  // With 5 entries at the start, 2 still waiting and 1 made meanwhile, keep is 2: entries 2 to 4
  // go and the new one moves from 5 to 2.
  pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(keep),
                      pendingStart_.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = keep; i < pendingStart_.size(); ++i)
    if (pendingStart_[i]) pendingStart_[i]->pendingAt_ = i;  // made during this pass: moved down
}

template <typename Call>
void Engine::ForEachLive(Phase phase, Call call) {
  // Handlers switch components on and off mid-walk. As in a walk over every component in creation
  // order, each one is visited if it is live when its turn comes, and those made during the walk
  // wait for the next phase.
  const uint64_t end = nextOrder_;
  std::vector<Component*>& list = phases_[phase];
  const uint64_t& changes = phaseVersion_[phase];
  uint64_t version = changes;
  for (std::size_t i = 0; i < list.size();) {
    Component* c = list[i];
    // Read before the call, since the handler may destroy the component.
    const uint64_t order = c->order_;
    if (order >= end) break;
    call(c);
    if (version == changes) {
      ++i;
      continue;
    }
    version = changes;
    // Resumes at the first order above the one just called. In a list of 3, 5, 8, if 5 removes 3,
    // then 8 slides to index 1; a plain step to index 2 would miss it.
    i = static_cast<std::size_t>(
        std::upper_bound(list.begin(), list.end(), order,
                         [](uint64_t o, const Component* x) { return o < x->order_; }) -
        list.begin());
  }
}

void Engine::Step(float realSeconds) {
  time_.unscaledDeltaTime = realSeconds;
  time_.deltaTime = realSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realSeconds;

  for (std::size_t i = 0; i < frameSystems_.size(); ++i) frameSystems_[i]->BeginFrame();

  RunStarts();
  ForEachLive(kUpdatePhase, [](Component* c) { c->Update(); });

  scheduler_.Tick();

  // Scaled time feeds the fixed steps, so a timeScale of 0 stops them. With a fixed step of 0.02,
  // a frame of 0.05 runs two and carries about 0.01 over.
  time_.fixedAccumulator += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  while (time_.fixedAccumulator >= time_.fixedDeltaTime - 1e-6f && steps < 8) {
    time_.inFixedStep = true;
    // Handlers that read deltaTime see the fixed step here; the frame's own value returns before
    // LateUpdate.
    time_.deltaTime = time_.fixedDeltaTime;
    ForEachLive(kFixedUpdatePhase, [](Component* c) { c->FixedUpdate(); });
    persistent_->FixedStep(time_.fixedDeltaTime);
    if (active_) active_->FixedStep(time_.fixedDeltaTime);
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    ++steps;
  }
  if (steps == 8) time_.fixedAccumulator = 0;  // a long stall is not caught up

  ForEachLive(kLateUpdatePhase, [](Component* c) { c->LateUpdate(); });
  persistent_->LateFrame();
  if (active_) active_->LateFrame();
  for (std::size_t i = 0; i < frameSystems_.size(); ++i) frameSystems_[i]->LateFrame();
  for (std::size_t i = 0; i < frameSystems_.size(); ++i) frameSystems_[i]->EndFrame();

  EndOfFrame();
}

void Engine::EndOfFrame() {
  persistent_->FlushDestroyed();
  if (active_) active_->FlushDestroyed();

  if (!pendingLoad_.empty()) {
    std::string name;
    // Emptied before the swap, so a LoadScene called while the new scene is built is kept for the
    // next frame.
    name.swap(pendingLoad_);
    SwapActive(name);
  } else {
    for (auto& load : asyncLoads_) {
      if (load->isDone || load->progress < 0.5f) {
        load->progress = std::max(load->progress, 0.5f);  // read this frame, activated the next
        continue;
      }
      SwapActive(load->scene);
      load->progress = 1;
      load->isDone = true;
      // One swap a frame: of two loads asked for together, both reach 0.5 in the first frame, one
      // is activated in the second and the other in the third.
      break;
    }
    asyncLoads_.erase(
        std::remove_if(asyncLoads_.begin(), asyncLoads_.end(), [](auto& l) { return l->isDone; }),
        asyncLoads_.end());
  }

  ++time_.frameCount;
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(0.02f);
}

void Engine::StepSeconds(float realSeconds) {
  // Rounds to the nearest frame: 0.045 s gives 2 frames, 0.055 s gives 3, and under 0.01 s none.
  const int frames = static_cast<int>(realSeconds / 0.02f + 0.5f);
  StepFrames(frames);
}

bool Engine::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Step(0.02f);
  }
  return pred();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  sceneBuilders_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log_.Error("scene \"{}\" is not registered", name);
    return;
  }
  pendingLoad_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    log_.Error("scene \"{}\" is not registered", name);
    return;
  }
  SwapActive(name);
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene = name;
  if (!HasScene(name)) {
    log_.Error("scene \"{}\" is not registered", name);
    // The caller still gets a load, but it is not queued: isDone stays false and progress 0.
    return load;
  }
  asyncLoads_.push_back(load);
  return load;
}

void Engine::ReloadScene() {
  if (active_) LoadScene(active_->name());
}

void Engine::SwapActive(const std::string& name) {
  if (active_) {
    active_->DestroyAll();
    active_.reset();
  }
  // Set before the builder runs, so an Instantiate inside it that names no scene builds into the
  // new one.
  active_ = std::make_unique<Scene>(*this, name);
  BeginBuild();
  sceneBuilders_.at(name)(*active_);
  EndBuild();
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
  Transform* root = &obj.transform();
  while (root->parent()) root = root->parent();
  GameObject& r = root->gameObject();
  if (&r.scene() != persistent_.get()) r.scene().MoveTo(r, *persistent_);
}

GameObject* Engine::Find(std::string_view name) const {
  if (GameObject* o = persistent_->Find(name)) return o;
  return active_ ? active_->Find(name) : nullptr;
}

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  templates_[name] = std::move(builder);
}

GameObject& Engine::Instantiate(const std::string& name, GameObject* parent, Scene* scene) {
  auto it = templates_.find(name);
  if (it == templates_.end()) throw std::runtime_error("template \"" + name + "\" is not registered");
  // A parent's scene wins over `scene`, so the object is built where its parent lives; without
  // either, the active scene serves, then the persistent one.
  Scene* target = parent ? &parent->scene() : (scene ? scene : active_.get());
  if (!target) target = persistent_.get();
  BeginBuild();
  GameObject& obj = it->second(*target);
  // Joined before EndBuild, so that Awake and OnEnable already see the parent.
  if (parent) obj.transform().SetParent(&parent->transform(), false);
  EndBuild();
  return obj;
}

void Engine::RemoveFrameSystem(FrameSystem* s) {
  frameSystems_.erase(std::remove(frameSystems_.begin(), frameSystems_.end(), s), frameSystems_.end());
}

}  // namespace vorlix
