#pragma once
// The very first fight's three hints (move, attack, shield): each goes away once the player has
// done what it says, and the whole strip once all three are done.
#include <array>

#include "platform/core/Component.h"

namespace vorlix {

class GameObject;

class FirstFightHints : public Component {
 public:
  enum Hint { Move, Attack, Shield };
  std::array<GameObject*, 3> hints{};  ///< the hint rows, in the order of Hint

  /// The player did what `hint` says.
  void Done(Hint hint);
  bool done(Hint hint) const { return done_[hint]; }
  /// Watches the keyboard's move keys (the stick and the buttons report through Done).
  void Update() override;

 private:
  std::array<bool, 3> done_{};
};

}  // namespace vorlix
