#pragma once
// Tweens: a value of a scene object (position, scale, texture offset, colour) or any float driven
// from its current value to a target over a duration, eased, after the LateUpdate phase of every
// frame. Each tween is tied to its target's object: when that object is deactivated or destroyed
// the tween is dropped without completing, so no tween ever writes through a stale pointer.
//
//   Tweens::Of(engine).MoveX(stand, 4.f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ... });
//
// Game time by default (a tween stops while timeScale is 0); SetUpdate(true) runs it in real time.
// A warm runner allocates nothing per frame; only a completion action or value callback whose
// captures exceed std::function's inline room allocates, once, when the tween starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Graphic.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace vorlix {

class GameObject;
class Transform;

enum class LoopType {
  Restart,  ///< every loop runs from the start value again
  Yoyo,     ///< every other loop runs backwards
};

/// Names a tween; stays safe to use after the tween ended (it then names nothing).
struct TweenHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool Valid() const { return slot != UINT32_MAX; }
};

class TweenRunner;

/// A started tween, to be configured right after it was started; every setter returns the tween.
/// On a tween that has ended (or was never started) the setters do nothing.
class Tween {
 public:
  Tween() = default;
  Tween(TweenRunner* runner, TweenHandle handle) : runner_(runner), handle_(handle) {}

  /// The easing curve (Ease::OutQuad unless set).
  Tween& SetEase(Ease ease);
  /// Seconds to wait before the tween starts; the start value is read when it starts.
  Tween& SetDelay(float seconds);
  /// Real time when true (runs while the game is paused or slowed), game time when false.
  Tween& SetUpdate(bool realTime);
  /// Runs `loops` times in all (-1: forever); a Yoyo loop runs back to the start value.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Runs `fn` once when the tween reaches its end value (or is killed with completion).
  Tween& OnComplete(std::function<void()> fn);

  /// Ends the tween now; with `complete` it first jumps to its end value and runs its completion.
  void Kill(bool complete = false);
  /// Whether the tween is still running (or waiting for its delay).
  bool IsActive() const;
  TweenHandle handle() const { return handle_; }

 private:
  TweenRunner* runner_ = nullptr;
  TweenHandle handle_;
};

/// Runs every tween of one engine context, in the LateFrame phase of the frame loop.
class TweenRunner final : public FrameSystem {
 public:
  /// A runner driven by `engine`'s frame loop (it adds itself as a frame system).
  explicit TweenRunner(Engine& engine);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  /// Moves `t` to the world position `to` in `duration` seconds.
  Tween Move(Transform& t, Vector3 to, float duration);
  /// Moves `t` to the local position `to`.
  Tween MoveLocal(Transform& t, Vector3 to, float duration);
  /// Moves `t` to world x = `x`, leaving y and z free.
  Tween MoveX(Transform& t, float x, float duration);
  /// Moves `t` to local x = `x`, leaving y and z free.
  Tween MoveLocalX(Transform& t, float x, float duration);
  /// Scales `t` to the local scale `to`.
  Tween Scale(Transform& t, Vector3 to, float duration);
  /// Scales `t` to `to` in all three axes.
  Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }
  /// Scrolls `target` (a drawing component) to the texture offset `to`.
  Tween TextureOffset(TextureScroller& target, Vector2 to, float duration);
  /// Tints `target` (a drawing component) to `to`, alpha included.
  Tween Colour(Tintable& target, Color to, float duration);
  /// Fades the alpha of `target` to `alpha`, leaving its colour.
  Tween Fade(Tintable& target, float alpha, float duration);
  /// Calls `setter` with a value going from `from` to `to`; tied to `link` when given (dropped
  /// when it is deactivated or destroyed), otherwise the caller keeps what `setter` uses alive.
  Tween Value(float from, float to, float duration, std::function<void(float)> setter,
              GameObject* link = nullptr);

  /// Ends tween `h`; with `complete` it first jumps to its end value and runs its completion.
  void Kill(TweenHandle h, bool complete = false);
  /// Ends every tween tied to `target`; returns how many ended.
  int KillAll(const GameObject& target, bool complete = false);
  /// Whether tween `h` is still running (or waiting for its delay).
  bool IsActive(TweenHandle h) const;
  /// Tweens running or waiting.
  int activeCount() const;

  void LateFrame() override;

  // Used by Tween.
  void SetEase(TweenHandle h, Ease ease);
  void SetDelay(TweenHandle h, float seconds);
  void SetUpdate(TweenHandle h, bool realTime);
  void SetLoops(TweenHandle h, int loops, LoopType type);
  void SetOnComplete(TweenHandle h, std::function<void()> fn);

  struct Link;

 private:
  enum class Kind : uint8_t {
    Position,
    LocalPosition,
    PositionX,
    LocalPositionX,
    Scale,
    TextureOffset,
    Colour,
    Alpha,
    Value
  };
  struct Slot {
    uint32_t generation = 0;
    bool alive = false;
    bool started = false;
    bool realTime = false;
    bool yoyo = false;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    int loopsDone = 0;
    double duration = 0;  // seconds; double so that many frames add up without drift
    double delay = 0;
    double elapsed = 0;
    float from[4] = {};
    float to[4] = {};
    GameObject* owner = nullptr;
    Transform* transform = nullptr;
    TextureScroller* scroller = nullptr;
    Tintable* tint = nullptr;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
  };

  Tween Start(Kind kind, GameObject* owner, float duration);
  Tween StartOn(Kind kind, Transform& t, float duration);
  GameObject* OwnerOf(const Component* asComponent, const char* what);
  Slot* Live(TweenHandle h);
  const Slot* Live(TweenHandle h) const;
  void Advance(TweenHandle h, float dt);
  void CaptureStart(Slot& s);
  void Apply(TweenHandle h, float eased);
  void Finish(TweenHandle h);
  void Release(uint32_t slot);

  Engine& engine_;
  std::shared_ptr<Link> link_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<TweenHandle> running_;  // creation order; dead entries are swept after each frame
};

/// The tween runner of an engine context, made on first use.
struct Tweens {
  static TweenRunner& Of(Engine& engine);
};

}  // namespace vorlix
