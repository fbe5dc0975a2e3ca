/*
 * Maps each action to one keyboard key and one pad button, and keeps the player's choices in a
 * settings store. The constructor starts from the defaults and lays usable stored names over them.
 * After that, lookups read the current choices, while Bind and ResetDefaults change them, write
 * them back and raise the version counter. The slots and the choices are parallel arrays, so one
 * index serves both.
 */
#include "platform/input/Bindings.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

// Get returns a reference, so an unknown action needs a string that outlives the call.
const std::string kNone;

// An action "jump" is stored under "bind_key_jump" and "bind_pad_jump", so the two devices never
// share an entry.
std::string StoreKey(BindDevice d, const std::string& action) {
  return (d == BindDevice::Keyboard ? "bind_key_" : "bind_pad_") + action;
}

}  // namespace

bool Bindings::IsKeyName(std::string_view name) {
  return !name.empty() && Input::ScancodeFromName(name) >= 0;
}

std::string Bindings::PadLabel(std::string_view pad) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"back", "Back"},
      {"guide", "Guide"},
      {"start", "Start"},
      {"leftstick", "LS"},
      {"rightstick", "RS"},
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"lefttrigger", "LT"},
      {"righttrigger", "RT"},
      {"dpup", "D-pad ↑"},
      {"dpdown", "D-pad ↓"},
      {"dpleft", "D-pad ←"},
      {"dpright", "D-pad →"},
  };
  for (const auto& [name, label] : kNames)
    if (name == pad) return std::string(label);
  // A name without a label is shown as it is, and an action without a button as a dash.
  return pad.empty() ? "-" : std::string(pad);
}

bool Bindings::IsPadName(std::string_view name) {
  // SDL treats the triggers as axes, so the button lookup below would not find them.
  if (name == "lefttrigger" || name == "righttrigger") return true;
  // The SDL call needs a terminated string, which a string_view does not promise.
  const std::string n(name);
  return !n.empty() && SDL_GameControllerGetButtonFromString(n.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}

// A null store is allowed: the defaults then stand, and later changes last only as long as this
// object.
Bindings::Bindings(SettingsStore* store, std::vector<BindingSlot> slots, std::vector<std::string> reserved)
    : store_(store), slots_(std::move(slots)), reserved_(std::move(reserved)) {
  choice_.resize(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    choice_[i] = {slots_[i].defaultKey, slots_[i].defaultPad};
    if (!store_) continue;
    const std::string key =
        store_->GetString(StoreKey(BindDevice::Keyboard, slots_[i].action), slots_[i].defaultKey);
    const std::string pad =
        store_->GetString(StoreKey(BindDevice::Pad, slots_[i].action), slots_[i].defaultPad);
    // A stored name this build does not know is treated as missing. The defaults are the game's
    // own: checking them would load the window's library into runs that have no window.
    if (key != slots_[i].defaultKey && (key.empty() || IsKeyName(key))) choice_[i].key = key;
    // An empty stored name is accepted and leaves the action without a button, although Bind
    // itself refuses empty names.
    if (pad != slots_[i].defaultPad && (pad.empty() || IsPadName(pad))) choice_[i].pad = pad;
  }
  // A stored choice that collides with another action's (an edited store) gives way to its default,
  // so no key drives two actions.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < slots_.size(); ++i)
      for (std::size_t j = 0; j < slots_.size(); ++j) {
        if (i == j) continue;
        if (!choice_[i].key.empty() && choice_[i].key == choice_[j].key &&
            choice_[i].key != slots_[i].defaultKey)
          choice_[i].key = slots_[i].defaultKey;
        if (!choice_[i].pad.empty() && choice_[i].pad == choice_[j].pad &&
            choice_[i].pad != slots_[i].defaultPad)
          choice_[i].pad = slots_[i].defaultPad;
      }
}

int Bindings::IndexOf(std::string_view action) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].action == action) return static_cast<int>(i);
  return -1;
}

const std::string& Bindings::Key(std::string_view action) const {
  return Get(BindDevice::Keyboard, action);
}
const std::string& Bindings::Pad(std::string_view action) const {
  return Get(BindDevice::Pad, action);
}

// The reference points into the current choices, so a later Bind or ResetDefaults changes the text
// seen through it. An empty result can mean an unknown action or one with nothing bound.
const std::string& Bindings::Get(BindDevice device, std::string_view action) const {
  const int i = IndexOf(action);
  if (i < 0) return kNone;
  return device == BindDevice::Keyboard ? choice_[i].key : choice_[i].pad;
}

// Returns the first match in slot order. An empty name would match the first action with nothing
// bound, so callers should pass a real one, as Bind does after its name check.
std::string Bindings::ActionOf(BindDevice device, std::string_view name) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if ((device == BindDevice::Keyboard ? choice_[i].key : choice_[i].pad) == name) return slots_[i].action;
  return {};
}

// All checks come before the first change, so a refusal leaves the choices, the store and the
// version as they were. A name held by another action is refused rather than taken over, and that
// action is reported in `conflict`.
BindResult Bindings::Bind(BindDevice device, std::string_view action, std::string_view name) {
  BindResult r;
  const int i = IndexOf(action);
  if (i < 0) {
    r.reason = "no action \"" + std::string(action) + "\"";
    return r;
  }
  const bool keyboard = device == BindDevice::Keyboard;
  if (keyboard ? !IsKeyName(name) : !IsPadName(name)) {
    r.reason = "unknown " + std::string(keyboard ? "key" : "button") + " \"" + std::string(name) + "\"";
    return r;
  }
  // Reserved names apply to the keyboard only.
  if (keyboard && std::find(reserved_.begin(), reserved_.end(), name) != reserved_.end()) {
    r.reason = "the key \"" + std::string(name) + "\" belongs to the game";
    return r;
  }
  const std::string holder = ActionOf(device, name);
  // Binding an action to the name it already has is no conflict; it succeeds, is stored again and
  // still raises the version.
  if (!holder.empty() && holder != action) {
    r.conflict = holder;
    r.reason = "\"" + std::string(name) + "\" is already bound to " + holder;
    return r;
  }
  (keyboard ? choice_[i].key : choice_[i].pad) = std::string(name);
  Store(i);
  ++version_;
  r.ok = true;
  return r;
}

void Bindings::ResetDefaults() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    choice_[i] = {slots_[i].defaultKey, slots_[i].defaultPad};
    // The defaults are written out as explicit values, not removed from the store.
    Store(static_cast<int>(i));
  }
  ++version_;
}

// Writes both devices of the slot even when only one has changed.
void Bindings::Store(int i) {
  if (!store_) return;
  store_->SetString(StoreKey(BindDevice::Keyboard, slots_[i].action), choice_[i].key);
  store_->SetString(StoreKey(BindDevice::Pad, slots_[i].action), choice_[i].pad);
}

}  // namespace vorlix
