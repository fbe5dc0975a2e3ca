/*
 * Keeps tweens in a table of reusable slots and, in each LateFrame, moves the live ones forward
 * and writes their blended values to a transform, a scroller, a tint or a callback. Callers hold a
 * slot number with a generation, which Live compares with the slot, so the handle of an ended
 * tween finds nothing. A tween goes from Start through Advance, CaptureStart and Apply to Finish,
 * or to Release when it is dropped. Callbacks may start or kill tweens midway and so reallocate
 * the vectors; handles are therefore copied and slots looked up again after a callback.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"

namespace vorlix {

/// Shared by a runner and the anchors on its targets, so an anchor never calls a runner that is gone.
struct TweenRunner::Link {
  // Null once the runner is destroyed; anchors that outlive it then do nothing.
  TweenRunner* runner = nullptr;
};

namespace {

/// Sits on every object that has tweens: when the object is switched off or destroyed it drops them.
class TweenAnchor final : public Component {
 public:
  explicit TweenAnchor(std::shared_ptr<TweenRunner::Link> runnerLink) : link(std::move(runnerLink)) {}
  ~TweenAnchor() override { Drop(); }
  void OnDisable() override { Drop(); }

  std::shared_ptr<TweenRunner::Link> link;

 private:
  // Kills without completion, so no OnComplete action runs while the object is going away. A
  // second call, from the destructor after OnDisable, finds no tweens left and does no harm.
  void Drop() {
    if (link->runner) link->runner->KillAll(gameObject());
  }
};

// Tolerance in seconds for comparing summed frame times with a delay or a duration.
constexpr double kEpsilon = 1e-6;

}  // namespace

// ---------------------------------------------------------------- Tween

Tween& Tween::SetEase(Ease ease) {
  // runner_ is null for a tween that was refused at its start, which lets a call chain run on
  // without checks. It is a plain pointer, so a Tween must not be used after its runner is
  // destroyed.
  if (runner_) runner_->SetEase(handle_, ease);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (runner_) runner_->SetDelay(handle_, seconds);
  return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
  if (runner_) runner_->SetUpdate(handle_, realTime);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (runner_) runner_->SetLoops(handle_, loops, type);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (runner_) runner_->SetOnComplete(handle_, std::move(fn));
  return *this;
}
void Tween::Kill(bool complete) {
  if (runner_) runner_->Kill(handle_, complete);
}
bool Tween::IsActive() const {
  return runner_ && runner_->IsActive(handle_);
}

// ---------------------------------------------------------------- TweenRunner

TweenRunner::TweenRunner(Engine& engine) : engine_(engine), link_(std::make_shared<Link>()) {
  link_->runner = this;
  slots_.reserve(256);
  free_.reserve(256);
  running_.reserve(256);
  engine_.AddFrameSystem(this);
}

TweenRunner::~TweenRunner() {
  // Cuts off the anchors, which may live on with their objects and would otherwise call KillAll on
  // a destroyed runner.
  link_->runner = nullptr;
  engine_.RemoveFrameSystem(this);
}

TweenRunner& Tweens::Of(Engine& engine) {
  if (auto* runner = engine.Find<TweenRunner>()) return *runner;
  auto runner = std::make_shared<TweenRunner>(engine);
  // Taken before the move below, which leaves the local pointer empty.
  TweenRunner& ref = *runner;
  engine.Provide<TweenRunner>(std::move(runner));
  return ref;
}

// Finds the slot of a handle, or null if the tween has ended or never existed; the default slot
// number UINT32_MAX fails the range check. The pointer holds only until slots_ grows, so don't
// keep it across a Start or a callback.
TweenRunner::Slot* TweenRunner::Live(TweenHandle h) {
  if (h.slot >= slots_.size()) return nullptr;
  Slot& s = slots_[h.slot];
  return s.alive && s.generation == h.generation ? &s : nullptr;
}

const TweenRunner::Slot* TweenRunner::Live(TweenHandle h) const {
  if (h.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[h.slot];
  return s.alive && s.generation == h.generation ? &s : nullptr;
}

// The drawing interfaces are not components themselves, so callers cross-cast to Component and
// pass null here when that fails. Without an owner the tween could not be dropped with its object,
// hence the refusal.
GameObject* TweenRunner::OwnerOf(const Component* asComponent, const char* what) {
  if (!asComponent) {
    engine_.log().Error("{} tween refused: its target is not a component of a scene object", what);
    return nullptr;
  }
  return &asComponent->gameObject();
}

// Claims a slot and queues its handle. A destroyed or inactive owner gives an empty Tween, whose
// completion will not run. The start value is not read here but in CaptureStart, and the caller
// still has to fill in the target and end value.
Tween TweenRunner::Start(Kind kind, GameObject* owner, float duration) {
  if (owner && (owner->destroyed() || !owner->activeInHierarchy())) {
    engine_.log().Debug("tween on inactive object \"{}\" dropped", owner->name);
    return {};
  }
  if (owner) {
    // One anchor per object and runner; later tweens on the object reuse it.
    bool anchored = false;
    // The link also serves as the runner's identity: an anchor made for another runner does not
    // count.
    for (const auto& c : owner->components())
      if (auto* a = dynamic_cast<TweenAnchor*>(c.get()); a && a->link == link_) {
        anchored = true;
        break;
      }
    if (!anchored) owner->AddComponent<TweenAnchor>(link_);
  }
  uint32_t index;
  // Reuses a released slot before growing the table, so a runner that has reached its peak needs
  // no new slots.
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  // The generation must survive the reset, or old handles would match again. If slot 3 was
  // released at generation 0 it now has 1, and the old handle {3, 0} stays dead.
  const uint32_t generation = s.generation;
  s = Slot{};
  s.generation = generation;
  s.alive = true;
  s.kind = kind;
  // A negative duration becomes zero, and such a tween finishes on its first step.
  s.duration = std::max(0.f, duration);
  s.owner = owner;
  const TweenHandle h{index, generation};
  running_.push_back(h);
  return Tween(this, h);
}

Tween TweenRunner::StartOn(Kind kind, Transform& t, float duration) {
  Tween tween = Start(kind, &t.gameObject(), duration);
  // Null when Start refused the tween; the same check guards the end values in the methods below.
  if (Slot* s = Live(tween.handle())) s->transform = &t;
  return tween;
}

Tween TweenRunner::Move(Transform& t, Vector3 to, float duration) {
  Tween tween = StartOn(Kind::Position, t, duration);
  if (Slot* s = Live(tween.handle())) s->to[0] = to.x, s->to[1] = to.y, s->to[2] = to.z;
  return tween;
}

Tween TweenRunner::MoveLocal(Transform& t, Vector3 to, float duration) {
  Tween tween = StartOn(Kind::LocalPosition, t, duration);
  if (Slot* s = Live(tween.handle())) s->to[0] = to.x, s->to[1] = to.y, s->to[2] = to.z;
  return tween;
}

Tween TweenRunner::MoveX(Transform& t, float x, float duration) {
  Tween tween = StartOn(Kind::PositionX, t, duration);
  if (Slot* s = Live(tween.handle())) s->to[0] = x;
  return tween;
}

Tween TweenRunner::MoveLocalX(Transform& t, float x, float duration) {
  Tween tween = StartOn(Kind::LocalPositionX, t, duration);
  if (Slot* s = Live(tween.handle())) s->to[0] = x;
  return tween;
}

Tween TweenRunner::Scale(Transform& t, Vector3 to, float duration) {
  Tween tween = StartOn(Kind::Scale, t, duration);
  if (Slot* s = Live(tween.handle())) s->to[0] = to.x, s->to[1] = to.y, s->to[2] = to.z;
  return tween;
}

Tween TweenRunner::TextureOffset(TextureScroller& target, Vector2 to, float duration) {
  GameObject* owner = OwnerOf(dynamic_cast<const Component*>(&target), "texture offset");
  if (!owner) return {};
  Tween tween = Start(Kind::TextureOffset, owner, duration);
  if (Slot* s = Live(tween.handle())) {
    s->scroller = &target;
    s->to[0] = to.x, s->to[1] = to.y;
  }
  return tween;
}

Tween TweenRunner::Colour(Tintable& target, Color to, float duration) {
  GameObject* owner = OwnerOf(dynamic_cast<const Component*>(&target), "colour");
  if (!owner) return {};
  Tween tween = Start(Kind::Colour, owner, duration);
  if (Slot* s = Live(tween.handle())) {
    s->tint = &target;
    s->to[0] = to.r, s->to[1] = to.g, s->to[2] = to.b, s->to[3] = to.a;
  }
  return tween;
}

Tween TweenRunner::Fade(Tintable& target, float alpha, float duration) {
  GameObject* owner = OwnerOf(dynamic_cast<const Component*>(&target), "fade");
  if (!owner) return {};
  Tween tween = Start(Kind::Alpha, owner, duration);
  if (Slot* s = Live(tween.handle())) {
    s->tint = &target;
    s->to[0] = alpha;
  }
  return tween;
}

Tween TweenRunner::Value(float from, float to, float duration, std::function<void(float)> setter,
                         GameObject* link) {
  // With a null link the tween has no owner and no anchor, so it lasts until it completes or is
  // killed by its handle.
  Tween tween = Start(Kind::Value, link, duration);
  if (Slot* s = Live(tween.handle())) {
    s->from[0] = from;
    s->to[0] = to;
    s->setter = std::move(setter);
  }
  return tween;
}

void TweenRunner::SetEase(TweenHandle h, Ease ease) {
  if (Slot* s = Live(h)) s->ease = ease;
}
void TweenRunner::SetDelay(TweenHandle h, float seconds) {
  // Has no effect once the start value has been captured. While the tween is still waiting, a new
  // delay replaces what is left of the old one.
  if (Slot* s = Live(h); s && !s->started) s->delay = std::max(0.f, seconds);
}
void TweenRunner::SetUpdate(TweenHandle h, bool realTime) {
  if (Slot* s = Live(h)) s->realTime = realTime;
}
void TweenRunner::SetLoops(TweenHandle h, int loops, LoopType type) {
  if (Slot* s = Live(h)) {
    // Any negative count means endless, and 0 is raised to 1 because a tween runs at least once.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->yoyo = type == LoopType::Yoyo;
  }
}
void TweenRunner::SetOnComplete(TweenHandle h, std::function<void()> fn) {
  if (Slot* s = Live(h)) s->onComplete = std::move(fn);
}

bool TweenRunner::IsActive(TweenHandle h) const {
  return Live(h) != nullptr;
}

int TweenRunner::activeCount() const {
  int n = 0;
  for (const TweenHandle& h : running_) n += Live(h) ? 1 : 0;
  return n;
}

// Reads the start value when the delay is over rather than at creation, so a tween queued behind
// another one sets out from wherever the target is by then. Must run once before Apply, which
// blends from these numbers.
void TweenRunner::CaptureStart(Slot& s) {
  s.started = true;
  switch (s.kind) {
    case Kind::Position: {
      const Vector3 p = s.transform->position();
      s.from[0] = p.x, s.from[1] = p.y, s.from[2] = p.z;
      break;
    }
    case Kind::LocalPosition: {
      const Vector3 p = s.transform->localPosition;
      s.from[0] = p.x, s.from[1] = p.y, s.from[2] = p.z;
      break;
    }
    case Kind::PositionX:
      s.from[0] = s.transform->position().x;
      break;
    case Kind::LocalPositionX:
      s.from[0] = s.transform->localPosition.x;
      break;
    case Kind::Scale: {
      const Vector3 p = s.transform->localScale;
      s.from[0] = p.x, s.from[1] = p.y, s.from[2] = p.z;
      break;
    }
    case Kind::TextureOffset: {
      const Vector2 o = s.scroller->GetTextureOffset();
      s.from[0] = o.x, s.from[1] = o.y;
      break;
    }
    case Kind::Colour: {
      const Color c = s.tint->GetColor();
      s.from[0] = c.r, s.from[1] = c.g, s.from[2] = c.b, s.from[3] = c.a;
      break;
    }
    case Kind::Alpha:
      s.from[0] = s.tint->GetColor().a;
      break;
    case Kind::Value:
      break;  // given when started
  }
}

// Writes the blend at eased progress `e` to the target. The slot is not checked, so the handle
// must be live and the start captured.
void TweenRunner::Apply(TweenHandle h, float e) {
  Slot& s = slots_[h.slot];
  // The ends are written exactly, whatever the rounding of the blend.
  auto at = [&](int i) {
    // Curves that overshoot are not clamped: from 0 to 10 with e = 1.1 writes 11.
    return e == 1 ? s.to[i] : e == 0 ? s.from[i] : s.from[i] + (s.to[i] - s.from[i]) * e;
  };
  switch (s.kind) {
    case Kind::Position:
      s.transform->SetPosition({at(0), at(1), at(2)});
      break;
    case Kind::LocalPosition:
      s.transform->localPosition = {at(0), at(1), at(2)};
      break;
    case Kind::PositionX: {
      // Reads the position afresh each time, so that y and z changes made by others are kept.
      // Alpha below does the same with the colour.
      Vector3 p = s.transform->position();
      p.x = at(0);
      s.transform->SetPosition(p);
      break;
    }
    case Kind::LocalPositionX:
      s.transform->localPosition.x = at(0);
      break;
    case Kind::Scale:
      s.transform->localScale = {at(0), at(1), at(2)};
      break;
    case Kind::TextureOffset:
      s.scroller->SetTextureOffset({at(0), at(1)});
      break;
    case Kind::Colour:
      s.tint->SetColor({at(0), at(1), at(2), at(3)});
      break;
    case Kind::Alpha: {
      Color c = s.tint->GetColor();
      c.a = at(0);
      s.tint->SetColor(c);
      break;
    }
    case Kind::Value: {
      // Empty also while the callback itself is running, so a callback that kills its own tween
      // with completion is not entered again.
      if (!s.setter) break;
      // The callback may start tweens and so move the slots: it runs from outside them.
      std::function<void(float)> setter = std::move(s.setter);
      setter(at(0));
      // Handed back only if the tween outlived its callback; otherwise the slot may already belong
      // to another tween.
      if (Slot* again = Live(h)) again->setter = std::move(setter);
      break;
    }
  }
}

// Moves one tween on by `dt` seconds: first the delay, then the loops, then one write. If the
// owner is inactive the tween is dropped with no write and no completion.
void TweenRunner::Advance(TweenHandle h, float dt) {
  Slot* s = Live(h);
  if (!s) return;
  if (s->owner && !s->owner->activeInHierarchy()) {
    Release(h.slot);
    return;
  }
  double step = dt;
  if (s->delay > 0) {
    s->delay -= step;
    if (s->delay > kEpsilon) return;
    // With 0.01 s of delay left and a frame of 0.02 s, the tween starts 0.01 s in, so delays do
    // not round up to whole frames. The max covers a remainder below the tolerance, which would
    // give a negative step.
    step = std::max(0.0, -s->delay);  // the part of this frame past the delay
    s->delay = 0;
  }
  if (!s->started) CaptureStart(*s);
  s->elapsed += step;
  // A zero duration ends at once whatever the loop count, and so does not reach the division
  // below.
  bool finished = s->duration <= 0;
  // Frames of 0.02 s do not add up to a whole second exactly: a hair short counts as the end.
  while (!finished && s->elapsed >= s->duration - kEpsilon) {
    if (s->loops >= 0 && s->loopsDone + 1 >= s->loops) {
      finished = true;
      break;
    }
    s->elapsed = std::max(0.0, s->elapsed - s->duration);
    ++s->loopsDone;
    // The way back is an ordinary run with its ends exchanged, so the ease also starts anew from
    // the far end.
    if (s->yoyo) std::swap(s->from, s->to);
  }
  const float progress = finished ? 1.f : static_cast<float>(std::max(0.0, s->elapsed) / s->duration);
  Apply(h, Evaluate(s->ease, progress));
  // A value callback may have killed this tween or started others (moving the slots).
  if (finished && Live(h)) Finish(h);
}

// The action is taken out before Release clears it and called last. It then sees this tween as
// ended, and may start new ones that reuse the slot.
void TweenRunner::Finish(TweenHandle h) {
  std::function<void()> done = std::move(slots_[h.slot].onComplete);
  Release(h.slot);
  if (done) done();
}

void TweenRunner::Release(uint32_t index) {
  Slot& s = slots_[index];
  s.alive = false;
  // Makes every handle to the finished tween stale. Its entry in running_ stays until LateFrame
  // sweeps it, so releasing during a walk over that list does not shift it.
  ++s.generation;
  s.owner = nullptr;
  s.setter = nullptr;
  s.onComplete = nullptr;
  free_.push_back(index);
}

void TweenRunner::Kill(TweenHandle h, bool complete) {
  Slot* s = Live(h);
  if (!s) return;
  if (!complete) {
    Release(h.slot);
    return;
  }
  // A tween still waiting for its delay needs its start value too, since the jump may end there.
  if (!s->started) CaptureStart(*s);
  // Jump to the end value of the whole tween: a Yoyo with an even number of loops ends where it
  // began, and an odd number of finished Yoyo loops has swapped the two ends.
  const bool endsAtStart = s->yoyo && s->loops > 0 && s->loops % 2 == 0;
  const bool swapped = s->yoyo && s->loopsDone % 2 == 1;
  Apply(h, endsAtStart == swapped ? 1.f : 0.f);
  if (Live(h)) Finish(h);
}

// The size is read again on each round, so a tween that a completion starts on the same target is
// ended as well, and counted.
int TweenRunner::KillAll(const GameObject& target, bool complete) {
  int n = 0;
  // Completions may start tweens: walk by index over a growing list.
  for (std::size_t i = 0; i < running_.size(); ++i) {
    const TweenHandle h = running_[i];
    const Slot* s = Live(h);
    if (!s || s->owner != &target) continue;
    Kill(h, complete);
    ++n;
  }
  return n;
}

void TweenRunner::LateFrame() {
  const Time& time = engine_.time();
  // Tweens started by completions in this pass wait for the next frame.
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A copy, since a callback in Advance may push to running_ and move its storage.
    const TweenHandle h = running_[i];
    const Slot* s = Live(h);
    if (!s) continue;
    Advance(h, s->realTime ? time.unscaledDeltaTime : time.deltaTime);
  }
  // Sweeps only after the walk, because erasing during it would shift the indexes. remove_if keeps
  // the order of the survivors, so tweens go on being applied in creation order.
  running_.erase(std::remove_if(running_.begin(), running_.end(), [&](TweenHandle h) { return !Live(h); }),
                 running_.end());
}

}  // namespace vorlix
