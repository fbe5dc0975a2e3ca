#pragma once
// The player's choice of keys and controller buttons for a list of named actions. Each action has
// one key (an SDL key name) and one controller button (an SDL controller button name, or
// "lefttrigger" / "righttrigger"); choices are kept in the settings store under "bind_key_" and
// "bind_pad_" + the action, and a missing or unreadable choice falls back to the default. Two
// actions never share a key or a button: a bind that would is refused.
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class SettingsStore;

enum class BindDevice { Keyboard, Pad };

struct BindingSlot {
  std::string action;      ///< stable id, part of the stored key ("attack")
  std::string defaultKey;  ///< SDL key name, "" for none
  std::string defaultPad;  ///< SDL controller button name, "" for none
};

struct BindResult {
  bool ok = false;
  std::string conflict;  ///< the action already holding the key or button, when refused
  std::string reason;    ///< why it was refused, in plain words (for the log)
};

class Bindings {
 public:
  /// `store` may be null (nothing is kept). `reserved` keys belong to the game and cannot be bound.
  Bindings(SettingsStore* store, std::vector<BindingSlot> slots, std::vector<std::string> reserved = {});

  const std::vector<BindingSlot>& slots() const { return slots_; }
  /// The bound key / button name of `action`, "" for an unknown action or none.
  const std::string& Key(std::string_view action) const;
  const std::string& Pad(std::string_view action) const;
  const std::string& Get(BindDevice device, std::string_view action) const;
  /// The action bound to key / button `name` ("" when none).
  std::string ActionOf(BindDevice device, std::string_view name) const;
  /// Binds `name` to `action` and stores it; refused for an unknown action or name, a reserved key,
  /// or a name another action holds (nothing changes then).
  BindResult Bind(BindDevice device, std::string_view action, std::string_view name);
  /// Every action back to its defaults (stored too).
  void ResetDefaults();
  /// Changes with every bind, so a reader can apply them again only when needed.
  int version() const { return version_; }

  /// A controller button name as players know it: "a" is "A", "leftshoulder" "LB", "dpup"
  /// "D-pad ↑"; "-" for none.
  static std::string PadLabel(std::string_view pad);
  /// Whether `name` is a key name SDL knows / a controller button name (triggers included).
  static bool IsKeyName(std::string_view name);
  static bool IsPadName(std::string_view name);

 private:
  struct Choice {
    std::string key, pad;
  };
  int IndexOf(std::string_view action) const;
  void Store(int i);

  SettingsStore* store_;
  std::vector<BindingSlot> slots_;
  std::vector<std::string> reserved_;
  std::vector<Choice> choice_;
  int version_ = 0;
};

}  // namespace vorlix
