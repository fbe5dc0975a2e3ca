/*
 * Turns the on-screen controls into operations on the current fighter. Each handler first reports
 * the input to the replay hooks, if there are any, and then calls the fighter. Held controls are
 * also kept as flags that Update applies again every frame. A skill click passes from ButtonSkill
 * through OnSkill to the fighter's OnSkillClick, which pays the energy and calls StartCooldown to
 * set the button's timer.
 */
#include "fight/InputController.h"

#include "data/GameParameter.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/ReplayHooks.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/UIImage.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {

namespace {
// Kept in the engine rather than in a global, so each engine has its own current controller.
struct InputInstance {
  InputController* input = nullptr;
};

const char* UltimateIcon1(int kind) {
  static constexpr const char* kNames[] = {"ult1_KAME", "ult1_LOC_XOAY", "ult1_FLASH", "ult1_KAME_PURPLE"};
  // A kind outside the table falls back to the first icon.
  return kNames[kind >= 0 && kind < 4 ? kind : 0];
}
const char* UltimateIcon2(int kind) {
  static constexpr const char* kNames[] = {"ult2_SPIRITBOMB", "ult2_TARGET",     "ult2_DIABAY",
                                           "ult2_DARK_BALL",  "ult2_LIGHT_BALL", "ult2_EXPLOSION"};
  return kNames[kind >= 0 && kind < 6 ? kind : 0];
}
}  // namespace

// ---- ButtonSkill ----

void ButtonSkill::Init(const std::string& pIcon, int pManaSpend, InputController* pController,
                       std::function<void()> action) {
  icon = pIcon;
  manaSpend = pManaSpend;
  controller = pController;
  click = std::move(action);
  // The very first run of the game is the only one with cheap skills; it cannot end mid-match.
  firstRun_ = engine().Get<SettingsStore>().GetInt(GameParameter::FirstOpen, 0) == 0;
}

// Stores the full length beside the running timer, because the fill is their ratio.
void ButtonSkill::NeedUpdate(float pmaxCooldown) {
  coolDown = pmaxCooldown;
  maxCooldown = pmaxCooldown;
}

float ButtonSkill::Cost() const {
  return firstRun_ ? static_cast<float>(manaSpend) / 5 : static_cast<float>(manaSpend);
}

float ButtonSkill::Fill() const {
  return fill_;
}

void ButtonSkill::Update() {
  if (!controller || !controller->currentHero) return;
  const float dt = time().deltaTime;
  // Too little energy covers the button completely, but the cooldown keeps running underneath.
  // Clearing activeEff lets the ready effect play again once there is enough energy.
  if (controller->currentHero->data.SP < Cost()) {
    fill_ = 1;
    if (coolDown > 0) coolDown -= dt;
    activeEff = false;
  } else if (coolDown > 0) {
    coolDown -= dt;
    // The cover shrinks with the time left: 2 s of a 5 s cooldown gives 0.4. The timer can step
    // just below zero, hence the lower bound.
    fill_ = maxCooldown > 0 ? std::max(0.f, coolDown / maxCooldown) : 0;
  } else {
    fill_ = 0;
    if (!activeEff) {
      activeEff = true;
      if (eff) eff->Play(true);
    }
  }
  if (process) process->SetFillAmount(fill_);
}

void ButtonSkill::OnClick() {
  if (!controller || !controller->currentHero) return;
  // The cooldown is tested here; OnSkillClick tests the fighter's state and energy.
  if (coolDown <= 0 && Cost() <= controller->currentHero->data.SP && click) click();
}

// ---- InputController ----

InputController* InputController::Instance(Engine& engine) {
  auto* i = engine.Find<InputInstance>();
  return i ? i->input : nullptr;
}

void InputController::Awake() {
  if (!engine().Find<InputInstance>()) engine().Provide<InputInstance>(std::make_shared<InputInstance>());
  // The latest controller to awake takes the place of an earlier one.
  engine().Find<InputInstance>()->input = this;
}

