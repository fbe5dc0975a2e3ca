/*
 * Turns a stream of events into one frame's view of keys, pointers, controllers and window. The
 * driving calls only append to queue_; BeginFrame drops the previous frame's edges, applies the
 * queue up to its first frame break through Apply, then calls Pump, where a derived class can send
 * live events through the same Apply. Readers therefore see held state plus the edges of the
 * current frame, and those edges last until the next BeginFrame, which has to run before the
 * frame's readers.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlix {
namespace {

// Rescales what is left outside the dead zone so the result grows from 0 at its edge instead of
// jumping. With dz 0.2, an input of 0.2 gives 0, 0.6 gives 0.5 and -1 gives -1.
float DeadZone(float v, float dz) {
  const float a = std::fabs(v);
  if (a <= dz) return 0;
  return std::copysign(std::min(1.f, (a - dz) / (1.f - dz)), v);
}

}  // namespace

Input::Input(PixelSize windowSize) : window_(windowSize) {
  pointers_.reserve(16);
  queue_.reserve(64);
  applying_.reserve(64);
}

std::string Input::KeyName(int scancode) {
  if (!Valid(scancode)) return {};
  return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

// Does nothing for an unknown instance, so the controller's PadAdded must have been applied first.
void Input::NameController(int instance, std::string name) {
  if (Pad* p = FindPad(instance)) p->name = std::move(name);
}

// When several keys went down in one frame the lowest scancode wins, not the one pressed earliest.
int Input::FirstKeyDown() const {
  if (blockKeys) return -1;
  for (int i = 0; i < kKeyCount; ++i)
    if (down_[static_cast<std::size_t>(i)]) return i;
  return -1;
}

std::string Input::FirstPadButtonDown() const {
  if (blockKeys) return {};
  for (const Pad& p : pads_) {
    if (&p != &pads_.front()) break;  // the first connected controller only
    for (int b = 0; b < kPadButtons; ++b)
      if (p.down[static_cast<std::size_t>(b)])
        if (const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)))
          return n;
    // Triggers are axes without button events, so a press is the move past half since the frame
    // began: 0.4 to 0.7 counts, 0.7 to 0.9 does not.
    for (int a : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
      if (p.axes[static_cast<std::size_t>(a)] > 0.5f && p.lastAxes[static_cast<std::size_t>(a)] <= 0.5f)
        return a == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "lefttrigger" : "righttrigger";
  }
  return {};
}

int Input::ScancodeFromName(std::string_view name) {
  if (name.empty()) return -1;
  const std::string s(name);
  const SDL_Scancode sc = SDL_GetScancodeFromName(s.c_str());
  return sc == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(sc);
}

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  // Released pointers are dropped only now, which gives readers one full frame to see the release.
  std::erase_if(pointers_, [](const Pointer& p) { return p.released; });
  for (Pointer& p : pointers_) {
    p.pressed = false;
    p.delta = {};
  }
  for (Pad& pad : pads_) {
    pad.down.fill(false);
    pad.up.fill(false);
    // Must be copied before this frame's events are applied; FirstPadButtonDown compares the two
    // to find a trigger press.
    pad.lastAxes = pad.axes;
  }
  wheel_ = 0;
  resized_ = false;

  // Queued events up to the first frame break belong to this frame.
  applying_.clear();
  auto br = std::find_if(queue_.begin(), queue_.end(),
                         [](const Event& e) { return e.kind == Event::Kind::FrameBreak; });
  applying_.assign(queue_.begin(), br);
  // The break itself is consumed too. After TapKey the queue holds down, break, up: this frame
  // takes the down, the next one the up. Without a break everything is taken, and br + 1 would run
  // past the end.
  queue_.erase(queue_.begin(), br == queue_.end() ? br : br + 1);
  for (const Event& e : applying_) Apply(e);
  Pump();
}

// A released entry is not reused, so a press in the same frame as a release gets an entry of its
// own and the release stays visible. The reference holds only until pointers_ changes again.
Pointer& Input::PointerFor(long long id) {
  for (Pointer& p : pointers_)
    if (p.id == id && !p.released) return p;
  Pointer p;
  p.id = id;
  pointers_.push_back(p);
  return pointers_.back();
}

const Pointer* Input::FindPointer(long long id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

Input::Pad* Input::FindPad(int instance) {
  for (Pad& p : pads_)
    if (p.instance == instance) return &p;
  return nullptr;
}

// Both axes scale by height alone, so the aspect ratio is kept. With a 1440 high window and
// reference height 720, window point (100, 1440) becomes (50, 0). The lower bound of 1 avoids
// dividing by a zero height.
Vector2 Input::ToCanvas(Vector2 w) const {
  const float h = static_cast<float>(std::max(window_.h, 1));
  const float s = canvasReferenceHeight / h;
  return {w.x * s, (h - w.y) * s};
}

void Input::Apply(const Event& e) {
  using K = Event::Kind;
  switch (e.kind) {
    case K::KeyDown:
      // Only a real change of state makes an edge, so a repeated key down is ignored. A key
      // pressed and released within one frame ends up not held but with both down_ and up_ set.
      if (Valid(static_cast<int>(e.id)) && !held_[e.id]) {
        held_[e.id] = true;
        down_[e.id] = true;
      }
      break;
    case K::KeyUp:
      if (Valid(static_cast<int>(e.id)) && held_[e.id]) {
        held_[e.id] = false;
        up_[e.id] = true;
      }
      break;
    case K::PointerDown: {
      Pointer& p = PointerFor(e.id);
      // A second down for a held pointer changes nothing, which keeps the original pressPosition.
      if (p.held) break;
      p.held = p.pressed = true;
      p.isTouch = e.touch;
      p.position = p.pressPosition = e.pos;
      p.canvasPosition = ToCanvas(e.pos);
      if (e.id == kMousePointer) mouse_ = e.pos;
      break;
    }
    case K::PointerMove:
      for (Pointer& p : pointers_)
        if (p.id == e.id && p.held) {
          // Adds up over the frame: moves from x 10 to 15 and then to 12 leave a delta of 2.
          p.delta += e.pos - p.position;
          p.position = e.pos;
          p.canvasPosition = ToCanvas(e.pos);
        }
      if (e.id == kMousePointer) mouse_ = e.pos;
      break;
    case K::PointerUp:
      for (Pointer& p : pointers_)
        if (p.id == e.id && p.held) {
          p.delta += e.pos - p.position;
          p.position = e.pos;
          p.canvasPosition = ToCanvas(e.pos);
          p.held = false;
          p.released = true;
        }
      break;
    case K::MouseMove:
      mouse_ = e.pos;
      break;
    case K::Wheel:
      wheel_ += e.value;
      break;
    case K::PadAdded:
      if (!FindPad(static_cast<int>(e.id))) {
        Pad pad;
        pad.instance = static_cast<int>(e.id);
        pads_.push_back(pad);
      }
      break;
    case K::PadRemoved:
      // The order of the rest is kept, so when the front controller goes the next oldest becomes
      // the one the readers use.
      std::erase_if(pads_, [&](const Pad& p) { return p.instance == e.id; });
      break;
    case K::PadButtonDown:
    case K::PadButtonUp:
      if (Pad* pad = FindPad(static_cast<int>(e.id)); pad && e.code >= 0 && e.code < kPadButtons) {
        const bool down = e.kind == K::PadButtonDown;
        // A repeated state makes no second edge.
        if (pad->held[e.code] == down) break;
        pad->held[e.code] = down;
        (down ? pad->down : pad->up)[e.code] = true;
      }
      break;
    case K::PadAxis:
      if (Pad* pad = FindPad(static_cast<int>(e.id)); pad && e.code >= 0 && e.code < kPadAxes)
        pad->axes[e.code] = Clamp(e.value, -1.f, 1.f);
      break;
    case K::Quit:
      // Stays set, since BeginFrame does not clear it as it does resized_.
      quit_ = true;
      break;
    case K::Resize:
      window_ = {static_cast<int>(e.pos.x), static_cast<int>(e.pos.y)};
      resized_ = true;
      break;
    case K::FrameBreak:
      break;
  }
}

bool Input::GetPadButton(int button) const {
  if (blockKeys || button < 0 || button >= kPadButtons) return false;
  // The first connected controller drives the player (a second one does not fight along).
  return !pads_.empty() && pads_.front().held[static_cast<std::size_t>(button)];
}

bool Input::GetPadButtonDown(int button) const {
  if (blockKeys || button < 0 || button >= kPadButtons) return false;
  // The first connected controller drives the player (a second one does not fight along).
  return !pads_.empty() && pads_.front().down[static_cast<std::size_t>(button)];
}

bool Input::GetPadButtonUp(int button) const {
  if (blockKeys || button < 0 || button >= kPadButtons) return false;
  // The first connected controller drives the player (a second one does not fight along).
  return !pads_.empty() && pads_.front().up[static_cast<std::size_t>(button)];
}

bool Input::GetPadButton(std::string_view name) const {
  const std::string s(name);
  // SDL answers -1 for a name it doesn't know, and the range check in the int overload turns that
  // into false.
  return GetPadButton(static_cast<int>(SDL_GameControllerGetButtonFromString(s.c_str())));
}

bool Input::GetPadButtonDown(std::string_view name) const {
  const std::string s(name);
  return GetPadButtonDown(static_cast<int>(SDL_GameControllerGetButtonFromString(s.c_str())));
}

float Input::GetPadAxis(int axis) const {
  if (blockKeys || pads_.empty() || axis < 0 || axis >= kPadAxes) return 0;
  return DeadZone(pads_.front().axes[axis], deadZone);
}

// The dead zone is tested on the stick's length, not on each axis, so a slight diagonal push is
// not cut to one axis. With deadZone 0.2, (0.6, 0) gives (0.5, 0), and a full corner of length
// 1.41 is brought back to length 1.
Vector2 Input::GetPadStick(bool right) const {
  if (blockKeys || pads_.empty()) return {};
  const auto& ax = pads_.front().axes;
  // Controller y points down; the game's y points up.
  Vector2 v{ax[right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX],
            -ax[right ? SDL_CONTROLLER_AXIS_RIGHTY : SDL_CONTROLLER_AXIS_LEFTY]};
  const float len = v.Length();
  // Also keeps a centred stick from reaching the division by len below.
  if (len <= deadZone) return {};
  const float scaled = std::min(1.f, (len - deadZone) / (1.f - deadZone));
  return v * (scaled / len);
}

// ---- driving ----

bool Input::PressKey(std::string_view name) {
  const int sc = ScancodeFromName(name);
  if (sc < 0) return false;
  queue_.push_back(Event(Event::Kind::KeyDown, sc));
  return true;
}

bool Input::ReleaseKey(std::string_view name) {
  const int sc = ScancodeFromName(name);
  if (sc < 0) return false;
  queue_.push_back(Event(Event::Kind::KeyUp, sc));
  return true;
}

bool Input::TapKey(std::string_view name) {
  // An unknown name returns before NextFrame, so it leaves no empty frame in the queue.
  if (!PressKey(name)) return false;
  NextFrame();
  return ReleaseKey(name);
}

void Input::PointerDown(long long id, Vector2 pos, bool touch) {
  Event e{Event::Kind::PointerDown, id};
  e.pos = pos;
  e.touch = touch;
  queue_.push_back(e);
}

void Input::PointerMove(long long id, Vector2 pos) {
  Event e{Event::Kind::PointerMove, id};
  e.pos = pos;
  queue_.push_back(e);
}

void Input::PointerUp(long long id, Vector2 pos) {
  Event e{Event::Kind::PointerUp, id};
  e.pos = pos;
  queue_.push_back(e);
}

void Input::Tap(Vector2 pos, long long id) {
  PointerDown(id, pos, id != kMousePointer);
  NextFrame();
  PointerUp(id, pos);
}

// With frames 4 and x going from 0 to 100, the down is in frame 1, the moves to 25, 50, 75 and 100
// in frames 2 to 5, and the up in frame 6. Anything queued afterwards joins that last frame.
void Input::Drag(Vector2 from, Vector2 to, int frames, long long id) {
  PointerDown(id, from, id != kMousePointer);
  frames = std::max(frames, 1);
  for (int i = 1; i <= frames; ++i) {
    NextFrame();
    PointerMove(id, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
  }
  NextFrame();
  PointerUp(id, to);
}

// Moves only the mouse position; a held mouse pointer is dragged with PointerMove instead.
void Input::MoveMouse(Vector2 pos) {
  Event e{Event::Kind::MouseMove};
  e.pos = pos;
  queue_.push_back(e);
}

void Input::TurnWheel(float notches) {
  Event e{Event::Kind::Wheel};
  e.value = notches;
  queue_.push_back(e);
}

void Input::ConnectController(int instance) {
  queue_.push_back(Event(Event::Kind::PadAdded, instance));
}
void Input::DisconnectController(int instance) {
  queue_.push_back(Event(Event::Kind::PadRemoved, instance));
}

// The instance must already be connected when this is applied, by ConnectController earlier in the
// queue for instance, or Apply drops it.
void Input::PadButton(int instance, int button, bool down) {
  Event e{down ? Event::Kind::PadButtonDown : Event::Kind::PadButtonUp, instance};
  e.code = button;
  queue_.push_back(e);
}

void Input::PadAxis(int instance, int axis, float value) {
  Event e{Event::Kind::PadAxis, instance};
  e.code = axis;
  e.value = value;
  queue_.push_back(e);
}

void Input::RequestQuit() {
  queue_.push_back(Event(Event::Kind::Quit));
}

void Input::Resize(PixelSize size) {
  Event e{Event::Kind::Resize};
  // The size travels in the event's position field, and Apply casts it back to whole pixels.
  e.pos = {static_cast<float>(size.w), static_cast<float>(size.h)};
  queue_.push_back(e);
}

void Input::NextFrame() {
  queue_.push_back(Event(Event::Kind::FrameBreak));
}

}  // namespace vorlix
