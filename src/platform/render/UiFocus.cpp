#include "platform/render/UiFocus.h"

#include <SDL.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"

namespace vorlix {
namespace {

/// Which group is on top: the one enabled last, by a counter the engine keeps.
struct FocusClock {
  unsigned long long ticks = 0;
};

unsigned long long NextTick(Engine& engine) {
  FocusClock* c = engine.Find<FocusClock>();
  if (!c) {
    auto made = std::make_shared<FocusClock>();
    engine.Provide<FocusClock>(made);
    c = made.get();
  }
  return ++c->ticks;
}

std::vector<UiFocusGroup*> ActiveGroups(Engine& engine) {
  std::vector<UiFocusGroup*> out;
  for (Scene* scene : {engine.activeScene(), &engine.persistentScene()}) {
    if (!scene) continue;
    for (const auto& o : scene->objects())
      if (!o->destroyed() && o->activeInHierarchy())
        if (auto* g = o->GetComponent<UiFocusGroup>(); g && g->enabled()) out.push_back(g);
  }
  return out;
}

Vector2 CentreOf(const UIButton& b) {
  const auto* r = b.gameObject().GetComponent<UIRect>();
  return r ? r->CanvasBounds().center() : b.transform().position().xy();
}

}  // namespace

void UiFocusGroup::OnEnable() {
  enabledAt_ = NextTick(engine());
  shown_ = false;
  focused_ = nullptr;
}

void UiFocusGroup::OnDisable() {
  focused_ = nullptr;
  shown_ = false;
  if (ring_) ring_->SetActive(false);
}

bool UiFocusGroup::IsTop() const {
  for (UiFocusGroup* g : ActiveGroups(engine()))
    if (g != this && g->enabledAt_ > enabledAt_) return false;
  return true;
}

std::vector<UIButton*> UiFocusGroup::Buttons() const {
  std::vector<UIButton*> all;
  gameObject().GetComponentsInChildren(all);
  std::erase_if(all, [](UIButton* b) {
    return !b->interactable || !b->isActiveAndEnabled() || !b->gameObject().GetComponent<UIRect>();
  });
  return all;
}

void UiFocusGroup::Focus(UIButton* b) {
  focused_ = b;
  shown_ = b != nullptr;
  PlaceRing();
}

void UiFocusGroup::Move(Vector2 way) {
  const std::vector<UIButton*> buttons = Buttons();
  if (buttons.empty()) return;
  if (!focused_ || std::find(buttons.begin(), buttons.end(), focused_) == buttons.end()) {
    Focus(buttons.front());
    return;
  }
  // The nearest button ahead, distance across the way counting double so rows and columns win.
  const Vector2 from = CentreOf(*focused_);
  UIButton* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (UIButton* b : buttons) {
    if (b == focused_) continue;
    const Vector2 d = CentreOf(*b) - from;
    const float along = d.x * way.x + d.y * way.y;
    if (along <= 1) continue;
    const float across = std::fabs(d.x * way.y - d.y * way.x);
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  Focus(best ? best : focused_);
}

void UiFocusGroup::Update() {
  const Input* in = engine().Find<Input>();
  if (!in || !IsTop()) return;
  for (const Pointer& p : in->pointers())
    if (p.pressed) shown_ = false;
  // SDL_CONTROLLER_BUTTON_DPAD_UP, _DOWN, _LEFT, _RIGHT are 11 to 14.
  static const int kUp = Input::ScancodeFromName("Up"), kDown = Input::ScancodeFromName("Down");
  static const int kLeft = Input::ScancodeFromName("Left"), kRight = Input::ScancodeFromName("Right");
  const Vector2 stick = in->GetPadStick();
  int stickWay = -1;
  if (stick.Length() > 0.6f)
    stickWay = std::fabs(stick.x) > std::fabs(stick.y) ? (stick.x > 0 ? 3 : 2) : (stick.y > 0 ? 0 : 1);
  const bool stickNew = stickWay >= 0 && stickWay != lastStickWay_;
  lastStickWay_ = stickWay;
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
  else if (in->GetKeyDown("Return") || in->GetKeyDown("KP Enter") ||
           in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_A)) {
    if (!focused_ || !shown_)
      Move({0, 0});
    else
      focused_->Click();
  } else if (in->GetKeyDown("Escape") || in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_B)) {
    onBack.Invoke();
  }
}

void UiFocusGroup::LateUpdate() {
  PlaceRing();
}

void UiFocusGroup::PlaceRing() {
  const bool show = shown_ && focused_ && focused_->isActiveAndEnabled();
  if (!show) {
    if (ring_) ring_->SetActive(false);
    return;
  }
  if (!ring_) {
    UIRect& r = CreateUiObject(scene(), "focusRing", focused_->gameObject());
    auto& ring = r.gameObject().AddComponent<UIPanel>();
    ring.color = {1, 1, 1, 0};
    ring.outlineColor = {1, 0.9f, 0.3f, 1};
    ring.outlineWidth = 4;
    ring.raycastTarget = false;
    ring_ = &r.gameObject();
  }
  if (&ring_->transform().parent()->gameObject() != &focused_->gameObject())
    ring_->transform().SetParent(&focused_->transform(), false);
  ring_->GetComponent<UIRect>()->Stretch(-6);
  ring_->SetActive(true);
}

}  // namespace vorlix
