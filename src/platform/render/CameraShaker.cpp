/*
 * Keeps up to eight running shakes and sums them into one view offset per frame. A request by name
 * or by values goes through Begin, which fills a slot in active_; LateFrame then ages the slots by
 * unscaled time, drops the finished ones and rewrites offset_. Requests by name also leave a
 * record, whether or not they took effect. The object registers itself with the engine on
 * construction and unregisters on destruction, so the engine must outlive it.
 */
#include "platform/render/CameraShaker.h"

#include <algorithm>
#include <cmath>

namespace vorlix {

CameraShaker::CameraShaker(Engine& engine) : engine_(engine) {
  records_.reserve(kMaxRecords);
  engine_.AddFrameSystem(this);
}

CameraShaker::~CameraShaker() {
  engine_.RemoveFrameSystem(this);
}

CameraShaker& CameraShaker::Of(Engine& engine) {
  if (auto* shaker = engine.Find<CameraShaker>()) return *shaker;
  auto shaker = std::make_shared<CameraShaker>(engine);
  CameraShaker& ref = *shaker;
  engine.Provide<CameraShaker>(std::move(shaker));
  return ref;
}

void CameraShaker::SetPresets(std::vector<ShakePreset> presets) {
  presets_ = std::move(presets);
  records_.clear();  // the indices of older records named the old presets
}

int CameraShaker::FindPreset(std::string_view name) const {
  for (std::size_t i = 0; i < presets_.size(); ++i)
    if (presets_[i].name == name) return static_cast<int>(i);
  return -1;
}

void CameraShaker::Record(int preset, bool applied) {
  // At 96 records the oldest 48 go in one erase, so the shifting cost comes once per 48 requests
  // and not on every push.
  if (records_.size() == kMaxRecords) records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
  records_.push_back({preset, engine_.time().unscaledTime, applied});
}

bool CameraShaker::Shake(std::string_view name) {
  const int index = FindPreset(name);
  if (index < 0) {
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
      reportedUnknown_.emplace_back(name);
      engine_.log().Error("camera shake \"{}\" is not a preset of camera.json", name);
    }
    Record(-1, false);
    return false;
  }
  const ShakePreset& p = presets_[static_cast<std::size_t>(index)];
  // enabled_ is tested first, so while shakes are off no slot is taken and started_ does not
  // advance.
  const bool applied = enabled_ && Begin(p.strength, p.duration, p.frequency);
  Record(index, applied);
  return applied;
}

bool CameraShaker::ShakeWith(Vector2 strength, float duration, float frequency) {
  return enabled_ && Begin(strength, duration, frequency);
}

bool CameraShaker::Begin(Vector2 strength, float duration, float frequency) {
  // Besides being meaningless, a zero duration would divide by zero in LateFrame.
  if (duration <= 0) return false;
  std::size_t slot = activeCount_;
  if (activeCount_ == kMaxActive) {
    // Full: the shake closest to its end makes room.
    slot = 0;
    for (std::size_t i = 1; i < kMaxActive; ++i)
      if (active_[i].duration - active_[i].age < active_[slot].duration - active_[slot].age) slot = i;
  } else {
    ++activeCount_;
  }
  // Each shake starts at its own point of the pattern (golden-angle steps), so two hits in a row
  // do not wobble in lockstep.
  active_[slot] = {strength, duration, std::max(0.f, frequency), 0,
                   2.3999632f * static_cast<float>(++started_)};
  return true;
}

void CameraShaker::StopAll() {
  activeCount_ = 0;
  // Cleared here as well, so the view is steady at once and not only after the next LateFrame.
  offset_ = {};
}

void CameraShaker::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) StopAll();
}

int CameraShaker::CountRecords(std::string_view name, bool appliedOnly) const {
  const int index = FindPreset(name);
  // Without this, an unknown name would match the records stored with preset -1.
  if (index < 0) return 0;
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const ShakeRecord& r) {
    return r.preset == index && (r.applied || !appliedOnly);
  }));
}

void CameraShaker::LateFrame() {
  const float dt = engine_.time().unscaledDeltaTime;
  constexpr float kTwoPi = 6.2831853f;
  Vector2 sum{};
  std::size_t kept = 0;
  for (std::size_t i = 0; i < activeCount_; ++i) {
    Active a = active_[i];
    if (a.age >= a.duration) continue;
    // The strength fades with the square of the time left: halfway through a 0.2 s shake, left is
    // 0.5 and envelope 0.25.
    const float left = 1 - a.age / a.duration;
    const float envelope = left * left;
    const float turn = kTwoPi * a.frequency * a.age + a.phase;
    // Two sines per axis at unrelated rates: a wobble without a visible rhythm.
    const float wx = 0.75f * std::sin(turn) + 0.25f * std::sin(2.31f * turn + 1.1f);
    // The weights 0.75 and 0.25 add up to 1, so one shake never exceeds its strength on either
    // axis.
    const float wy = 0.75f * std::sin(1.13f * turn + 2.0f) + 0.25f * std::sin(2.77f * turn + 0.4f);
    sum += Vector2{a.strength.x * envelope * wx, a.strength.y * envelope * wy};
    a.age += dt;
    // Compacts in place: kept never passes i, so no unread slot is overwritten. Age grows after
    // the offset is computed, so a new shake shows its first frame at full envelope.
    active_[kept++] = a;
  }
  activeCount_ = kept;
  offset_ = sum;
}

}  // namespace vorlix
