/*
 * Edits a working copy of the touch layout, `layout_`, and stores it when a gesture ends. Drags,
 * pinches, the slider and the keys all end in MoveTo or Resize, which clamp the place, mark the
 * copy dirty and redraw. Commit then writes it under the screen class it was loaded for. A
 * control's place is an offset from its anchor, while pointers come in canvas points, so
 * CentreOnCanvas and MoveTo convert between the two. Update counts frames, which lets the key mode
 * tell one Enter press from the next.
 */
#include "ui/TouchLayoutPage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/Strings.h"
#include "fight/FightServices.h"
#include "fight/TouchControlsPlacer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"

namespace vorlix {
namespace {

constexpr Color kChosen{1, 0.84f, 0.35f, 1};
constexpr Color kEdge{1, 1, 1, 0.55f};
constexpr float kSizeStep = 12;     // canvas units a - or + press changes
constexpr float kKeyMoveSpeed = 5;  // canvas units a frame while an arrow is held
constexpr float kKeySizeSpeed = 2;  // canvas units a frame while + or - is held

// A class of width 16 and height 9 gives "16:9".
std::string ScreenText(const ScreenClass& c) {
  return std::to_string(c.w) + ":" + std::to_string(c.h);
}

}  // namespace

void TouchLayoutPage::Open(GameObject* from) {
  backTo = from;
  if (from) from->SetActive(false);
  gameObject().SetActive(true);
  PlaySound(engine(), "button");
}

void TouchLayoutPage::OnBack() {
  // While a control moves by keys, the first Back only lets it go. The next one closes the page.
  if (keyMoving_) {
    EndKeyMove();
    return;
  }
  // Stored before `backTo` shows again. OnDisable commits too, but finds nothing dirty by then.
  Commit();
  gameObject().SetActive(false);
  if (backTo) backTo->SetActive(true);
  PlaySound(engine(), "button");
}

void TouchLayoutPage::OnEnable() {
  dragPointer_ = kNone;
  // OnDisable does not clear a drag or pinch that was under way, so each opening starts clean
  // here.
  pinch_ = regrab_ = keyMoving_ = false;
  if (keyMoveMode) keyMoveMode->SetActive(false);
  selected_ = 0;
  Load();
  if (message) message->SetText(Tr(engine(), "touchlayout.hint"));
  ShowStatus();
}

// Hiding the page by any route stores the last change. The key mode is dropped without EndKeyMove,
// so no focus moves on a page that is going.
void TouchLayoutPage::OnDisable() {
  Commit();
  keyMoving_ = false;
  if (keyMoveMode) keyMoveMode->SetActive(false);
}

Vector2 TouchLayoutPage::CanvasSize() const {
  return canvas ? canvas->size() : Vector2{1280, 720};
}

void TouchLayoutPage::Load() {
  // Remembered so that Update can notice a change of canvas size.
  loadedFor_ = CanvasSize();
  class_ = ScreenClassOf(loadedFor_);
  layout_ = ClampLayout(FightTouchLayouts(engine()).Get(class_), loadedFor_);
  // The clamping above may alter the loaded layout, but that alone does not count as a change to
  // store.
  dirty_ = false;
  if (screenName) screenName->SetText(Tr(engine(), "touchlayout.for_screen") + " " + ScreenText(class_));
  Show();
}

void TouchLayoutPage::Show() {
  for (std::size_t i = 0; i < kTouchControlCount; ++i) {
    Handle& h = handles[i];
    if (h.rect) PlaceTouchControl(*h.rect, i, layout_.places[i]);
    if (h.look) {
      const bool chosen = static_cast<int>(i) == selected_;
      h.look->outlineColor = chosen ? kChosen : kEdge;
      // The outline is drawn in the control's own units: keep it as thick on screen at any size.
      const float scale = std::max(TouchScale(i, layout_.places[i]), 0.1f);
      // At scale 2 a chosen control gets 6 / 2 = 3 units, drawn twice as large, so 6 again. The
      // floor of 0.1 keeps the divisor above zero.
      h.look->outlineWidth = (chosen ? 6.f : 3.f) / scale;
    }
  }
}

void TouchLayoutPage::ShowStatus() {
  if (!status || selected_ < 0) return;
  const auto i = static_cast<std::size_t>(selected_);
  status->SetText(Tr(engine(), std::string(TouchControls()[i].label)) + " - " +
                  Tr(engine(), "touchlayout.size") + " " +
                  std::to_string(static_cast<int>(std::lround(layout_.places[i].size))));
}

Vector2 TouchLayoutPage::CentreOnCanvas(std::size_t index) const {
  const Vector2 c = CanvasSize();
  const Vector2 anchor = TouchControls()[index].anchor;
  // The anchor is a fraction of the canvas. On 1280 by 720, anchor (1, 0) with centre (-200, 150)
  // gives the point (1080, 150).
  return Vector2{anchor.x * c.x, anchor.y * c.y} + layout_.places[index].centre;
}

void TouchLayoutPage::Select(std::size_t index) {
  if (index >= kTouchControlCount) return;
  selected_ = static_cast<int>(index);
  Show();
  ShowStatus();
}

void TouchLayoutPage::MoveTo(std::size_t index, Vector2 at) {
  if (index >= kTouchControlCount) return;
  const Vector2 c = CanvasSize();
  const Vector2 anchor = TouchControls()[index].anchor;
  TouchPlace p = layout_.places[index];
  // The reverse of CentreOnCanvas: the point (1080, 150) with anchor (1, 0) on 1280 by 720 is kept
  // as (-200, 150).
  p.centre = at - Vector2{anchor.x * c.x, anchor.y * c.y};
  layout_.places[index] = ClampPlace(index, p, c);
  // MoveTo does not store, so a drag can call it many times and write once at its end.
  dirty_ = true;
  Show();
  ShowStatus();
}

void TouchLayoutPage::Resize(std::size_t index, float size) {
  if (index >= kTouchControlCount) return;
  TouchPlace p = layout_.places[index];
  p.size = size;
  // The centre goes through the clamp together with the new size, so a control grown near an edge
  // still obeys the screen limits.
  layout_.places[index] = ClampPlace(index, p, CanvasSize());
  dirty_ = true;
  Show();
  ShowStatus();
}

float TouchLayoutPage::SizeFraction() const {
  if (selected_ < 0) return 0;
  const TouchControlDef& control = TouchControls()[static_cast<std::size_t>(selected_)];
  // With limits 80 and 200, a size of 110 gives 30 / 120 = 0.25. The two limits must differ, as
  // their difference is the divisor.
  return Clamp01((layout_.places[static_cast<std::size_t>(selected_)].size - control.minSize) /
                 (control.maxSize - control.minSize));
}

void TouchLayoutPage::SetSizeFraction(float fraction) {
  if (selected_ < 0) return;
  const TouchControlDef& control = TouchControls()[static_cast<std::size_t>(selected_)];
  // The reverse of SizeFraction: 0.25 between 80 and 200 gives 110. Fractions outside 0..1 stop at
  // the limits.
  Resize(static_cast<std::size_t>(selected_), Lerp(control.minSize, control.maxSize, Clamp01(fraction)));
}

void TouchLayoutPage::StepSize(int way) {
  if (selected_ < 0) return;
  const auto i = static_cast<std::size_t>(selected_);
  Resize(i, layout_.places[i].size + kSizeStep * static_cast<float>(way));
  Commit();
}

void TouchLayoutPage::Commit() {
  // Callers may commit freely, since an unchanged layout writes nothing.
  if (!dirty_) return;
  FightTouchLayouts(engine()).Set(class_, layout_);
  dirty_ = false;
}

void TouchLayoutPage::Defaults() {
  FightTouchLayouts(engine()).Reset(class_);
  // Load reads from the store, so the reset has to come first. It also drops an edit not yet
  // stored.
  Load();
  if (message) message->SetText(Tr(engine(), "touchlayout.defaults_done"));
  ShowStatus();
  PlaySound(engine(), "button");
}

void TouchLayoutPage::BeginDrag(std::size_t index, long long pointer, Vector2 at) {
  // A second finger while one holds a control is the other half of a pinch, not a new drag.
  if (dragPointer_ != kNone || index >= kTouchControlCount) return;
  // Touching a control ends the key mode first, which stores what the keys changed.
  if (keyMoving_) EndKeyMove();
  Select(index);
  dragPointer_ = pointer;
  // Keeps the control from jumping under the finger. With its centre at (300, 200) and the finger
  // at (310, 190) this is (-10, 10), so a finger at (330, 190) puts the centre at (320, 200).
  grab_ = CentreOnCanvas(index) - at;
  regrab_ = false;
}

void TouchLayoutPage::Drag(std::size_t index, long long pointer, Vector2 at) {
  if (pointer != dragPointer_ || static_cast<int>(index) != selected_) return;
  // During a pinch the holding finger moves too, but that must only size the control. The old
  // `grab_` no longer fits afterwards, hence `regrab_`.
  if (pinch_) {
    regrab_ = true;
    return;
  }
  // The first move after a pinch only measures the offset anew and moves nothing, so the control
  // does not leap.
  if (regrab_) {
    grab_ = CentreOnCanvas(index) - at;
    regrab_ = false;
    return;
  }
  MoveTo(index, at + grab_);
}

void TouchLayoutPage::EndDrag(long long pointer) {
  // A lifted finger that does not own the drag leaves it running.
  if (pointer != dragPointer_) return;
  dragPointer_ = kNone;
  Commit();
}

void TouchLayoutPage::StartKeyMove(std::size_t index) {
  // The Enter that let a control go reaches the page's focus too: it must not take it again.
  if (index >= kTouchControlCount || keyMoveEnded_ == frame_) return;
  Select(index);
  keyMoving_ = true;
  // The Enter that started the mode may still read as pressed in this frame. UpdateKeyMove waits
  // for a later frame, or it would end the mode at once.
  keyMoveFrom_ = frame_;
  // A focus group of its own with no buttons is the newest on screen: the page's focus stays put
  // while the arrows move the control, and Esc comes here.
  if (keyMoveMode) keyMoveMode->SetActive(true);
  if (message) message->SetText(Tr(engine(), "touchlayout.key_hint"));
}

void TouchLayoutPage::EndKeyMove() {
  if (!keyMoving_) return;
  keyMoving_ = false;
  // StartKeyMove refuses to start again in this same frame.
  keyMoveEnded_ = frame_;
  if (keyMoveMode) keyMoveMode->SetActive(false);
  Commit();
  if (message) message->SetText(Tr(engine(), "touchlayout.hint"));
  ShowStatus();
  // Focus goes back to the control just let go, so the arrows carry on from there.
  if (focus && selected_ >= 0) focus->Focus(handles[static_cast<std::size_t>(selected_)].key);
}

// Takes the first two held pointers in the input's list, wherever they lie, and sizes the chosen
// control by how far their distance has changed.
void TouchLayoutPage::UpdatePinch() {
  const Input* in = engine().Find<Input>();
  if (!in) return;
  const Pointer* a = nullptr;
  const Pointer* b = nullptr;
  for (const Pointer& p : in->pointers()) {
    if (!p.held) continue;
    if (!a)
      a = &p;
    else if (!b)
      b = &p;
  }
  if (!a || !b || selected_ < 0) {
    // Fewer than two fingers are left: a running pinch ends and its size is stored.
    if (pinch_) {
      pinch_ = false;
      Commit();
    }
    return;
  }
  const float distance = (a->position - b->position).Length();
  const auto i = static_cast<std::size_t>(selected_);
  if (!pinch_) {
    // The first distance becomes a divisor below, so fingers almost on one point do not start a
    // pinch yet.
    if (distance < 1) return;
    pinch_ = true;
    pinchFrom_ = distance;
    pinchSizeFrom_ = layout_.places[i].size;
    return;
  }
  // Measured from the pinch's start and not from the last frame, so errors do not add up. A width
  // of 100 with fingers going from 200 to 300 apart becomes 150.
  Resize(i, pinchSizeFrom_ * distance / pinchFrom_);
}

void TouchLayoutPage::UpdateKeyMove() {
  const Input* in = engine().Find<Input>();
  if (!keyMoving_ || !in || frame_ <= keyMoveFrom_ || selected_ < 0) return;
  if (in->GetKeyDown("Return") || in->GetKeyDown("Keypad Enter") ||
      in->GetPadButtonDown(SDL_CONTROLLER_BUTTON_A)) {
    EndKeyMove();
    return;
  }
  const auto i = static_cast<std::size_t>(selected_);
  // Opposite keys cancel out, and the stick adds to them. Up is positive y.
  Vector2 way;
  if (in->GetKey("Left") || in->GetPadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) way.x -= 1;
  if (in->GetKey("Right") || in->GetPadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) way.x += 1;
  if (in->GetKey("Up") || in->GetPadButton(SDL_CONTROLLER_BUTTON_DPAD_UP)) way.y += 1;
  if (in->GetKey("Down") || in->GetPadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) way.y -= 1;
  way += in->GetPadStick();
  // The limit is on the squared length, so a stick tilt of 0.01 or less is ignored and a resting
  // stick does not mark the layout dirty.
  if (way.SqrLength() > 1e-4f) MoveTo(i, CentreOnCanvas(i) + way * kKeyMoveSpeed);
  float grow = 0;
  if (in->GetKey("=") || in->GetKey("Keypad +") || in->GetPadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER))
    grow += 1;
  if (in->GetKey("-") || in->GetKey("Keypad -") || in->GetPadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER))
    grow -= 1;
  // Like the move above, this is stored when EndKeyMove commits.
  if (grow != 0) Resize(i, layout_.places[i].size + grow * kKeySizeSpeed);
}

