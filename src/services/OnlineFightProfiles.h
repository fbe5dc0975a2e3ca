#pragma once
// The two profiles of an online fight's heads-up display: the player's avatar (the profile picture, the
// saved avatar file of a player who logged in, else the fighter's portrait) and the opponent's (the
// received picture, else the default avatar). The names are the match's own. Applied on the first frame,
// after the match has set its portraits.
#include "platform/core/Component.h"

namespace vorlix {

class UIImage;

class OnlineFightProfiles : public Component {
 public:
  static constexpr const char* kPlayerSprite = "fight_player_avatar";
  static constexpr const char* kOpponentSprite = "fight_opponent_avatar";

  UIImage* player = nullptr;
  UIImage* opponent = nullptr;

  void Update() override;

 private:
  bool applied_ = false;
};

}  // namespace vorlix
