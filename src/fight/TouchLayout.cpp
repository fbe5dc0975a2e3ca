#include "fight/TouchLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

// Buttons stay big enough for a thumb (64 canvas units is about 6 mm on a phone held sideways) and
// small enough to leave the fight visible; the stick needs room for the knob to travel.
constexpr float kButtonMin = 64, kButtonMax = 240;
constexpr float kStickMin = 150, kStickMax = 380;

constexpr TouchControlDef kControls[kTouchControlCount] = {
    {"joystick", "touchlayout.stick", {0, 0}, {180, 170}, {250, 250}, kStickMin, kStickMax},
    {"btnAttack", "controls.attack", {1, 0}, {-120, 120}, {150, 150}, kButtonMin, kButtonMax},
    {"btnCharge", "controls.charge", {1, 0}, {-430, 50}, {96, 96}, kButtonMin, kButtonMax},
    {"btnShield", "controls.shield", {1, 0}, {-545, 65}, {96, 96}, kButtonMin, kButtonMax},
    {"btSkill1", "controls.skill1", {1, 0}, {-285, 80}, {90, 90}, kButtonMin, kButtonMax},
    {"btSkill2", "controls.skill2", {1, 0}, {-255, 215}, {90, 90}, kButtonMin, kButtonMax},
    {"btSkill3", "controls.skill3", {1, 0}, {-125, 290}, {90, 90}, kButtonMin, kButtonMax},
    {"btSkill4", "controls.ultimate1", {1, 0}, {-400, 160}, {100, 100}, kButtonMin, kButtonMax},
    {"btSkill5", "controls.ultimate2", {1, 0}, {-375, 295}, {104, 104}, kButtonMin, kButtonMax},
    // The pause button is only pressed now and then: it may be smaller than a fight button.
    {"btnPause", "controls.pause", {0.5f, 1}, {0, -46}, {76, 62}, 56, 160},
};

// The shapes players' screens come in, landscape first (the game is played sideways).
constexpr ScreenClass kClasses[] = {{4, 3},  {3, 2},  {16, 10}, {16, 9}, {2, 1},
                                    {20, 9}, {21, 9}, {1, 1},   {3, 4},  {9, 16}};

bool Finite(float v) {
  return std::isfinite(v);
}

}  // namespace

std::span<const TouchControlDef, kTouchControlCount> TouchControls() {
  return std::span<const TouchControlDef, kTouchControlCount>(kControls);
}

int TouchControlIndex(std::string_view id) {
  for (std::size_t i = 0; i < kTouchControlCount; ++i)
    if (kControls[i].id == id) return static_cast<int>(i);
  return -1;
}

TouchLayout TouchLayout::Defaults() {
  TouchLayout l;
  for (std::size_t i = 0; i < kTouchControlCount; ++i)
    l.places[i] = {kControls[i].centre, kControls[i].size.x};
  return l;
}

std::string ScreenClass::Name() const {
  return std::to_string(w) + "x" + std::to_string(h);
}

