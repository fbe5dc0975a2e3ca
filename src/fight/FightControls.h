#pragma once
// The fight's actions as the player binds them: each names the on-screen control it presses, its
// default key and its default controller button. The bindings live as an engine service made on
// first use from the settings store.
#include <span>
#include <string_view>

namespace vorlix {

class Engine;
class Bindings;

struct FightAction {
  std::string_view action;  ///< the binding's id, also the string-table key "controls.<action>"
  std::string_view button;  ///< the on-screen control it presses ("" for the stick's directions)
  std::string_view key;     ///< default key
  std::string_view pad;     ///< default controller button
};

/// Every bindable action of a fight, in the order the Controls page lists them.
std::span<const FightAction> FightActions();

/// The player's bindings of `engine` (made from the store on first use).
Bindings& FightBindings(Engine& engine);

}  // namespace vorlix
