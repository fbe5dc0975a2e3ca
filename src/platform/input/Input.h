#pragma once
// The player's input for one frame: keys by SDL scancode or name, the mouse and fingers as
// pointers, game controllers, the window's quit and resize. The frame loop fills it before Update
// (a FrameSystem's BeginFrame). The SDL twin reads device events; the headless one is driven by
// tests and scripts through the Press/Release/Pointer calls, which take effect at the next frame.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class Log;

/// The mouse (id Input::kMousePointer) or one finger.
struct Pointer {
  long long id = 0;
  Vector2 position;        ///< window coordinates, top-left origin, y down
  Vector2 canvasPosition;  ///< canvas units at the reference height (origin bottom-left, y up)
  Vector2 delta;           ///< window movement this frame
  Vector2 pressPosition;   ///< window coordinates where it went down
  bool held = false;       ///< down now
  bool pressed = false;    ///< went down this frame
  bool released = false;   ///< went up this frame
  bool isTouch = false;
};

class Input : public FrameSystem {
 public:
  static constexpr long long kMousePointer = -1;
  static constexpr int kKeyCount = 512;   ///< SDL_NUM_SCANCODES
  static constexpr int kPadButtons = 21;  ///< SDL_CONTROLLER_BUTTON_MAX
  static constexpr int kPadAxes = 6;      ///< SDL_CONTROLLER_AXIS_MAX

  explicit Input(PixelSize windowSize = {1280, 720});
  ~Input() override = default;

  /// Starts a frame: forgets last frame's edges, then applies what happened since.
  void BeginFrame() override;

  // ---- keys ----
  /// Whether the key `scancode` (an SDL_Scancode) is held / went down / went up this frame.
  bool GetKey(int scancode) const { return !blockKeys && Valid(scancode) && held_[scancode]; }
  bool GetKeyDown(int scancode) const { return !blockKeys && Valid(scancode) && down_[scancode]; }
  bool GetKeyUp(int scancode) const { return !blockKeys && Valid(scancode) && up_[scancode]; }
  /// The same by SDL key name ("Space", "A", "Left", "Return", "F11"); unknown names are false.
  bool GetKey(std::string_view name) const { return GetKey(ScancodeFromName(name)); }
  bool GetKeyDown(std::string_view name) const { return GetKeyDown(ScancodeFromName(name)); }
  bool GetKeyUp(std::string_view name) const { return GetKeyUp(ScancodeFromName(name)); }
  /// The scancode of an SDL key name, or -1.
  static int ScancodeFromName(std::string_view name);

  // ---- pointers ----
  /// Pointers held now or released this frame.
  const std::vector<Pointer>& pointers() const { return blockPointers ? kNoPointers : pointers_; }
  const Pointer* FindPointer(long long id) const;
  /// The mouse position in window coordinates (also when no button is held).
  Vector2 mousePosition() const { return mouse_; }
  /// Wheel notches turned this frame (positive: away from the player).
  float wheel() const { return blockPointers ? 0 : wheel_; }

  /// While set, keys and controller buttons and sticks read as released to every reader (an advert
  /// on screen holds them). Their events still arrive, so the state is right again once it is lifted.
  bool blockKeys = false;
  /// While set, no reader sees a pointer or the wheel (a replay window, whose fight plays only what
  /// was recorded).
  bool blockPointers = false;

  // ---- game controllers ----
  int controllerCount() const { return static_cast<int>(pads_.size()); }
  /// Whether `button` (an SDL_GameControllerButton) is held / went down this frame on the first
  /// connected controller (the one that drives the player; the next takes over when it goes).
  bool GetPadButton(int button) const;
  bool GetPadButtonDown(int button) const;
  bool GetPadButtonUp(int button) const;
  /// The same by SDL name ("a", "b", "x", "y", "start", "leftshoulder", "dpup", ...).
  bool GetPadButton(std::string_view name) const;
  bool GetPadButtonDown(std::string_view name) const;
  /// The first controller's `axis` (an SDL_GameControllerAxis), -1..1 with the dead zone removed
  /// (triggers 0..1).
  float GetPadAxis(int axis) const;
  /// The left (or right) stick, y up, length at most 1, with a round dead zone.
  Vector2 GetPadStick(bool right = false) const;
  float deadZone = 0.2f;
  /// The name of the first connected controller as its driver gives it ("" when none).
  std::string controllerName() const { return pads_.empty() ? std::string() : pads_.front().name; }
  /// Names the controller `instance` (the SDL twin does it on connection).
  void NameController(int instance, std::string name);