ScreenClass ScreenClassOf(Vector2 canvasSize) {
  if (!(canvasSize.x > 0) || !(canvasSize.y > 0) || !Finite(canvasSize.x) || !Finite(canvasSize.y))
    return {16, 9};
  // Nearest on a log scale, so 2:1 is as far from 16:9 as 16:9 is from 1.58:1.
  const float ratio = std::log(canvasSize.x / canvasSize.y);
  ScreenClass best = kClasses[0];
  float bestDistance = 1e9f;
  for (const ScreenClass& c : kClasses) {
    const float d = std::fabs(ratio - std::log(static_cast<float>(c.w) / static_cast<float>(c.h)));
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

float TouchScale(std::size_t index, const TouchPlace& place) {
  if (index >= kTouchControlCount) return 1;
  return place.size / kControls[index].size.x;
}

TouchPlace ClampPlace(std::size_t index, TouchPlace place, Vector2 canvasSize) {
  if (index >= kTouchControlCount) return place;
  const TouchControlDef& control = kControls[index];
  if (!Finite(place.size)) place.size = control.size.x;
  if (!Finite(place.centre.x) || !Finite(place.centre.y)) place.centre = control.centre;
  float w = Clamp(place.size, control.minSize, control.maxSize);
  float h = w * control.size.y / control.size.x;
  // A canvas smaller than the control itself: shrink it to fit rather than hang it off the edge.
  const float fit = std::min({1.f, canvasSize.x / w, canvasSize.y / h});
  if (fit > 0) {
    w *= fit;
    h *= fit;
  }
  const Vector2 origin{control.anchor.x * canvasSize.x, control.anchor.y * canvasSize.y};
  Vector2 at = origin + place.centre;
  at.x = Clamp(at.x, w * 0.5f, std::max(w * 0.5f, canvasSize.x - w * 0.5f));
  at.y = Clamp(at.y, h * 0.5f, std::max(h * 0.5f, canvasSize.y - h * 0.5f));
  return {at - origin, w};
}

TouchLayout ClampLayout(const TouchLayout& layout, Vector2 canvasSize) {
  TouchLayout out;
  for (std::size_t i = 0; i < kTouchControlCount; ++i)
    out.places[i] = ClampPlace(i, layout.places[i], canvasSize);
  return out;
}

TouchLayouts::TouchLayouts(SettingsStore* store, Log* log) : store_(store), log_(log) {}

std::string TouchLayouts::Key(const ScreenClass& cls) {
  return "touch_layout_" + cls.Name();
}

std::string TouchLayouts::Format(const TouchLayout& layout) {
  nlohmann::json j = nlohmann::json::object();
  for (std::size_t i = 0; i < kTouchControlCount; ++i) {
    const TouchPlace& p = layout.places[i];
    // Whole tenths of a canvas unit: finer than a pixel, and the record stays short.
    auto tenth = [](float v) { return std::round(v * 10.f) / 10.f; };
    j[std::string(kControls[i].id)] = {tenth(p.centre.x), tenth(p.centre.y), tenth(p.size)};
  }
  return j.dump();
}

std::optional<TouchLayout> TouchLayouts::Parse(std::string_view text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  TouchLayout layout = TouchLayout::Defaults();
  for (std::size_t i = 0; i < kTouchControlCount; ++i) {
    const auto it = j.find(std::string(kControls[i].id));
    if (it == j.end() || !it->is_array() || it->size() != 3) continue;
    float v[3] = {0, 0, 0};
    bool ok = true;
    for (std::size_t k = 0; k < 3 && ok; ++k) {
      // Far beyond any screen is no place: such a record was not written by the game.
      const double d = (*it)[k].is_number() ? (*it)[k].get<double>() : NAN;
      ok = std::isfinite(d) && std::fabs(d) < 1e6;
      v[k] = static_cast<float>(d);
    }
    if (ok) layout.places[i] = {{v[0], v[1]}, v[2]};
  }
  return layout;
}

bool TouchLayouts::Has(const ScreenClass& cls) const {
  return store_ && !store_->GetString(Key(cls)).empty();
}

TouchLayout TouchLayouts::Get(const ScreenClass& cls) const {
  if (!store_) return TouchLayout::Defaults();
  const std::string text = store_->GetString(Key(cls));
  if (text.empty()) return TouchLayout::Defaults();
  if (std::optional<TouchLayout> l = Parse(text)) return *l;
  if (log_) log_->Warn("the stored touch layout {} is unreadable; the default layout is used", Key(cls));
  return TouchLayout::Defaults();
}

void TouchLayouts::Set(const ScreenClass& cls, const TouchLayout& layout) {
  if (store_) store_->SetString(Key(cls), Format(layout));
  ++version_;
}

void TouchLayouts::Reset(const ScreenClass& cls) {
  // The store keeps no deletions: an empty record reads as no layout.
  if (store_ && store_->HasKey(Key(cls))) store_->SetString(Key(cls), "");
  ++version_;
}

TouchLayouts& FightTouchLayouts(Engine& engine) {
  if (TouchLayouts* l = engine.Find<TouchLayouts>()) return *l;
  auto made = std::make_shared<TouchLayouts>(engine.Find<SettingsStore>(), &engine.log());
  engine.Provide<TouchLayouts>(made);
  return *made;
}

}  // namespace vorlix
