#pragma once
// A behaviour on a scene object. The engine calls its handlers in this order: Awake (once, when
// its object first becomes active), OnEnable, Start (once, before its first Update), then every
// frame Update, FixedUpdate (per physics step), contact handlers, LateUpdate; OnDisable when it or
// its object is switched off (its routines and delayed calls end there), OnDestroy last.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

namespace vorlix {

class Engine;
class GameObject;
class Scene;
class Transform;
class Log;
class Random;
struct Time;
class Collider2D;
struct Collision2D;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The three frame handlers do nothing unless overridden; the engine stops calling one that
  // does nothing after its first call, so a frame visits only the handlers that do something.
  // An override therefore never calls these base versions.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
  /// A message sent to the object by name (animation events, SendMessage).
  virtual void OnMessage(std::string_view /*name*/) {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  Time& time() const;
  Log& log() const;
  Random& random() const;

  bool enabled() const { return enabled_; }
  /// Switches this component on or off (OnEnable/OnDisable run when its object is active).
  void SetEnabled(bool on);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Runs `routine` now up to its first wait; it ends when this component is disabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  /// Calls `fn` after `delay` seconds of game time under `name`.
  void Invoke(std::string_view name, float delay, std::function<void()> fn);
  /// Calls `fn` after `delay` seconds, then every `rate` seconds, under `name`.
  void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
  /// Cancels the pending calls named `name`.
  void CancelInvoke(std::string_view name);
  /// Cancels every pending call of this component.
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class Scheduler;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool live_ = false;          // in the engine's list of components that get Update
  uint8_t idlePhases_ = 0;     // bit n: this component's handler of frame phase n does nothing
  uint64_t order_ = 0;         // creation order, the order of every phase
  std::size_t pendingAt_ = 0;  // its place in the engine's list of components waiting to start
  // Its routines still running (not asked to stop) and its pending calls, kept by the scheduler: a
  // component switched off with none has nothing to look for in the scheduler's tables.
  uint32_t routinesHeld_ = 0;
  uint32_t callsHeld_ = 0;
};

}  // namespace vorlix