  // ---- for rebinding: what was pressed this frame ----
  /// The first key that went down this frame (a scancode), or -1.
  int FirstKeyDown() const;
  /// The SDL name of the first controller's button that went down this frame
  /// ("lefttrigger" / "righttrigger" for a trigger pressed past half), or "".
  std::string FirstPadButtonDown() const;
  /// The SDL name of a scancode ("" when it has none).
  static std::string KeyName(int scancode);

  // ---- window ----
  bool quitRequested() const { return quit_; }
  PixelSize windowSize() const { return window_; }
  /// Whether the window changed size this frame.
  bool resized() const { return resized_; }
  float canvasReferenceHeight = 720;

  // ---- driving it (headless tests, scripts); each takes effect at the next BeginFrame ----
  bool PressKey(std::string_view name);
  bool ReleaseKey(std::string_view name);
  /// Down at the next frame, up at the one after.
  bool TapKey(std::string_view name);
  void PointerDown(long long id, Vector2 windowPos, bool touch = false);
  void PointerMove(long long id, Vector2 windowPos);
  void PointerUp(long long id, Vector2 windowPos);
  /// Down at the next frame, up at the one after, at `windowPos`.
  void Tap(Vector2 windowPos, long long id = kMousePointer);
  /// Down at `from` next frame, then `frames` frames moving evenly to `to`, up the frame after.
  void Drag(Vector2 from, Vector2 to, int frames, long long id = kMousePointer);
  void MoveMouse(Vector2 windowPos);
  void TurnWheel(float notches);
  void ConnectController(int instance);
  void DisconnectController(int instance);
  void PadButton(int instance, int button, bool down);
  /// Sets a controller axis to `value` in -1..1.
  void PadAxis(int instance, int axis, float value);
  void RequestQuit();
  void Resize(PixelSize windowSize);
  /// Ends the queued frame: what is queued after takes effect one frame later.
  void NextFrame();

 protected:
  struct Event {
    enum class Kind : std::uint8_t {
      KeyDown,
      KeyUp,
      PointerDown,
      PointerMove,
      PointerUp,
      MouseMove,
      Wheel,
      PadAdded,
      PadRemoved,
      PadButtonDown,
      PadButtonUp,
      PadAxis,
      Quit,
      Resize,
      FrameBreak
    };
    explicit Event(Kind k, long long i = 0) : kind(k), id(i) {}
    Kind kind;
    long long id = 0;  ///< scancode, pointer id, controller instance
    int code = 0;      ///< pad button or axis
    Vector2 pos;
    float value = 0;
    bool touch = false;
  };
  /// Reads the device's events into Apply (the SDL twin); nothing headless.
  virtual void Pump() {}
  /// Applies one event to this frame's state.
  void Apply(const Event& e);

 private:
  struct Pad {
    int instance = 0;
    std::array<bool, kPadButtons> held{}, down{}, up{};
    std::array<float, kPadAxes> axes{};
    std::array<float, kPadAxes> lastAxes{};  // the axes at the start of the frame
    std::string name = "Controller";
  };
  static bool Valid(int sc) { return sc >= 0 && sc < kKeyCount; }
  Pointer& PointerFor(long long id);
  Pad* FindPad(int instance);
  Vector2 ToCanvas(Vector2 windowPos) const;

  std::array<bool, kKeyCount> held_{}, down_{}, up_{};
  std::vector<Pointer> pointers_;
  static inline const std::vector<Pointer> kNoPointers{};
  std::vector<Pad> pads_;
  std::vector<Event> queue_;
  std::vector<Event> applying_;
  Vector2 mouse_;
  float wheel_ = 0;
  PixelSize window_;
  bool quit_ = false;
  bool resized_ = false;
};

/// Input read from SDL's events (keyboard, mouse, touch, game controllers with hot-plug, quit,
/// window size). Needs SDL's video started (a window device does that).
std::unique_ptr<Input> MakeSdlInput(Log& log, PixelSize windowSize);

}  // namespace vorlix
