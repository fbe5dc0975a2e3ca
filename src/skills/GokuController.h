#pragma once
// The one concrete fighter class: every character's five skill slots (a quick bolt, a hand-thrown
// bolt, a teleport and the two ultimates), its death cry and the aiming helpers of the ultimates.
#include <string_view>
#include <vector>

#include "fight/HeroController.h"

namespace vorlix {

class FlyBullet;

class GokuController : public HeroController {
 public:
  bool isPiccoloUltimate = false;  ///< the TARGET ultimate is placing its shots
  int tmpCount = 0;
  float tmp = 0;
  std::vector<FlyBullet*> piccoloBullet;

  void ActiveSkill(SKILL_INDEX skillIndex) override;
  void OnDeath() override;
  void OnUpdate() override;
  /// Turns the whole fighter so its local x axis points at the opponent.
  void RotateOnTarget();
  /// The turn about the view axis that points an x axis at `fromObj` toward `toObj`.
  static Vector3 RotateOnTargetQuaternion(const Transform& fromObj, const Transform& toObj);
  /// A point on the circle of radius `range` (the lower half 49 times in 100).
  Vector3 GeneratePosition(float range);

  // Pool items of the character (exposed for tests).
  std::string_view Skill1Bullet() const;
  std::string_view Skill2Bullet() const;
  std::string_view DeathCry() const;
  bool VillainVoice() const;

  Routine ActiveSkill1(std::string_view bullet);
  Routine ActiveSkill2();
  Routine ActiveSkill3();
  Routine ActiveSkill4();
  Routine PiccoloSkill4(std::string_view item);
  Routine ActiveFlash();
  Routine ActiveSkill5();
  Routine ActiveUltimateNormal(bool dark);
  Routine ActiveNemDia();
  Routine ActiveExplosion();
  Routine Piccolo_Ultimate2();

 private:
  void PiccoloUltimateUpdate();
  void End();
  void SetAnimRealtime(bool realtime);
  Vector2 AimFrom(const Transform& from);
  void Focus();
  void Release();
  int D3() const { return data.SKILL_DAMAGE[3]; }
  int D4() const { return data.SKILL_DAMAGE[4]; }
  int pSkill1_ = -1, pSkill2_ = -1, pSkill3_ = -1, pSkill4_ = -1, pSkill5_ = -1;
  bool triggersResolved_ = false;
  void ResolveTriggers();
};

}  // namespace vorlix
