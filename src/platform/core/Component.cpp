/*
 * Connects a behaviour to its engine: the accessors go through gameObject_, which must be set
 * before any of them is used, and routines and delayed calls go to the engine's scheduler with
 * this component as their owner. SetEnabled pairs OnEnable with OnDisable through enableCalled_.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace vorlix {

Transform& Component::transform() const {
  return gameObject_->transform();
}
Scene& Component::scene() const {
  return gameObject_->scene();
}
Engine& Component::engine() const {
  return gameObject_->engine();
}
Time& Component::time() const {
  return engine().time();
}
Log& Component::log() const {
  return engine().log();
}
Random& Component::random() const {
  return engine().random();
}

void Component::Update() {
  engine().IdlePhase(this, Engine::kUpdatePhase);
}
void Component::FixedUpdate() {
  engine().IdlePhase(this, Engine::kFixedUpdatePhase);
}
void Component::LateUpdate() {
  engine().IdlePhase(this, Engine::kLateUpdatePhase);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Comes before the early return, so the engine hears of the change even while the object is
  // inactive.
  engine().RefreshLive(this);
  if (!gameObject_->activeInHierarchy() || engine().building() || destroyed_) return;
  if (on) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Awake may have switched this component off again, or a nested call may already have run
    // OnEnable, so both flags are read afresh.
    if (enabled_ && !enableCalled_) {
      // Set before the handler runs, so a SetEnabled(false) inside OnEnable still gets its
      // OnDisable.
      enableCalled_ = true;
      OnEnable();
    }
  } else if (enableCalled_) {
    enableCalled_ = false;
    OnDisable();
    engine().scheduler().Forget(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_->activeInHierarchy() || destroyed_) {
    log().Warn("routine not started: object \"{}\" is inactive", gameObject_->name);
    return {};
  }
  return engine().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle h) {
  engine().scheduler().Stop(h);
}
void Component::StopAllRoutines() {
  engine().scheduler().StopAll(this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
  engine().scheduler().Invoke(this, name, delay, 0, std::move(fn));
}

// A single Invoke passes rate 0, so a repeat at 0 or less becomes 0.0001 s to stay distinct from
// it.
void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
  engine().scheduler().Invoke(this, name, delay, rate > 0 ? rate : 0.0001f, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  engine().scheduler().CancelInvoke(this, name);
}
// Passes an empty name to mean every call.
void Component::CancelInvoke() {
  engine().scheduler().CancelInvoke(this, {});
}
bool Component::IsInvoking(std::string_view name) const {
  return engine().scheduler().IsInvoking(this, name);
}

}  // namespace vorlix
