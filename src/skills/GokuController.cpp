/*
 * Plays a fighter's five skills as coroutines. ActiveSkill picks the coroutine by skill index and,
 * for the two ultimates, by the character's data; the coroutine spawns a pooled object, holds it
 * through a wind-up and arms it with Init. The ultimates borrow shared things, namely the camera,
 * the time scale and the animator's clock, and have to give back what they took before control
 * returns through End. Waits run on scaled time, so slowing the game also stretches them.
 * Piccolo_Ultimate2 is split in two: its coroutine sleeps in stopped time while OnUpdate places
 * the shots and then restarts the clock.
 */
#include "skills/GokuController.h"

#include <algorithm>
#include <cmath>

#include "fight/CameraForcus.h"
#include "fight/FightServices.h"
#include "fight/MyPool.h"
#include "fight/PhysicsLayers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "skills/FlyBullet.h"

namespace vorlix {

namespace {
// Projectiles return themselves to the pool named in their poolName, "Goku" by default, so this
// name has to match it.
constexpr std::string_view kPool = "Goku";

bool In(int v, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// Walks the item's own tree rather than collecting its colliders into a list: the ultimates switch
// colliders in the middle of a fight, where nothing may allocate.
void SetColliders(Transform& t, bool on) {
  for (const auto& c : t.gameObject().components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get())) collider->SetEnabled(on);
  for (Transform* child : t.children()) SetColliders(*child, on);
}
/// Writes a short debug line formatted on the stack: a skill may log in the middle of a fight,
/// where nothing may allocate. The teleport's trace lines are for a developer chasing a state bug,
/// not for the player's terminal or log file.
template <typename... A>
void LogLine(Log& log, fmt::format_string<A...> f, A&&... a) {
  char buf[96];
  // format_to_n reports the full length even when it cut the text, so the length is capped: a line
  // of 120 characters is logged as its first 96.
  const auto r = fmt::format_to_n(buf, sizeof buf, f, std::forward<A>(a)...);
  log.Write(Log::Level::Debug, std::string_view(buf, std::min(r.size, sizeof buf)));
}
}  // namespace

// ---- per-character choices ----

std::string_view GokuController::Skill1Bullet() const {
  // The character picks the shape and effectStyle the colour. The names are literals, so the view
  // stays valid inside the coroutine that uses it after this call has returned.
  const bool heavy = In(heroType, {Kirrilin, Piccolo, Piccolo1, A20, Burter, Dabura, Frieza, Frieza1, Whis});
  switch (data.effectStyle) {
    case PURPLE:
      return heavy ? "Goku_Bullet4_Purple" : "Goku_Bullet2_Purple";
    case YELLOW:
      return heavy ? "Goku_Bullet4_Yellow" : "Goku_Bullet2_Yellow";
    default:
      return heavy ? "Goku_Bullet4" : "Goku_Bullet2";
  }
}

std::string_view GokuController::Skill2Bullet() const {
  switch (data.effectStyle) {
    case YELLOW:
      return "Goku_Bullet1_Yellow";
    case PURPLE:
      return "Goku_Bullet1_Purple";
    default:
      return "Goku_Bullet1_Blue";
  }
}

bool GokuController::VillainVoice() const {
  return In(heroType, {Dodoria, A19, A20, Baby, Burter, Frieza, Frieza1, Ginyu, Jeice, Zarbon});
}

std::string_view GokuController::DeathCry() const {
  // The range test leans on the order of the enum: a character inserted between Goku_Pink and
  // Gotenks_SS3 gets this cry too.
  if (In(heroType, {GOKU0, Pan, Kame, Gohan}) || (heroType >= Goku_Pink && heroType <= Gotenks_SS3))
    return "goku_die";
  if (In(heroType, {A19, A20, Buu, Frieza, Frieza1, Ginyu, Jeice, Zarbon, Hit, Jirem, Uub}))
    return "frieza_die";
  // An empty name tells OnDeath to play no cry.
  return {};
}

// ---- dispatch ----

void GokuController::ResolveTriggers() {
  // The ids are looked up once. Without an animator the flag stays false, so a later skill tries
  // again.
  if (triggersResolved_ || !animController) return;
  pSkill1_ = animController->ParamId("skill1");
  pSkill2_ = animController->ParamId("skill2");
  pSkill3_ = animController->ParamId("skill3");
  pSkill4_ = animController->ParamId("skill4");
  pSkill5_ = animController->ParamId("skill5");
  triggersResolved_ = true;
}

void GokuController::ActiveSkill(SKILL_INDEX skillIndex) {
  HeroController::ActiveSkill(skillIndex);
  ResolveTriggers();
  // Room for the ten shots of Piccolo_Ultimate2, so adding them does not allocate during the
  // fight; once the room is there, this does nothing.
  piccoloBullet.reserve(10);
  switch (skillIndex) {
    case SKILL_INDEX::SKILL1:
      SetTrigger(pSkill1_);
      StartRoutine(ActiveSkill1(Skill1Bullet()));
      if (OnPlayerAttack.HasListeners()) OnPlayerAttack.Invoke(1);
      PlaySound(engine(), VillainVoice() ? "frieze_skill1" : "goku_skill1");
      break;
    case SKILL_INDEX::SKILL2:
      SetTrigger(pSkill2_);
      StartRoutine(ActiveSkill2());
      // ActiveSkill2 goes back to idle only if this state still stands when it finishes, so it
      // does not cut short whatever replaced it.
      SetState(STATE::SKILL2);
      PlaySound(engine(), VillainVoice() ? "frieze_skill2" : "goku_skill2");
      break;
    case SKILL_INDEX::SKILL3:
      LogLine(log(), "star tele : state = {}", StateName(state));
      SetTrigger(pSkill3_);
      // No state is set for this skill: ActiveSkill3 reads the current one after its wait to see
      // whether the fighter is moving.
      StartRoutine(ActiveSkill3());
      break;
    case SKILL_INDEX::SKILL4:
      switch (data.ult1) {
        case KAME:
          StartRoutine(ActiveSkill4());
          break;
        case LOC_XOAY:
          StartRoutine(PiccoloSkill4("Piccolo_Skill4"));
          break;
        case FLASH:
          StartRoutine(ActiveFlash());
          break;
        case KAME_PURPLE:
          StartRoutine(PiccoloSkill4("Kame_Purple"));
          break;
      }
      SetState(STATE::SKILL4);
      break;
    case SKILL_INDEX::ULTIMATE:
      switch (data.ult2) {
        case SPIRITBOMB:
          StartRoutine(ActiveSkill5());
          break;
        case TARGET:
          StartRoutine(Piccolo_Ultimate2());
          break;
        case DIABAY:
          StartRoutine(ActiveNemDia());
          break;
        case DARK_BALL:
          StartRoutine(ActiveUltimateNormal(true));
          break;
        case LIGHT_BALL:
          StartRoutine(ActiveUltimateNormal(false));
          break;
        case EXPLOSION:
          StartRoutine(ActiveExplosion());
          break;
      }
      SetState(STATE::ULTIMATE);
      break;
    default:
      break;
  }
}

void GokuController::OnDeath() {
  HeroController::OnDeath();
  if (std::string_view cry = DeathCry(); !cry.empty()) PlaySound(engine(), cry);
}

// ---- helpers ----

void GokuController::RotateOnTarget() {
  HeroController* t = GetTarget();
  if (!t) return;
  const Vector2 d = t->transform().position().xy() - transform().position().xy();
  Vector3 rot{0, 0, std::atan2(d.y, d.x) * 57.29578f};
  // Facing left, the model needs a half turn more: a target straight to the left gives 180, and
  // 180 more makes 360, so the fighter stands level instead of upside down.
  if (direct == -1) rot.z += 180;
  transform().SetRotation(rot);
}

// The plain angle without the half turn for facing, as it is meant for a detached beam and not for
// the fighter's own model.
Vector3 GokuController::RotateOnTargetQuaternion(const Transform& fromObj, const Transform& toObj) {
  const Vector2 d = toObj.position().xy() - fromObj.position().xy();
  return {0, 0, std::atan2(d.y, d.x) * 57.29578f};
}

// Picks a point on the circle of radius r: x at random, then y from r * r - x * x with a random
// sign. With r = 5 and x = 3 the point is (3, 4) or (3, -4). The floor of zero guards the root
// against rounding when x is close to r.
Vector3 GokuController::GeneratePosition(float r) {
  const float x = random().Range(-r, r);
  float y = std::sqrt(std::max(0.f, r * r - x * x));
  if (random().Range(0, 100) > 50) y = -y;
  return {x, y, 0};
}

void GokuController::End() {
  // A routine can outlive its fighter, and going idle would bring a dead one back.
  if (state != STATE::DIE) SetState(STATE::IDLE);
}

// On unscaled time the pose plays at full speed while the game is slowed or stopped. A skill that
// turns this on has to turn it off again.
void GokuController::SetAnimRealtime(bool realtime) {
  if (animController)
    animController->updateMode = realtime ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal;
}

Vector2 GokuController::AimFrom(const Transform& from) {
  HeroController* t = GetTarget();
  // Without a target the shot goes straight ahead, the way the fighter faces.
  if (!t) return {static_cast<float>(direct), 0};
  return (t->transform().position().xy() - from.position().xy()).Normalized();
}

void GokuController::Focus() {
  if (CameraForcus* cam = CameraForcus::Instance(engine())) cam->ForcusOnTarget(&transform());
}

void GokuController::Release() {
  if (CameraForcus* cam = CameraForcus::Instance(engine())) cam->ReleaseTarget();
}

// ---- the ordinary skills ----

Routine GokuController::ActiveSkill1(std::string_view bullet) {
  co_await Wait(0.1f);
  const Vector3 start = transform().position() + Vector3{static_cast<float>(direct) * 0.2f, 0.3f, 0};
  HeroController* t = GetTarget();
  // Aims at the target, or one unit ahead without one, with up to 0.2 of random height so that
  // repeated shots do not follow one line.
  const Vector3 aim = (t ? t->transform().position() : start + Vector3{static_cast<float>(direct), 0, 0}) +
                      Vector3{0, random().Range(-0.2f, 0.2f), 0};
  const Vector2 dir = (aim - start).xy().Normalized();
  Transform* b = MyPool::SpawnObj(engine(), kPool, bullet, start, {0, 0, 0});
  // The pool may hand out nothing; the pose and sound have then played without a shot.
  if (!b) co_return;
  if (auto* fly = b->gameObject().GetComponent<FlyBullet>()) fly->Init(20, dir, 5, this, t);
}

Routine GokuController::ActiveSkill2() {
  co_await Wait(0.1f);
  Transform* b = righthand ? MyPool::SpawnObj(engine(), kPool, Skill2Bullet(), *righthand)
                           : MyPool::SpawnObj(engine(), kPool, Skill2Bullet(), transform().position(), {});
  if (b) {
    b->localPosition = {0, 0, 0};
    b->localRotation = {0, 0, 0};
  }
  co_await Wait(0.6f);
  // The ball spent 0.6 seconds in the hand without an owner, so it hurt nobody. It is launched
  // only if still active, because it may have gone back to the pool meanwhile.
  if (b && b->gameObject().activeInHierarchy()) {
    // Let go of the hand before the launch, or the arm's movement would carry the ball along.
    b->SetParent(nullptr, true);
    if (auto* fly = b->gameObject().GetComponent<FlyBullet>())
      fly->Init(30, AimFrom(*b), 5, this, GetTarget());
  }
  if (state == STATE::SKILL2) SetState(STATE::IDLE);
}

Routine GokuController::ActiveSkill3() {
  SetGhostEffect(true);
  co_await Wait(0.1f);
  // Read after the wait, so the stick's direction at the moment of the jump counts.
  const Vector2 dir = state == STATE::MOVE ? moveDirection : Vector2{static_cast<float>(direct), 0};
  if (body) {
    const Vector2 from = body->position();
    Vector2 dest = from + dir * 4.f;
    RaycastHit2D hit;
    // An obstacle shortens the jump: with a wall 2.5 units ahead, the fighter lands at 2.5 instead
    // of 4.
    if (PhysicsWorld::Of(scene()).LineCast(from, dest, MaskOf(kObstacleLayer), &hit)) dest = hit.point;
    body->SetPosition(dest);
    // A held stick has already asked the body for this frame's walk from the old spot; that move
    // would pull the fighter back, so the walk of this frame starts from the destination.
    body->MovePosition(dest);
  }
  PlayModelState("Teleport_Attack", 0, 0);
  LogLine(log(), "end tele");
  LogLine(log(), "state : {}", StateName(state));
  PlaySound(engine(), "dash");
  co_await Wait(0.1f);
  SetGhostEffect(false);
}

// ---- first ultimates ----

Routine GokuController::ActiveSkill4() {
  Engine& e = engine();
  // Time is about to slow to a quarter, and the pose should not slow with it.
  SetAnimRealtime(true);
  PlaySound(e, "goku_hamehame");
  PlaySound(e, "kamekame");
  Focus();
  RotateOnTarget();
  co_await Wait(0.1f);
  ResolveTriggers();
  SetTrigger(pSkill4_);
  co_await Wait(0.2f);
  // At this speed the 0.3 second wait below lasts 1.2 real seconds.
  SetTimeScale(e, 0.25f);
  Transform* beam = leftHand ? MyPool::SpawnObj(e, kPool, "Kame", *leftHand) : nullptr;
  if (beam) {
    beam->localPosition = {-0.1f, 0, 0};
    beam->localRotation = {0, 0, 142};
  }
  co_await Wait(0.3f);
  // Freezes the firing pose until the speed is set back to 1 after the beam.
  if (animController) animController->speed = 0;
  Release();
  PlaySound(e, "goku_ha");
  PlaySound(e, "goku_ha1");
  RotateOnTarget();
  if (beam && GetTarget()) {
    // Detached before it is turned, so the beam keeps its line in the world whatever the hand
    // does.
    beam->SetParent(nullptr, true);
    beam->SetRotation(RotateOnTargetQuaternion(transform(), GetTarget()->transform()));
    // Ten hits share the damage, rounded down: a D3 of 57 makes 5 a hit and 50 in all.
    if (auto* k = beam->gameObject().GetComponent<KameBullet>()) k->Init(D3() / 10, 10, this);
  }
  SetTimeScale(e, 1);
  // The pose is held for 2.4 seconds, the time after which a beam that touched nobody ends itself.
  co_await Wait(2.4f);
  if (animController) animController->speed = 1;
  PlayModelState("BackToNormal");
  End();
  // Undoes the tilt from RotateOnTarget, which would otherwise stay on the idle fighter.
  transform().SetRotation({0, 0, 0});
  SetAnimRealtime(false);
}

Routine GokuController::PiccoloSkill4(std::string_view item) {
  Engine& e = engine();
  SetAnimRealtime(true);
  Focus();
  PlaySound(e, "goku_hamehame");
  RotateOnTarget();
  co_await Wait(0.1f);
  PlayModelState("piccolo_skill4");
  co_await Wait(0.3f);
  // The 0.7 second wait below lasts one real second at this speed.
  SetTimeScale(e, 0.7f);
  Transform* beam = righthand ? MyPool::SpawnObj(e, kPool, item, *righthand) : nullptr;
  if (beam) {
    beam->localPosition = {0, 0, 0};
    beam->localRotation = {0, 0, 149};
  }
  co_await Wait(0.7f);
  // Armed before the target is checked, so a beam without a target still counts down and ends
  // itself, though it stays in the hand.
  if (beam)
    if (auto* k = beam->gameObject().GetComponent<KameBullet>()) k->Init(D3() / 10, 10, this);
  RotateOnTarget();
  Release();
  if (beam && GetTarget()) {
    beam->SetParent(nullptr, true);
    beam->SetRotation(RotateOnTargetQuaternion(transform(), GetTarget()->transform()));
  }
  PlaySound(e, "goku_ha");
  SetTimeScale(e, 1);
  co_await Wait(1.5f);
  PlayModelState("BackToNormal");
  End();
  transform().SetRotation({0, 0, 0});
  SetAnimRealtime(false);
}

Routine GokuController::ActiveFlash() {
  Engine& e = engine();
  co_await Wait(0.1f);
  PlayModelState("SolarFlash", 0, 0);
  Transform* flash = head ? MyPool::SpawnObj(e, kPool, "Flash", *head) : nullptr;
  if (flash) {
    flash->localPosition = {0, 0, 0};
    flash->localRotation = {0, 0, 0};
  }
  SetTimeScale(e, 0.5f);
  co_await Wait(0.6f);
  // The flash hits the target directly, at any distance and without a projectile. The target is
  // looked up after the wait, so whoever is the target now is hit.
  if (HeroController* t = GetTarget()) t->GetHit(static_cast<float>(D3()), false, {}, hitStyle, false, 3);
  SetTimeScale(e, 1);
  End();
  PlayModelState("BackToNormal");
  co_await Wait(0.5f);
  // The flash outlasts the skill by half a second and is returned here, as this routine is what
  // holds it.
  if (flash) MyPool::DespawnObj(e, kPool, *flash);
}

// ---- second ultimates ----

Routine GokuController::ActiveSkill5() {
  Engine& e = engine();
  Focus();
  co_await Wait(0.1f);
  PlaySound(e, "spiritbomb_start");
  ResolveTriggers();
  SetTrigger(pSkill5_);
  co_await Wait(0.4f);
  SetTimeScale(e, 0.3f);
  const Vector3 at = (righthand ? righthand->position() : transform().position()) + Vector3{0, 3, 0};
  Transform* bomb = MyPool::SpawnObj(e, kPool, "SpiritBomb", at, {0, 0, 0});
  PlaySound(e, "spiritbomb");
  // With its colliders off the bomb touches nothing while it hangs overhead in slow motion.
  if (bomb) SetColliders(*bomb, false);
  co_await Wait(0.4f);
  SetTimeScale(e, 1);
  Release();
  if (bomb) {
    if (auto* fly = bomb->gameObject().GetComponent<FlyBullet>())
      fly->Init(10, AimFrom(*bomb), D4() / 20, this, GetTarget());
    // Switched on only after Init, so the first contact already finds an owner and a damage; a
    // contact made without an owner would be ignored.
    SetColliders(*bomb, true);
  }
  // The fighter is free again after half a second, while the bomb flies on under its own timer.
  co_await Wait(0.5f);
  End();
}

Routine GokuController::ActiveUltimateNormal(bool dark) {
  Engine& e = engine();
  if (dark) PlaySound(e, "frieza_ulti");
  Focus();
  co_await Wait(0.1f);
  PlayModelState("normal_ultimate", 0, 0);
  co_await Wait(0.3f);
  // A tenth of normal speed turns the 0.2 second wait below into two real seconds.
  SetTimeScale(e, 0.1f);
  const Vector3 at = (righthand ? righthand->position() : transform().position()) + Vector3{0, 3, 0};
  Transform* ball = MyPool::SpawnObj(e, kPool, dark ? "Fx_SS_5" : "Fx_SS_3", at, {0, 0, 0});
  if (ball) SetColliders(*ball, false);
  co_await Wait(0.2f);
  SetTimeScale(e, 1);
  Release();
  if (ball) {
    // The launch needs the colliders still off, as in ActiveSkill5.
    if (auto* fly = ball->gameObject().GetComponent<FlyBullet>())
      fly->Init(10, AimFrom(*ball), D4() / 15, this, GetTarget());
    SetColliders(*ball, true);
  }
  co_await Wait(0.5f);
  End();
}

Routine GokuController::ActiveNemDia() {
  Engine& e = engine();
  PlaySound(e, "spiritbomb_start");
  Focus();
  co_await Wait(0.1f);
  PlayModelState("normal_ultimate", 0, 0);
  co_await Wait(0.3f);
  SetTimeScale(e, 0.1f);
  const Vector3 at = (righthand ? righthand->position() : transform().position()) + Vector3{0, 2, 0};
  Transform* disc = MyPool::SpawnObj(e, kPool, "Fx_SS_4", at, {0, 0, 0});
  PlaySound(e, "spiritbomb");
  if (disc) SetColliders(*disc, false);
  co_await Wait(0.2f);
  SetTimeScale(e, 1);
  Release();
  if (disc) {
    // Taken once, so the flight and the disc's rotation below use the same direction.
    const Vector2 dir = AimFrom(*disc);
    if (auto* fly = disc->gameObject().GetComponent<FlyBullet>())
      fly->Init(20, dir, D4() / 10, this, GetTarget());
    SetColliders(*disc, true);
    disc->SetRotation({0, 0, std::atan2(dir.y, dir.x) * 57.29578f});
  }
  co_await Wait(0.5f);
  End();
}

Routine GokuController::ActiveExplosion() {
  Engine& e = engine();
  PlaySound(e, "frieza_ulti");
  Focus();
  co_await Wait(0.1f);
  // The 0.2 second wait that follows lasts one real second, during which only the glow shows.
  SetTimeScale(e, 0.2f);
  Transform* glow = MyPool::SpawnObj(e, kPool, "Fx_SS7", transform());
  if (glow) glow->localPosition = {0, 0, 0};
  PlayModelState("Explosion", 0, 0);
  co_await Wait(0.2f);
  if (glow) MyPool::DespawnObj(e, kPool, *glow);
  PlaySound(e, "long_exp");
  Transform* blast = MyPool::SpawnObj(e, kPool, "Fx_Exp_SS7", transform());
  if (blast) {
    blast->localPosition = {0, 0, 0};
    // The whole of D4 lands in one hit, because the blast disarms itself after its first victim.
    if (auto* ex = blast->gameObject().GetComponent<SkillExplosion>()) ex->Init(this, D4());
  }
  SetTimeScale(e, 0.5f);
  co_await Wait(0.2f);
  SetTimeScale(e, 1);
  Release();
  co_await Wait(0.3f);
  // SkillExplosion does not return itself to the pool, so the routine does, 0.5 game seconds after
  // arming it.
  if (blast) MyPool::DespawnObj(e, kPool, *blast);
  PlayModelState("BackToNormal");
  End();
}

Routine GokuController::Piccolo_Ultimate2() {
  Engine& e = engine();
  if (CameraForcus* cam = CameraForcus::Instance(e)) {
    cam->ZoomOut();
    cam->Black();
  }
  isPiccoloUltimate = true;
  tmpCount = 0;
  tmp = 0;
  // Forgets the last use's shots, which may be flying for someone else by now, but keeps the
  // reserved room.
  piccoloBullet.clear();
  SetAnimRealtime(true);
  // Stops the game, and with it the wait below. PiccoloUltimateUpdate counts unscaled time, so it
  // goes on and starts the clock again after its tenth shot.
  SetTimeScale(e, 0);
  co_await Wait(0.2f);  // runs on once the placement has restarted time
  SetAnimRealtime(false);
  // All the shots leave in the same frame, each aimed from its own place, and become solid only
  // once armed.
  for (FlyBullet* shot : piccoloBullet) {
    shot->Init(10, AimFrom(shot->transform()), D4() / 10, this, GetTarget());
    SetColliders(shot->transform(), true);
  }
  End();
}

void GokuController::OnUpdate() {
  HeroController::OnUpdate();
  if (isPiccoloUltimate) PiccoloUltimateUpdate();
}

void GokuController::PiccoloUltimateUpdate() {
  if (tmpCount > 9) return;
  tmp += time().unscaledDeltaTime;
  // Places at most one shot a frame, at least 0.15 real seconds apart, so ten take 1.5 seconds or
  // a little more.
  if (tmp < 0.15f) return;
  Engine& e = engine();
  PlayModelState("piccolo_skill5_start", 0, 0);
  PlaySound(e, "piccolo1");
  // Counted before the spawn, so the tenth step comes and time restarts even if the pool hands out
  // nothing.
  ++tmpCount;
  tmp = 0;
  if (Transform* shot = MyPool::SpawnObj(e, kPool, "Piccolo_Bullet1")) {
    HeroController* t = GetTarget();
    const Vector3 around = t ? t->transform().position() : transform().position();
    // Puts the shot 3 to 6 units from the target, or from the fighter when there is no target.
    shot->SetPosition(around + GeneratePosition(random().Range(3.f, 6.f)));
    SetColliders(*shot, false);
    if (auto* fly = shot->gameObject().GetComponent<FlyBullet>()) piccoloBullet.push_back(fly);
  }
  if (tmpCount == 10) {
    PlayModelState("piccolo_skill5_end");
    // Wakes the coroutine, whose 0.2 second wait starts to run now and ends in the launch.
    SetTimeScale(e, 1);
    isPiccoloUltimate = false;
    Release();
  }
}

}  // namespace vorlix
