#pragma once
// What the match needs of a pet object: start it as a pet type, fighting for one fighter.
#include "platform/core/Component.h"

namespace vorlix {

class HeroController;

class PetStarter : public Component {
 public:
  /// Starts the pet as `petType` (a PET_TYPE), following `owner` and attacking `target`.
  virtual void CallStart(int petType, HeroController* owner, HeroController* target) = 0;
};

}  // namespace vorlix
