#include "app/DesktopControls.h"

#include <SDL.h>

#include <array>
#include <string>
#include <utility>

#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/FightControls.h"
#include "fight/FightServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "platform/render/VirtualJoystick.h"

namespace vorlix {
namespace {

constexpr std::string_view kHelp =
    "Move            arrows / WASD / left stick / d-pad\n"
    "Attack          J  (controller A)\n"
    "Charge (hold)   K  (X)\n"
    "Shield (hold)   L  (B)\n"
    "Skills 1 2 3    U I O  (Y, LB, RB)\n"
    "Ultimates       P, Space  (LT, RT)\n"
    "Pause           Esc  (Start)\n"
    "Next fight      Enter  (A on the end panel)\n"
    "Full screen     F11\n"
    "This help       F1  (Back)";

/// The help panel's rows: the table key of an action, and the bound actions whose keys it lists
/// (none: the row's keys are the game's own, in the table under the row's key + ".keys").
struct HelpRow {
  const char* label;
  std::array<std::string_view, 4> actions;
};
constexpr HelpRow kHelpRows[] = {
    {"help.move", {"move_up", "move_left", "move_down", "move_right"}},
    {"help.attack", {"attack"}},
    {"help.charge", {"charge"}},
    {"help.shield", {"shield"}},
    {"help.skills", {"skill1", "skill2", "skill3"}},
    {"help.ultimates", {"ultimate1", "ultimate2"}},
    {"help.pause", {"pause"}},
    {"help.next", {}},
    {"help.fullscreen", {}},
    {"help.help", {}},
};

std::string KeyLabel(const std::string& key) {
  if (key.empty()) return "-";
  return key == "Escape" ? "Esc" : key;
}

/// A controller input and the on-screen button it presses.
struct PadBinding {
  int button = -1;  // SDL_GameControllerButton, or -1 for a trigger
  int axis = -1;    // SDL_GameControllerAxis of a trigger, or -1
  std::string_view target;
};

PadBinding PadBindingOf(std::string_view pad, std::string_view target) {
  PadBinding b;
  if (pad == "lefttrigger")
    b.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  else if (pad == "righttrigger")
    b.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  else if (!pad.empty())
    b.button = SDL_GameControllerGetButtonFromString(std::string(pad).c_str());
  b.target = target;
  return b;
}

constexpr std::size_t kBindingCount = 16;    // at least the fight's buttons
constexpr long long kPadPointer = -3000000;  // pointer ids of controller presses: one per binding

// Looks in the active scene first, then in the persistent one. Hidden, destroyed, disabled and
// non-interactable buttons are passed over and the search goes on, so a later object with the same
// name can still match. Returns null when none is usable.
UIButton* FindButton(Engine& engine, std::string_view name) {
  for (Scene* scene : {engine.activeScene(), &engine.persistentScene()}) {
    if (!scene) continue;
    for (const auto& o : scene->objects()) {
      if (o->destroyed() || o->name != name || !o->activeInHierarchy()) continue;
      if (auto* b = o->GetComponent<UIButton>(); b && b->enabled() && b->interactable) return b;
    }
  }
  return nullptr;
}

class DesktopControls : public FrameSystem {
 public:
  explicit DesktopControls(Engine& engine) : engine_(engine) { BuildHelp(); }
  // The engine was given a raw pointer to this object, which must be taken back before it dies.
  ~DesktopControls() override { engine_.RemoveFrameSystem(this); }

  void BeginFrame() override {
    Input* input = engine_.Find<Input>();
    if (!input) return;
    if (input->GetKeyDown("F1") || input->GetPadButtonDown(SDL_CONTROLLER_BUTTON_BACK)) {
      // The help never stacks over the pause panel: that panel has the fight stopped already.
      if (helpOn_ || !PausePanelShowing()) SetHelp(!helpOn_);
    } else if (helpOn_ && PausePanelShowing()) {
      SetHelp(false);  // Escape opened the pause panel: it takes the help's place
    }
    ApplyBindings();
    for (std::size_t i = 0; i < padCount_; ++i) Poll(*input, i);
  }

  bool helpOn() const { return helpOn_; }