void TouchLayoutPage::Update() {
  ++frame_;
  // The window changed shape while the page is open: show (and edit) the layout of the new shape.
  const Vector2 size = CanvasSize();
  // A change of size waits until no finger drags or pinches, because `grab_` and the pinch's start
  // were measured on the old canvas.
  if (!(size == loadedFor_) && dragPointer_ == kNone && !pinch_) {
    // Must run before Load changes `class_`, or the edit would be stored under the new shape.
    Commit();
    if (ScreenClassOf(size) == class_) {
      loadedFor_ = size;
      // Same shape, other size: the copy in hand is kept and only fitted to the new canvas.
      layout_ = ClampLayout(layout_, size);
      Show();
    } else {
      Load();
    }
  }
  UpdatePinch();
  UpdateKeyMove();
}

void TouchLayoutHandle::OnPointerDown(const PointerEvent& e) {
  // A handle follows one pointer at a time. Further fingers on it are ignored until that one lifts
  // or is cancelled.
  if (!page || pointer_ != kNone) return;
  pointer_ = e.pointerId;
  page->BeginDrag(index, e.pointerId, e.position);
}

void TouchLayoutHandle::OnPointerDrag(const PointerEvent& e) {
  if (page && e.pointerId == pointer_) page->Drag(index, e.pointerId, e.position);
}

