/*
 * Fades, tints and labels the fight's on-screen controls according to the device last used. Attach
 * looks up the buttons of the FightActions table, gives them a tint and a hidden hint, and stores
 * them in controls_. From then on Update detects the device, has RefreshHints rewrite the labels
 * when the device or the bindings change, and applies one shared tint to the buttons and the
 * stick.
 */
#include "fight/ControlsLook.h"

#include <algorithm>
#include <cmath>

#include "fight/FightControls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Graphic.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/render/UIGroupTint.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"

namespace vorlix {

std::string PadLabel(std::string_view pad) {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"lefttrigger", "LT"},
      {"righttrigger", "RT"},
      {"start", "Start"},
      {"back", "Back"},
      {"leftstick", "LS"},
      {"rightstick", "RS"},
      {"dpup", "D-pad up"},
      {"dpdown", "D-pad down"},
      {"dpleft", "D-pad left"},
      {"dpright", "D-pad right"},
  };
  for (const auto& [name, label] : kLabels)
    if (name == pad) return std::string(label);
  return std::string(pad);
}

void ControlsLook::PlaceHint(Control& c) {
  const UIRect* box = c.box;
  if (!box || !c.hintBox) return;
  // Centred on the button's foot, whatever pivot and scale the touch layout gave it.
  const float scale = box->transform().localScale.y;
  const Vector2 size = box->sizeDelta * scale;
  // The pivot offset leads from the anchored point to the middle: a 100 by 80 box with pivot (0,
  // 0) at (20, 30) has its centre at (70, 70), so the hint lands at y 70 - 40 + 14 = 44.
  const Vector2 centre =
      box->anchoredPosition + Vector2{(0.5f - box->pivot.x) * size.x, (0.5f - box->pivot.y) * size.y};
  c.hintBox->anchorMin = c.hintBox->anchorMax = box->anchorMin;
  c.hintBox->pivot = {0.5f, 0.5f};
  c.hintBox->anchoredPosition = centre + Vector2{0, -size.y * 0.5f + 14};
}

void ControlsLook::Start() {
  Attach();
}

void ControlsLook::Attach() {
  count_ = 0;
  for (const FightAction& a : FightActions()) {
    // Actions without a button, such as the four moves, get no entry, and the limit keeps count_
    // within the fixed array.
    if (a.button.empty() || count_ == kMax) continue;
    GameObject* o = engine().Find(a.button);
    if (!o) continue;
    Control& c = controls_[count_++];
    c.action = a.action;
    c.tint = o->GetComponent<UIGroupTint>();
    if (!c.tint) c.tint = &o->AddComponent<UIGroupTint>();
    // The hint is the button's sibling, so it stays readable while the button fades.
    const UIRect* box = o->GetComponent<UIRect>();
    GameObject* parent = o->transform().parent() ? &o->transform().parent()->gameObject() : o;
    UIRect& r = CreateUiObject(scene(), "keyHint", *parent);
    r.Place({0.5f, 0}, {0, 0}, {160, 28});
    c.box = box;
    c.hintBox = &r;
    PlaceHint(c);
    UIText& t = r.gameObject().AddComponent<UIText>();
    t.fontSize = 20;
    t.outline = true;
    t.raycastTarget = false;
    t.color = {1, 1, 0.85f, 1};
    c.hint = &t;
    r.gameObject().SetActive(false);
  }
  if (GameObject* stick = engine().Find("joystick")) {
    stick_ = stick->GetComponent<UIGroupTint>();
    if (!stick_) stick_ = &stick->AddComponent<UIGroupTint>();
  }
  // The first component that implements Tintable supplies the overlay's colour; with none, Update
  // treats the world as fully lit.
  if (shade)
    for (const auto& comp : shade->components())
      if (auto* t = dynamic_cast<Tintable*>(comp.get())) {
        shadeColor_ = t;
        break;
      }
}

std::string ControlsLook::HintOf(std::string_view action) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (controls_[i].action == action && controls_[i].hint && controls_[i].hint->gameObject().activeSelf())
      return controls_[i].hint->text;
  return {};
}

void ControlsLook::RefreshHints() {
  const Bindings& b = FightBindings(engine());
  for (std::size_t i = 0; i < count_; ++i) {
    Control& c = controls_[i];
    if (!c.hint) continue;
    const std::string& name = device_ == InputDevice::Pad ? b.Pad(c.action) : b.Key(c.action);
    // An action with no binding on this device hides its hint instead of showing an empty one.
    const bool show = device_ != InputDevice::Pointer && !name.empty();
    c.hint->gameObject().SetActive(show);
    if (show) c.hint->SetText(device_ == InputDevice::Pad ? PadLabel(name) : name);
  }
  hintsFor_ = device_;
  hintsVersion_ = b.version();
}

void ControlsLook::Update() {
  if (const Input* in = engine().Find<Input>()) {
    bool pointer = false;
    // Mouse travel counts above 2 units in a frame (4 squared), so a slight jolt does not take
    // over from the keys. Pointer input wins over keys and keys over the pad; with no input the
    // device stays as it was.
    for (const Pointer& p : in->pointers())
      pointer = pointer || p.pressed || (p.id == Input::kMousePointer && p.delta.SqrLength() > 4);
    if (pointer)
      device_ = InputDevice::Pointer;
    else if (in->FirstKeyDown() >= 0)
      device_ = InputDevice::Keyboard;
    else if (!in->FirstPadButtonDown().empty() || in->GetPadStick().Length() > 0.4f)
      device_ = InputDevice::Pad;
  }
  if (device_ != hintsFor_ || FightBindings(engine()).version() != hintsVersion_) RefreshHints();

  const float target = device_ == InputDevice::Pointer ? 1.f : kFaint;
  // The full range takes 0.3 s, so fading from 1 to 0.22 takes about 0.23 s; min and max stop the
  // step at the target.
  const float step = time().unscaledDeltaTime / kFadeSeconds;
  opacity_ = opacity_ < target ? std::min(target, opacity_ + step) : std::max(target, opacity_ - step);
  // The ultimate's darkening: the overlay's alpha is how dark the world is.
  const float dark = shadeColor_ ? std::clamp(shadeColor_->GetColor().a, 0.f, 1.f) : 0.f;
  // With an overlay alpha of 0.6 the colours drop to 0.4, while the opacity keeps its own value.
  const float light = 1 - dark;
  const Color tint{light, light, light, opacity_};
  for (std::size_t i = 0; i < count_; ++i) {
    if (controls_[i].tint) controls_[i].tint->tint = tint;
    // The player may move the buttons from the pause panel: the hints follow them.
    if (device_ != InputDevice::Pointer) PlaceHint(controls_[i]);
  }
  if (stick_) stick_->tint = tint;
}

}  // namespace vorlix