void InputController::OnDestroy() {
  // Clears the entry only if it still points here, so destroying an old controller does not remove
  // its successor.
  if (auto* i = engine().Find<InputInstance>(); i && i->input == this) i->input = nullptr;
}

void InputController::Start() {
  if (!currentHero)
    if (GameManager* gm = GameManager::Instance(engine())) currentHero = gm->player;
  // With no fighter the buttons are never initialised; they have no controller, and their Update
  // and OnClick return at once.
  if (!currentHero) return;
  if (ulti1Img) ulti1Img->sprite = UltimateIcon1(currentHero->data.ult1);
  if (ulti1ImgDis) ulti1ImgDis->sprite = UltimateIcon1(currentHero->data.ult1);
  if (ulti2Img) ulti2Img->sprite = UltimateIcon2(currentHero->data.ult2);
  if (ulti2ImgDis) ulti2ImgDis->sprite = UltimateIcon2(currentHero->data.ult2);
  for (int i = 0; i < 5; ++i) {
    if (!ListSkill[static_cast<std::size_t>(i)]) continue;
    // The lambda copies `i`, so each button keeps its own slot after the loop ends.
    ListSkill[static_cast<std::size_t>(i)]->Init("skill" + std::to_string(i + 1),
                                                 currentHero->data.MANA_SPEND[static_cast<std::size_t>(i)],
                                                 this, [this, i] { OnSkill(i); });
  }
}

// The fighter refuses these calls in unsuitable states, so repeating them lets a held charge or
// shield begin as soon as it is free, for example after a stagger.
void InputController::Update() {
  if (!currentHero) return;
  if (isJoystickMove) currentHero->SetMoveSpeed(joyStickValue);
  if (isBuff) currentHero->BuffStart();
  if (isShield) currentHero->ShieldStart();
}

void InputController::OnJoyStickMove(Vector2 v) {
  Note(FightInput::Move, v);
  joyStickValue = v;
  isJoystickMove = true;
}

void InputController::OnJoyStickMoveEnd() {
  Note(FightInput::MoveEnd);
  if (currentHero) currentHero->StopMove();
  isJoystickMove = false;
}

void InputController::OnChargeDown() {
  Note(FightInput::ChargeDown);
  if (currentHero) currentHero->BuffStart();
  isBuff = true;
}
void InputController::OnChargeUp() {
  Note(FightInput::ChargeUp);
  if (currentHero) currentHero->BuffEnd();
  isBuff = false;
}
void InputController::OnShieldDown() {
  Note(FightInput::ShieldDown);
  if (currentHero) currentHero->ShieldStart();
  isShield = true;
}
void InputController::OnShieldUp() {
  Note(FightInput::ShieldUp);
  if (currentHero) currentHero->ShieldEnd();
  isShield = false;
}
void InputController::OnAttackClick() {
  Note(FightInput::Attack);
  if (currentHero) currentHero->AttackNormal();
}

void InputController::OnSkill(int slot) {
  // Relies on the skill values of FightInput following Skill1 in slot order: slot 2 is recorded as
  // Skill1 + 2.
  if (slot >= 0 && slot < 5) Note(static_cast<FightInput>(static_cast<int>(FightInput::Skill1) + slot));
  if (currentHero) currentHero->OnSkillClick(slot);
}

void InputController::Note(FightInput input, Vector2 value) {
  if (auto* replay = engine().Find<ReplayHooks>()) replay->PlayerInput(input, value);
}

void InputController::StartCooldown(int slot, float seconds) {
  // Slots outside 0 to 4 and slots without a button are ignored.
  if (slot < 0 || slot >= 5) return;
  if (ButtonSkill* b = ListSkill[static_cast<std::size_t>(slot)]) b->NeedUpdate(seconds);
}

}  // namespace vorlix
