/*
 * Lays out every canvas each frame, then turns raw pointers into calls on the controls beneath
 * them. Layout comes first because hit tests read the boxes it computes and the canvas list it
 * collects. It also records the pointer handlers on active objects, and captures whose handler is
 * not among them are dropped before any pointer is routed. A press creates a capture, which ties a
 * pointer to one handler until release; a long enough drag may hand it to a surrounding scroll
 * area.
 */
#include "platform/render/UiSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/UIGraphic.h"
#include "platform/render/UILayoutList.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIScrollView.h"

namespace vorlix {

UiSystem::UiSystem(Engine& engine, Input* input, const RenderDevice* device)
    : engine_(engine), input_(input), device_(device) {
  canvases_.reserve(16);
  live_.reserve(256);
  captures_.reserve(8);
}

// The device's output size wins over the window size, since the two can differ on a high-density
// display; the default serves when there is neither.
PixelSize UiSystem::ScreenSize() const {
  if (device_) return device_->OutputSize();
  if (input_) return input_->windowSize();
  return defaultScreen;
}

// Scales window coordinates to output pixels: with a 1280-wide window and a 2560-wide output, x =
// 100 becomes 200. A window without area returns the point unchanged, which avoids dividing by
// zero.
Vector2 UiSystem::ToPixels(Vector2 window) const {
  if (!input_) return window;
  const PixelSize w = input_->windowSize(), s = ScreenSize();
  if (w.w <= 0 || w.h <= 0) return window;
  return {window.x * static_cast<float>(s.w) / static_cast<float>(w.w),
          window.y * static_cast<float>(s.h) / static_cast<float>(w.h)};
}

void UiSystem::CollectCanvases() {
  canvases_.clear();
  auto scan = [&](Scene* scene) {
    if (!scene) return;
    for (const auto& o : scene->objects()) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) canvases_.push_back(c);
    }
  };
  // The persistent scene is scanned first and the sort is stable, so at equal sorting order its
  // canvases come before, and thus beneath, those of the active scene.
  scan(&engine_.persistentScene());
  scan(engine_.activeScene());
  // A stable insertion sort: there are few canvases, and std::stable_sort would allocate a buffer
  // every frame.
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
}

void UiSystem::LayoutAll() {
  CollectCanvases();
  live_.clear();
  const PixelSize screen = ScreenSize();
  for (Canvas* c : canvases_) {
    c->Resize(screen);
    LayoutNode(c->gameObject(), c->size(), {0.5f, 0.5f});
  }
}

// Works from parent to child, since a child's box depends on its parent's size and pivot. A child
// without a UIRect passes on the values it was given, so plain grouping objects do not disturb the
// layout.
void UiSystem::LayoutNode(GameObject& node, Vector2 size, Vector2 pivot) {
  for (Transform* ct : node.transform().children()) {
    GameObject& child = ct->gameObject();
    if (!child.activeSelf() || child.destroyed()) continue;
    Vector2 childSize = size, childPivot = pivot;
    if (UIRect* r = child.GetComponent<UIRect>()) {
      r->Layout(size, pivot);
      if (auto* list = child.GetComponent<UILayoutList>()) {
        list->Arrange(*r);
        // Arranging may have changed the fitted box's own size, so it is laid out again before its
        // children read it.
        if (list->fitContent) r->Layout(size, pivot);
      }
      childSize = r->size();
      childPivot = r->pivot;
    }
    for (const auto& comp : child.components())
      if (auto* h = dynamic_cast<const PointerHandler*>(comp.get())) live_.push_back(h);
    LayoutNode(child, childSize, childPivot);
  }
}

// Searches children from last to first and goes into each child before testing its own graphics,
// so what is drawn later is found first. `node` itself is not tested.
GameObject* UiSystem::HitNode(GameObject& node, Vector2 p) {
  const auto& children = node.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    GameObject& child = (*it)->gameObject();
    if (!child.activeInHierarchy() || child.destroyed()) continue;
    const UIRect* r = child.GetComponent<UIRect>();
    // A scroll area hides (and so shields) whatever of its content lies outside it.
    if (r && child.GetComponent<UIScrollView>() && !r->ContainsCanvasPoint(p)) continue;
    if (GameObject* hit = HitNode(child, p)) return hit;
    // An object without a box cannot be hit itself, but its children have been searched by now.
    if (!r) continue;
    for (const auto& comp : child.components()) {
      auto* g = dynamic_cast<const UIGraphic*>(comp.get());
      if (g && g->enabled() && g->raycastTarget && r->ContainsCanvasPoint(p)) return &child;
    }
  }
  return nullptr;
}