 private:
  /// Puts the player's keys on the scene's buttons and stick and reads their controller buttons,
  /// again whenever a binding or the scene changes.
  void ApplyBindings() {
    Bindings& bindings = FightBindings(engine_);
    const Scene* scene = engine_.activeScene();
    const std::size_t objects = scene ? scene->objects().size() : 0;
    if (bindings.version() == appliedVersion_ && scene == appliedScene_ && objects == appliedObjects_) return;
    const bool rebound = bindings.version() != appliedVersion_;
    appliedVersion_ = bindings.version();
    appliedScene_ = scene;
    appliedObjects_ = objects;
    // A button held through a change lets go first, so nothing stays pressed under its old binding.
    for (std::size_t i = 0; rebound && i < padCount_; ++i) {
      if (!pressed_[i].empty())
        if (UIButton* button = FindButton(engine_, pressed_[i])) button->OnPointerCancel();
      pressed_[i] = {};
      held_[i] = false;
    }
    padCount_ = 0;
    std::array<int, 4> moveKeys{-1, -1, -1, -1}, movePads{-1, -1, -1, -1};
    for (const FightAction& a : FightActions()) {
      const std::string& key = bindings.Key(a.action);
      const std::string& pad = bindings.Pad(a.action);
      const int way = a.action == "move_left"    ? 0
                      : a.action == "move_right" ? 1
                      : a.action == "move_up"    ? 2
                      : a.action == "move_down"  ? 3
                                                 : -1;
      if (way >= 0) {
        moveKeys[way] = Input::ScancodeFromName(key);
        movePads[way] = pad.empty() ? -1 : SDL_GameControllerGetButtonFromString(pad.c_str());
        continue;
      }
      if (UIButton* button = FindButton(engine_, a.button)) button->hotkey = key;
      if (padCount_ < kBindingCount && !pad.empty()) bindings_[padCount_++] = PadBindingOf(pad, a.button);
    }
    for (Scene* s : {engine_.activeScene(), &engine_.persistentScene()}) {
      if (!s) continue;
      for (const auto& o : s->objects())
        if (auto* stick = o->GetComponent<VirtualJoystick>()) {
          stick->moveKeys = moveKeys;
          stick->movePadButtons = movePads;
        }
    }
  }

  void Poll(const Input& input, std::size_t i) {
    const PadBinding& b = bindings_[i];
    const bool held = b.button >= 0 ? input.GetPadButton(b.button) : input.GetPadAxis(b.axis) > 0.5f;
    if (held == held_[i]) return;
    held_[i] = held;
    PointerEvent e;
    e.pointerId = kPadPointer - static_cast<long long>(i);
    if (held) {
      pressed_[i] = {};
      // Under a panel (pause, end of the fight) the controller works the panel's focus instead.
      UIButton* button = FindButton(engine_, b.target);
      if (button && UiFocusGroup::KeysReach(button->gameObject())) {
        e.position = e.pressPosition = button->transform().position().xy();
        button->OnPointerDown(e);
        pressed_[i] = b.target;
      }
    } else if (!pressed_[i].empty()) {
      // Found again by name: the scene may have changed while the button was held.
      if (UIButton* button = FindButton(engine_, pressed_[i])) button->OnPointerUp(e, true);
      pressed_[i] = {};
    }
  }

  bool PausePanelShowing() const {
    const Scene* scene = engine_.activeScene();
    const GameObject* pause = scene ? scene->Find("Setting") : nullptr;
    return pause && pause->activeInHierarchy();
  }

