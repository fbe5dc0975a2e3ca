#pragma once
// Turns the on-screen controls (joystick, hold buttons, attack and five skill buttons) into calls
// on the player's fighter. Each skill button shows its cool-down and missing energy.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "fight/ReplayHooks.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class HeroController;
class InputController;
class UIImage;
class ParticleEffect;

class ButtonSkill : public Component {
 public:
  int skillIndex = 0;
  std::string icon;
  UIImage* process = nullptr;     ///< radial cover: 1 fully covered
  ParticleEffect* eff = nullptr;  ///< played when the skill becomes ready
  float coolDown = 0;
  float maxCooldown = 0;
  int manaSpend = 0;
  InputController* controller = nullptr;
  std::function<void()> click;
  bool activeEff = true;

  void Init(const std::string& pIcon, int pManaSpend, InputController* pController,
            std::function<void()> action);
  /// Starts a cool-down of `pmaxCooldown` seconds.
  void NeedUpdate(float pmaxCooldown);
  /// The tap: runs the action when cooled down and affordable.
  void OnClick();
  /// The energy the tap needs (a fifth of the cost on the very first run).
  float Cost() const;
  /// The fill the cover shows now.
  float Fill() const;

  void Update() override;

 private:
  float fill_ = 1;
  bool firstRun_ = false;
};

class InputController : public Component {
 public:
  HeroController* currentHero = nullptr;
  std::array<ButtonSkill*, 5> ListSkill{};
  UIImage* ulti1Img = nullptr;
  UIImage* ulti1ImgDis = nullptr;
  UIImage* ulti2Img = nullptr;
  UIImage* ulti2ImgDis = nullptr;
  bool isJoystickMove = false;
  bool isBuff = false;
  bool isShield = false;
  Vector2 joyStickValue{};

  /// The controller of the running match, or nullptr.
  static InputController* Instance(Engine& engine);

  void OnJoyStickMove(Vector2 v);
  void OnJoyStickMoveSpeed(Vector2 /*v*/) {}
  void OnJoyStickMoveEnd();
  void OnChargeDown();
  void OnChargeUp();
  void OnShieldDown();
  void OnShieldUp();
  void OnAttackClick();
  void OnSkill1Click() { OnSkill(0); }
  void OnSkill2Click() { OnSkill(1); }
  void OnSkill3Click() { OnSkill(2); }
  void OnSkill4Click() { OnSkill(3); }
  void OnSkill5Click() { OnSkill(4); }
  /// Restarts the cool-down of button `slot` (called when any fighter pays for that slot).
  void StartCooldown(int slot, float seconds);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSkill(int slot);
  /// Tells the fight's recorder, when there is one.
  void Note(FightInput input, Vector2 value = {});
};

}  // namespace vorlix
