/*
 * Lets one panel at a time be worked by keys or a controller. Panels that are enabled register in
 * a list shared through the engine and get a rising number, and the highest number answers. Each
 * frame that panel turns input into a back step, a focus move or a press, and the late update then
 * puts the ring on the focused control. The shared list also records the frame of the last back or
 * press, so one key does not act on two panels.
 */
#include "platform/render/UiFocus.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIScrollView.h"

namespace vorlix {
namespace {

/// The groups shown now, and a counter telling which was shown last (that one answers the keys).
struct FocusGroups {
  unsigned long long ticks = 0;
  std::vector<UiFocusGroup*> shown;
  /// The frame a group last acted on a key: one press acts once, though it closes a panel (or
  /// opens one) and so hands the keys on within the frame.
  long long actedFrame = -1;
};

// Creates the shared record on first use. Code that only asks a question uses `Find` instead and
// treats a lacking record as no group shown.
FocusGroups& GroupsOf(Engine& engine) {
  FocusGroups* g = engine.Find<FocusGroups>();
  if (!g) {
    auto made = std::make_shared<FocusGroups>();
    made->shown.reserve(16);
    engine.Provide<FocusGroups>(made);
    g = made.get();
  }
  return *g;
}

Vector2 CentreOf(const Component& c) {
  const auto* r = c.gameObject().GetComponent<UIRect>();
  return r ? r->CanvasBounds().center() : c.transform().position().xy();
}

// A button must be both interactable and focusable, while a toggle only has to be interactable.
// Other component types are refused, which is what lets `Targets` start from a list of plain
// components.
bool Usable(const Component& c) {
  if (!c.isActiveAndEnabled() || !c.gameObject().GetComponent<UIRect>()) return false;
  if (const auto* b = dynamic_cast<const UIButton*>(&c)) return b->interactable && b->focusable;
  if (const auto* t = dynamic_cast<const UIToggle*>(&c)) return t->interactable;
  return false;
}

}  // namespace

UiFocusGroup* UiFocusGroup::Top(Engine& engine) {
  const FocusGroups* groups = engine.Find<FocusGroups>();
  if (!groups) return nullptr;
  // If A is enabled with number 1 and B with 2, B answers; turning A off and on again gives it 3
  // and puts it back on top.
  UiFocusGroup* top = nullptr;
  for (UiFocusGroup* g : groups->shown)
    if (!top || g->enabledAt_ > top->enabledAt_) top = g;
  return top;
}

// The search starts at `o` itself and passes over disabled groups, so their controls count for the
// next enabled group above.
UiFocusGroup* UiFocusGroup::Owner(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<UiFocusGroup>(); g && g->isActiveAndEnabled()) return g;
  return nullptr;
}

bool UiFocusGroup::KeysReach(const GameObject& o) {
  UiFocusGroup* top = Top(o.engine());
  // Two nulls also match: with no group shown, an object outside any group can be reached, but
  // once a panel is up it cannot.
  return top == Owner(o);
}

bool UiFocusGroup::answering() const {
  return Top(engine()) == this;
}

bool UiFocusGroup::KeyTaken(Engine& engine) {
  const FocusGroups* groups = engine.Find<FocusGroups>();
  // The mark needs no reset, since the frame count moves past it.
  return groups && groups->actedFrame == engine.time().frameCount;
}

void UiFocusGroup::OnEnable() {
  FocusGroups& groups = GroupsOf(engine());
  // Numbers start at 1 and are renewed on each enable, so reopening a panel brings it above those
  // already shown.
  enabledAt_ = ++groups.ticks;
  groups.shown.push_back(this);
  shown_ = false;
  focused_ = nullptr;
}

void UiFocusGroup::OnDisable() {
  if (auto* groups = engine().Find<FocusGroups>()) std::erase(groups->shown, this);
  focused_ = nullptr;
  shown_ = false;
  if (ring_) ring_->SetActive(false);
}