  /// The panel's texts in the player's language: one row per control, its action in the left
  /// column and the keys (and pad buttons) bound to it now in the right one, so the columns line
  /// up in any font.
  void LabelHelp() {
    if (!title_ || !actions_ || !keys_) return;
    title_->text = Tr(engine_, "help.title");
    const Bindings& bindings = FightBindings(engine_);
    std::string actions, keys;
    for (const HelpRow& row : kHelpRows) {
      if (!actions.empty()) {
        actions += '\n';
        keys += '\n';
      }
      actions += Tr(engine_, row.label);
      std::string bound, pads;
      for (std::string_view action : row.actions) {
        if (action.empty()) continue;
        if (!bound.empty()) {
          bound += "  ";
          pads += ", ";
        }
        bound += KeyLabel(bindings.Key(action));
        pads += Bindings::PadLabel(bindings.Pad(action));
      }
      if (pads == "D-pad ↑, D-pad ←, D-pad ↓, D-pad →") pads = "D-pad";
      const std::string table = std::string(row.label) + ".keys";
      if (row.actions.front().empty())
        keys += Tr(engine_, table);
      else
        // Moving has the arrows and the stick besides its bound keys: its own line says so.
        keys += Fill(Tr(engine_, row.label == std::string_view("help.move") ? table : "help.bound"),
                     {{"keys", bound}, {"pads", pads}});
    }
    actions_->text = actions;
    keys_->text = keys;
  }

  void BuildHelp() {
    Scene& s = engine_.persistentScene();
    Canvas& canvas = CreateCanvas(s, "HelpCanvas", 100);
    // A dim over the whole screen that takes the presses meant for what is under the panel.
    UIRect& shade = CreateUiObject(s, "helpShade", canvas.gameObject());
    shade.Stretch();
    shade.gameObject().AddComponent<UIImage>().color = {0, 0, 0, 0.6f};
    UIRect& panel = CreateUiObject(s, "helpPanel", shade.gameObject());
    panel.Place({0.5f, 0.5f}, {0, 0}, {820, 500});
    auto& bg = panel.gameObject().AddComponent<UIPanel>();
    bg.color = {0.04f, 0.05f, 0.1f, 1};
    bg.outlineColor = {1, 0.84f, 0.35f, 1};
    bg.outlineWidth = 3;
    UIRect& title = CreateUiObject(s, "helpTitle", panel.gameObject());
    title.Place({0.5f, 1}, {0, -40}, {700, 60});
    UIText& t = title.gameObject().AddComponent<UIText>();
    title_ = &t;
    t.fontSize = 40;
    t.color = {1, 0.84f, 0.35f, 1};
    t.outline = true;
    auto column = [&](const char* name, float x, float width) {
      UIRect& box = CreateUiObject(s, name, panel.gameObject());
      box.Place({0, 0.5f}, {x + width / 2, -25}, {width, 380});
      UIText& lines = box.gameObject().AddComponent<UIText>();
      lines.fontSize = 26;
      lines.alignment = HAlign::Left;
      lines.shrinkToFit = false;  // both columns keep one size, so their rows stay level
      return &lines;
    };
    actions_ = column("helpActions", 50, 300);
    keys_ = column("helpKeys", 360, 430);
    keys_->color = {1, 0.9f, 0.6f, 1};
    help_ = &shade.gameObject();
    help_->SetActive(false);
  }

  void SetHelp(bool on) {
    helpOn_ = on;
    if (on) LabelHelp();
    if (help_) help_->SetActive(on);
    HoldTimeFor(engine_, this, on);  // the fight waits while the player reads
  }

  Engine& engine_;
  GameObject* help_ = nullptr;
  UIText* title_ = nullptr;
  UIText* actions_ = nullptr;
  UIText* keys_ = nullptr;
  bool helpOn_ = false;
  std::array<bool, kBindingCount> held_{};
  std::array<std::string_view, kBindingCount> pressed_{};
  std::array<PadBinding, kBindingCount> bindings_{};
  std::size_t padCount_ = 0;
  int appliedVersion_ = -1;
  const Scene* appliedScene_ = nullptr;
  std::size_t appliedObjects_ = 0;
};

}  // namespace

void InstallDesktopControls(Engine& engine) {
  // A second call changes nothing, so there is one panel and one set of presses.
  if (engine.Find<DesktopControls>()) return;
  auto controls = std::make_shared<DesktopControls>(engine);
  // Must hold the shared pointer before this function returns, because the frame system list gets
  // only the raw one.
  engine.Provide<DesktopControls>(controls);
  engine.AddFrameSystem(controls.get());
}

bool HelpShowing(Engine& engine) {
  auto* c = engine.Find<DesktopControls>();
  // Also false when the controls were never installed.
  return c && c->helpOn();
}

std::string_view ControlsHelpText() {
  return kHelp;
}

}  // namespace vorlix
