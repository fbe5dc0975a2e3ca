#pragma once
// A fighter's effect objects: the charging aura, hit sparks by hit style, stun and shield effects.
#include "platform/core/Component.h"

namespace vorlix {

class HeroController;
class GameObject;

class FXController : public Component {
 public:
  HeroController* controller = nullptr;  ///< the fighter on the same object
  GameObject* chargeFX = nullptr;        ///< the aura (template, or spawned on first use)
  GameObject* kameFx = nullptr;          ///< no code uses it
  GameObject* hitFx = nullptr;           ///< hit style 0
  GameObject* hitFx1 = nullptr;          ///< hit style 1
  GameObject* hitFx2 = nullptr;          ///< any other hit style
  GameObject* stunFx = nullptr;          ///< shown while staggered
  GameObject* shieldFx = nullptr;        ///< shown while the shield is up

  /// The charging aura; spawned from pool "Goku" by effect colour when the template has none.
  GameObject& ChargeFx();
  /// Plays the hit particle of `hitStyle` at its place on the fighter.
  void PlayHit(int hitStyle);

  void Awake() override;
};

/// Sits on the animated model and passes the strike animations' events to the fighter.
class AnimationCallBack : public Component {
 public:
  HeroController* controller = nullptr;
  void OnMessage(std::string_view name) override;
};

}  // namespace vorlix
