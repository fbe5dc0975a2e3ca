#pragma once
// The first scene of a launch: it tags the player for the advert network, waits two seconds and
// sends a returning player to the main menu. Until the menu has been reached once, every launch
// prepares the same first fight instead and goes straight to the loading scene.
#include "platform/core/Component.h"

namespace vorlix {

class Splash : public Component {
 public:
  /// Game seconds the splash stays on screen.
  static constexpr float kSeconds = 2;

  /// Starts the splash sequence.
  void Start() override;

 private:
  Routine Run();
  void PrepareFirstFight();
};

}  // namespace vorlix
