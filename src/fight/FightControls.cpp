/*
 * Holds the table of fight actions with their buttons and default inputs, and builds the key and
 * pad bindings from it. FightActions hands out the table, while FightBindings makes a Bindings
 * object for an engine that has none and returns the registered one afterwards.
 */
#include "fight/FightControls.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

// The columns are action, on-screen button, key and pad button. An empty button marks an action
// without one, which ControlsLook::Attach skips.
constexpr FightAction kActions[] = {
    {"move_up", "", "W", "dpup"},
    {"move_down", "", "S", "dpdown"},
    {"move_left", "", "A", "dpleft"},
    {"move_right", "", "D", "dpright"},
    {"attack", "btnAttack", "J", "a"},
    {"charge", "btnCharge", "K", "x"},
    {"shield", "btnShield", "L", "b"},
    {"skill1", "btSkill1", "U", "y"},
    {"skill2", "btSkill2", "I", "leftshoulder"},
    {"skill3", "btSkill3", "O", "rightshoulder"},
    {"ultimate1", "btSkill4", "P", "lefttrigger"},
    {"ultimate2", "btSkill5", "Space", "righttrigger"},
    {"pause", "btnPause", "Escape", "start"},
};

// Keys the game itself answers to everywhere: help, full screen, the training views, menu keys.
const std::vector<std::string> kReserved = {"F1", "F2",   "F3",   "F11",   "Return",
                                            "Up", "Down", "Left", "Right", "Tab"};

}  // namespace

std::span<const FightAction> FightActions() {
  return kActions;
}

Bindings& FightBindings(Engine& engine) {
  if (Bindings* b = engine.Find<Bindings>()) return *b;
  std::vector<BindingSlot> slots;
  for (const FightAction& a : kActions)
    slots.push_back({std::string(a.action), std::string(a.key), std::string(a.pad)});
  auto made = std::make_shared<Bindings>(engine.Find<SettingsStore>(), std::move(slots), kReserved);
  // Registering shares the object with later callers and keeps it alive once the local pointer is
  // gone, so the returned reference stays valid.
  engine.Provide<Bindings>(made);
  return *made;
}

}  // namespace vorlix