std::vector<Component*> UiFocusGroup::Targets() const {
  std::vector<Component*> all;
  gameObject().GetComponentsInChildren(all);
  // Comparing the owner drops controls of an enabled group nested inside this one. It also leaves
  // the list empty while this group is disabled.
  std::erase_if(all, [this](Component* c) { return !Usable(*c) || Owner(c->gameObject()) != this; });
  return all;
}

// Searches usable targets only, so a default or back button that is not interactable is not found
// and the caller's fallback applies.
UIButton* UiFocusGroup::ButtonWithHotkey(const char* key) const {
  for (Component* c : Targets())
    if (auto* b = dynamic_cast<UIButton*>(c); b && b->hotkey == key) return b;
  return nullptr;
}

void UiFocusGroup::Focus(Component* target) {
  focused_ = target;
  shown_ = target != nullptr;
  // A button of a scrolling list comes into view as the focus reaches it.
  if (target)
    if (auto* list = target->gameObject().GetComponentInParent<UIScrollView>())
      if (const auto* box = target->gameObject().GetComponent<UIRect>()) list->ShowChild(*box);
  PlaceRing();
}

void UiFocusGroup::Move(Vector2 way) {
  const std::vector<Component*> targets = Targets();
  if (targets.empty()) return;
  // With no usable focus the first key only picks a starting point, the default button or else the
  // first target, and does not move on from it.
  if (!focused_ || std::find(targets.begin(), targets.end(), focused_) == targets.end()) {
    UIButton* first = ButtonWithHotkey("Return");
    Focus(first ? static_cast<Component*>(first) : targets.front());
    return;
  }
  // The nearest target ahead, distance across the way counting double so rows and columns win;
  // one far off to the side (more than twice as far across as ahead) is not "that way".
  const Vector2 from = CentreOf(*focused_);
  Component* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Component* c : targets) {
    if (c == focused_) continue;
    const Vector2 d = CentreOf(*c) - from;
    const float along = d.x * way.x + d.y * way.y;
    // Drops targets behind or level with the focus. A zero `way` makes `along` 0 for every target,
    // so nothing is chosen and the current focus stays.
    if (along <= 1) continue;
    const float across = std::fabs(d.x * way.y - d.y * way.x);
    if (across > 2 * along) continue;
    // Going up, a target 100 ahead and 30 aside scores 160 and loses to one 150 straight ahead.
    // One 40 ahead and 90 aside was already dropped, as 90 is more than 80.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  // With nothing that way the focus stays put, but the call still shows a ring that a pointer
  // press had hidden.
  Focus(best ? best : focused_);
}

void UiFocusGroup::Press() {
  const std::vector<Component*> targets = Targets();
  const bool focusUsable = focused_ && std::find(targets.begin(), targets.end(), focused_) != targets.end();
  if (!shown_ || !focusUsable) {
    // Before the arrows are used, Enter is the panel's own shortcut (play, fight, next).
    if (UIButton* def = ButtonWithHotkey("Return")) {
      def->Click();
      return;
    }
    // Without a default button, the first press only shows the focus; a second one presses it.
    Move({0, 0});
    return;
  }
  if (auto* b = dynamic_cast<UIButton*>(focused_))
    b->Click();
  else if (auto* t = dynamic_cast<UIToggle*>(focused_))
    t->OnPointerUp(PointerEvent{}, true);
}

void UiFocusGroup::Back() {
  // A listener replaces the default behaviour entirely: the back button is not clicked as well.
  if (onBack.ListenerCount() > 0) {
    onBack.Invoke();
    return;
  }
  if (UIButton* back = ButtonWithHotkey("Escape")) {
    back->Click();
    return;
  }
  // A popup with one button (an "OK") has no other way out.
  const std::vector<Component*> targets = Targets();
  // The count includes toggles, so a panel with one button and one toggle does nothing here.
  if (targets.size() == 1)
    if (auto* only = dynamic_cast<UIButton*>(targets.front())) only->Click();
}