void TouchLayoutHandle::OnPointerUp(const PointerEvent& e, bool) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNone;
  // The page checks the pointer again, since it may have refused this one while another finger
  // held a control.
  if (page) page->EndDrag(e.pointerId);
}

// A cancelled touch ends like a lifted one: the control stays where it was dragged and the place
// is stored.
void TouchLayoutHandle::OnPointerCancel() {
  if (pointer_ == kNone) return;
  const long long p = pointer_;
  pointer_ = kNone;
  if (page) page->EndDrag(p);
}

void TouchSizeSlider::SetFrom(Vector2 at) {
  const UIRect* r = gameObject().GetComponent<UIRect>();
  if (!page || !r) return;
  const Rect box = r->CanvasBounds();
  if (box.w <= 0) return;
  // On a track starting at x 100 and 400 wide, a press at x 200 gives 0.25. Dragging past an end
  // is clamped by the page.
  page->SetSizeFraction((at.x - box.x) / box.w);
}

void TouchSizeSlider::OnPointerDown(const PointerEvent& e) {
  SetFrom(e.position);
}

void TouchSizeSlider::OnPointerDrag(const PointerEvent& e) {
  SetFrom(e.position);
}

void TouchSizeSlider::OnPointerUp(const PointerEvent&, bool) {
  // Dragging changes the size again and again, and the release stores it once.
  if (page) page->Commit();
}

void TouchSizeSlider::LateUpdate() {
  if (!page) return;
  // Read anew in each LateUpdate, so the slider also follows pinches, keys and the step buttons.
  const float f = page->SizeFraction();
  if (fill) fill->SetFillAmount(f);
  const UIRect* r = gameObject().GetComponent<UIRect>();
  // The offset counts from the track's middle: 0.25 on a width of 400 gives -100.
  if (knob && r) knob->anchoredPosition = {(f - 0.5f) * r->sizeDelta.x, 0};
}

}  // namespace vorlix
