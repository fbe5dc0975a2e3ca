// Input read from SDL's event queue: keyboard, mouse, touch, game controllers, quit and resize.
#include <SDL.h>

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace vorlix {
namespace {

// Drains SDL's queue in Pump and hands each translated event straight to Apply, so device input
// lands in the current frame, after any queued events. It owns the opened controller handles in
// its own pads_, keyed by SDL's instance id; the base class keeps the button and axis state under
// the same id.
class SdlInput final : public Input {
 public:
  SdlInput(Log& log, PixelSize windowSize) : Input(windowSize), log_(log) {
    // A failure here costs only the controllers; the other devices go on working. controllers_
    // remembers whether the subsystem has to be given back in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      log_.Warn("input: game controllers unavailable: {}", SDL_GetError());
    else
      controllers_ = true;
  }
  ~SdlInput() override {
    // The handles must be closed while the controller subsystem is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

 protected:
  void Pump() override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Translate(ev);
  }

 private:
  void Translate(const SDL_Event& ev) {
    using K = Event::Kind;
    switch (ev.type) {
      case SDL_QUIT:
        Apply(Event(K::Quit));
        break;
      case SDL_WINDOWEVENT:
        // SDL sends this for every size change, whether the user or the program made it.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Event e{K::Resize};
          e.pos = {static_cast<float>(ev.window.data1), static_cast<float>(ev.window.data2)};
          Apply(e);
        }
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat) Apply(Event(K::KeyDown, ev.key.keysym.scancode));
        break;
      case SDL_KEYUP:
        Apply(Event(K::KeyUp, ev.key.keysym.scancode));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as their own events
        // The first event keeps mousePosition current with no button down; the second moves the
        // pointer entry, and Apply ignores that unless it is held.
        Pos(K::MouseMove, 0, ev.motion.x, ev.motion.y);
        Pos(K::PointerMove, kMousePointer, ev.motion.x, ev.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        Pos(ev.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp, kMousePointer, ev.button.x,
            ev.button.y);
        break;
      case SDL_MOUSEWHEEL: {
        Event e{K::Wheel};
        // preciseY carries fractions of a notch. SDL reverses the sign under flipped scrolling, so
        // it is turned back to keep positive meaning away from the player.
        e.value = ev.wheel.preciseY * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
        Apply(e);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const PixelSize w = windowSize();
        Event e{ev.type == SDL_FINGERDOWN ? K::PointerDown
                : ev.type == SDL_FINGERUP ? K::PointerUp
                                          : K::PointerMove,
                static_cast<long long>(ev.tfinger.fingerId)};
        // SDL gives finger positions as fractions of the window, so 0.5 across a 1280 wide window
        // is 640. The size already includes a resize applied earlier in the same Pump.
        e.pos = {ev.tfinger.x * static_cast<float>(w.w), ev.tfinger.y * static_cast<float>(w.h)};
        e.touch = true;
        Apply(e);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // For this event SDL's which is a device index; in the other controller events it is the
        // instance id.
        OpenController(ev.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
          Apply(Event(K::PadRemoved, ev.cdevice.which));
          log_.Info("input: controller {} removed", ev.cdevice.which);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        Event e{ev.type == SDL_CONTROLLERBUTTONDOWN ? K::PadButtonDown : K::PadButtonUp, ev.cbutton.which};
        e.code = ev.cbutton.button;
        Apply(e);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        Event e{K::PadAxis, ev.caxis.which};
        e.code = ev.caxis.axis;
        // SDL's lowest value, -32768, comes out just below -1 here and is clamped in Apply.
        e.value = static_cast<float>(ev.caxis.value) / 32767.f;
        Apply(e);
        break;
      }
      default:
        break;
    }
  }

  void Pos(Event::Kind kind, long long id, int x, int y) {
    Event e{kind, id};
    e.pos = {static_cast<float>(x), static_cast<float>(y)};
    Apply(e);
  }

  void OpenController(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
      log_.Warn("input: cannot open controller {}: {}", deviceIndex, SDL_GetError());
      return;
    }
    const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(instance)) {
      // SDL counts opens of the same device, so this close only undoes the extra one and the
      // stored handle stays usable.
      SDL_GameControllerClose(pad);  // already open: SDL reports startup controllers twice
      return;
    }
    pads_[instance] = pad;
    // Must come before NameController, which looks the controller up and does nothing if it is not
    // there. Without a name from SDL, the default "Controller" stays.
    Apply(Event(Event::Kind::PadAdded, instance));
    const char* name = SDL_GameControllerName(pad);
    if (name) NameController(instance, name);
    log_.Info("input: controller {} connected ({})", instance, name ? name : "unnamed");
  }

  Log& log_;
  bool controllers_ = false;
  std::unordered_map<int, SDL_GameController*> pads_;
};

}  // namespace

// The input keeps a reference to log, so log must outlive it.
std::unique_ptr<Input> MakeSdlInput(Log& log, PixelSize windowSize) {
  return std::make_unique<SdlInput>(log, windowSize);
}

}  // namespace vorlix