void UiFocusGroup::Update() {
  const Input* in = engine().Find<Input>();
  if (!in || !answering() || KeyTaken(engine())) return;
  for (const Pointer& p : in->pointers())
    if (p.pressed) shown_ = false;
  FocusGroups& groups = GroupsOf(engine());
  const long long frame = engine().time().frameCount;
  const bool back = in->GetKeyDown("Escape") || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_B) ||
                    (!backKey.empty() && in->GetKeyDown(backKey)) ||
                    (!backPad.empty() && in->GetPadButtonDown(backPad));
  if (back) {
    // Marked before acting, because going back may close this panel and let another group become
    // the top one within the same frame.
    groups.actedFrame = frame;
    Back();
    return;
  }
  // Placed after the back check, so a panel that takes the other keys can still be left.
  if (keysTaken) return;
  // SDL_CONTROLLER_BUTTON_DPAD_UP, _DOWN, _LEFT, _RIGHT are 11 to 14.
  static const int kUp = Input::ScancodeFromName("Up"), kDown = Input::ScancodeFromName("Down");
  static const int kLeft = Input::ScancodeFromName("Left"), kRight = Input::ScancodeFromName("Right");
  const Vector2 stick = in->GetPadStick();
  int stickWay = -1;
  if (stick.Length() > 0.6f)
    stickWay = std::fabs(stick.x) > std::fabs(stick.y) ? (stick.x > 0 ? 3 : 2) : (stick.y > 0 ? 0 : 1);
  // Only a change of way counts, so holding the stick moves the focus once; letting it return to
  // the centre resets it to -1.
  const bool stickNew = stickWay >= 0 && stickWay != lastStickWay_;
  lastStickWay_ = stickWay;
  const bool press =
      in->GetKeyDown("Return") || in->GetKeyDown("KP Enter") || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_A);
  // Plain moves leave the frame unmarked; only back and press use it up. When an arrow and a press
  // come together, the move wins and the press is dropped.
  if (press) groups.actedFrame = frame;
  if (in->GetKeyDown(kUp) || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_UP) ||
      (stickNew && stickWay == 0))
    Move({0, 1});
  else if (in->GetKeyDown(kDown) || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ||
           (stickNew && stickWay == 1))
    Move({0, -1});
  else if (in->GetKeyDown(kLeft) || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
           (stickNew && stickWay == 2))
    Move({-1, 0});
  else if (in->GetKeyDown(kRight) || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ||
           (stickNew && stickWay == 3))
    Move({1, 0});
  else if (press)
    Press();
}

// Checked every frame, so the ring also goes away when its control is disabled or a newer panel
// opens without a key reaching this group.
void UiFocusGroup::LateUpdate() {
  PlaceRing();
}

void UiFocusGroup::PlaceRing() {
  // Under a newer panel the ring waits: it shows where the keys act.
  const bool show = shown_ && focused_ && focused_->isActiveAndEnabled() && answering();
  if (!show) {
    if (ring_) ring_->SetActive(false);
    return;
  }
  if (!ring_) {
    UIRect& r = CreateUiObject(scene(), "focusRing", focused_->gameObject());
    auto& ring = r.gameObject().AddComponent<UIPanel>();
    // A clear fill leaves only the outline visible over the control.
    ring.color = {1, 1, 1, 0};
    ring.outlineColor = {1, 0.9f, 0.3f, 1};
    ring.outlineWidth = 4;
    ring.raycastTarget = false;
    ring_ = &r.gameObject();
  }
  if (&ring_->transform().parent()->gameObject() != &focused_->gameObject()) {
    ring_->transform().SetParent(&focused_->transform(), false);
    // The ring follows the button's outline: round around a round button, a capsule around a capsule.
    auto* ring = ring_->GetComponent<UIPanel>();
    const auto* face = focused_->gameObject().GetComponent<UIImage>();
    const ImageShape shape = face ? face->shape : ImageShape::RoundedRect;
    ring->shape =
        shape == ImageShape::Circle || shape == ImageShape::Capsule ? shape : ImageShape::RoundedRect;
    ring->cornerRadius = (face && face->shape == ImageShape::RoundedRect ? face->cornerRadius : 12) + 6;
  }
  // A negative inset makes the ring stand 6 units outside the control on every side.
  ring_->GetComponent<UIRect>()->Stretch(-6);
  ring_->SetActive(true);
}

}  // namespace vorlix