UiSystem::Hit UiSystem::HitAt(Vector2 screen) const {
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas* c = *it;
    if (GameObject* obj = HitNode(c->gameObject(), c->ScreenToCanvas(screen))) return {obj, c};
  }
  return {};
}

GameObject* UiSystem::HitTest(Vector2 screen) const {
  return HitAt(screen).object;
}

// Climbs from `obj` towards the root and returns the first enabled handler, with its object in
// `owner` when asked. With `dragsOnly` it passes over handlers that do not claim drags. A null
// `obj` gives null.
PointerHandler* UiSystem::HandlerOf(GameObject* obj, GameObject** owner, bool dragsOnly) {
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    GameObject& go = t->gameObject();
    for (const auto& comp : go.components()) {
      auto* h = dynamic_cast<PointerHandler*>(comp.get());
      if (!h || !comp->enabled() || (dragsOnly && !h->ClaimsDrags())) continue;
      if (owner) *owner = &go;
      return h;
    }
  }
  return nullptr;
}

// Compares addresses only and never follows `h`, so it can be asked about a handler that no longer
// exists.
bool UiSystem::IsLive(const PointerHandler* h) const {
  return std::find(live_.begin(), live_.end(), h) != live_.end();
}

void UiSystem::BeginFrame() {
  LayoutAll();
  // Controls that vanished or were hidden since last frame lose their pointers.
  std::erase_if(captures_, [&](const Capture& c) { return !IsLive(c.handler); });
  if (input_) RoutePointers();
}

// Needs a non-null `input_`, which BeginFrame checks. A new press gets its down call and then, in
// the same frame, a drag call with zero delta; if the pointer is also released in that frame, the
// up call follows.
void UiSystem::RoutePointers() {
  for (const Pointer& p : input_->pointers()) {
    const Vector2 px = ToPixels(p.position);
    auto cap =
        std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.pointer == p.id; });
    if (p.pressed && cap == captures_.end()) {
      const Hit hit = HitAt(px);
      GameObject* owner = nullptr;
      PointerHandler* h = HandlerOf(hit.object, &owner, false);
      if (h && h->WantsPointer()) {
        const Vector2 cp = hit.canvas->ScreenToCanvas(px);
        captures_.push_back({p.id, h, owner, hit.canvas, px, cp, cp});
        PointerEvent e{p.id, cp, cp, {}, p.isTouch};
        h->OnPointerDown(e);
        // Adding to the vector invalidates `cap`, so the capture is looked up again.
        cap = std::find_if(captures_.begin(), captures_.end(),
                           [&](const Capture& c) { return c.pointer == p.id; });
      }
    }
    if (cap == captures_.end()) continue;
    Capture& c = *cap;
    const Vector2 cp = c.canvas->ScreenToCanvas(px);
    PointerEvent e{p.id, cp, c.pressCanvas, cp - c.lastCanvas, p.isTouch};
    c.lastCanvas = cp;
    // The distance is in pixels and must exceed the threshold: at 10, a drag of exactly 10 stays
    // with the button. Without an area around it, the control keeps the pointer however far it
    // goes.
    if (!c.handler->ClaimsDrags() && (px - c.pressPixel).Length() > dragThresholdPixels && c.object) {
      GameObject* areaObj = nullptr;
      // The search starts at the parent, so only an area around the control can take over.
      Transform* up = c.object->transform().parent();
      if (PointerHandler* area = HandlerOf(up ? &up->gameObject() : nullptr, &areaObj, true)) {
        c.handler->OnPointerCancel();
        c.handler = area;
        c.object = areaObj;
        area->OnPointerDown(PointerEvent{p.id, c.pressCanvas, c.pressCanvas, {}, p.isTouch});
        e.delta = cp - c.pressCanvas;  // the area catches up with the whole drag so far
      }
    }
    c.handler->OnPointerDrag(e);
    if (p.released) {
      const Hit hit = HitAt(px);
      // Handlers are compared rather than objects, so a release above a child of the button, such
      // as an image on it, still counts as over the button.
      const bool over = HandlerOf(hit.object, nullptr, false) == c.handler;
      PointerHandler* h = c.handler;
      // The capture goes before the call, so the callback runs with the pointer already free. The
      // handler was copied first because erasing invalidates `c`.
      captures_.erase(cap);
      h->OnPointerUp(e, over);
    }
  }
  if (input_->wheel() != 0) {
    // The wheel goes to the nearest handler that claims drags, so it still scrolls a list when the
    // mouse is above a button in it.
    const Hit hit = HitAt(ToPixels(input_->mousePosition()));
    if (PointerHandler* area = HandlerOf(hit.object, nullptr, true)) area->OnScroll(input_->wheel());
  }
}

}  // namespace vorlix
