#include "fight/FrameData.h"

#include "fight/HeroController.h"

namespace vorlix {
namespace {

bool Free(const HeroController& h) {
  return h.CanAttack() && !h.isAttack;
}

}  // namespace

void FrameDataTracker::Reset() {
  sides_ = {};
  lastFrame_ = -1;
}

void FrameDataTracker::Sample(const HeroController& a, const HeroController& b, long long frame) {
  if (frame <= lastFrame_) return;
  lastFrame_ = frame;
  SampleSide(sides_[0], sides_[1], a, b, frame);
  SampleSide(sides_[1], sides_[0], b, a, frame);
  for (int i = 0; i < 2; ++i) {
    const HeroController& h = i == 0 ? a : b;
    Seen& s = sides_[static_cast<std::size_t>(i)].seen;
    s = {true, h.isAttack, h.attackCount, static_cast<int>(h.state), h.data.HP, h.data.SP, h.skillUses};
  }
}

void FrameDataTracker::SampleSide(Side& me, Side& foeSide, const HeroController& self,
                                  const HeroController& foe, long long frame) {
  const Seen& was = me.seen;
  const Seen& foeWas = foeSide.seen;
  if (!was.valid || !foeWas.valid) return;
  MoveFrames& m = me.out.last;

  // A move begins: a strike is raised, or a skill (or a skill-less slot) is paid for.
  const bool strikeBegins = self.isAttack && !was.isAttack;
  int slot = -1;
  for (int i = 0; i < 5; ++i)
    if (self.skillUses[static_cast<std::size_t>(i)] > was.skillUses[static_cast<std::size_t>(i)]) slot = i;
  const bool skillBegins = slot >= 0;
  if (strikeBegins || skillBegins) {
    me.open = true;
    me.skill = !strikeBegins;
    me.start = frame;
    me.firstActive = me.lastActive = me.free = me.foeStunEnd = -1;
    m = {};
    m.name =
        strikeBegins ? "Strike " + std::to_string(self.attackCount + 1) : "Skill " + std::to_string(slot + 1);
  }

  // The foe loses hit points or blocks: that frame is an active frame of the open move.
  const bool foeHurt = foe.data.HP < foeWas.hp;
  // A strike has one impact; a later change of the count (the combo's restart) is not one.
  const bool strikeImpact = me.open && !me.skill && me.firstActive < 0 && self.attackCount != was.attackCount;
  if (foeHurt) {
    SideFrames& o = me.out;
    o.lastHitDamage = foeWas.hp - foe.data.HP;
    if (static_cast<STATE>(foeWas.state) != STATE::HIT) {
      o.comboDamage = 0;
      o.comboCount = 0;
      foeSide.out.energyGained = 0;
    }
    o.comboDamage += o.lastHitDamage;
    ++o.comboCount;
    foeSide.out.energyGained += foe.data.SP - foeWas.sp > 0 ? foe.data.SP - foeWas.sp : 0;
  }
  if (me.open && (strikeImpact || (me.skill && foeHurt))) {
    if (me.firstActive < 0) me.firstActive = frame;
    me.lastActive = frame;
    m.startup = static_cast<int>(me.firstActive - me.start);
    m.active = static_cast<int>(me.lastActive - me.firstActive + 1);
    if (foeHurt) m.landed = true;
    if (!foeHurt && foe.state == STATE::SHIELD) m.blocked = true;
  }

  // The attacker may act again: recovery and the advantage against a foe free at once (a shield).
  if (me.open && me.firstActive >= 0 && me.free < 0 && Free(self) && frame > me.lastActive) {
    me.free = frame;
    m.recovery = static_cast<int>(me.free - me.lastActive);
    m.onBlock = static_cast<int>(me.lastActive - me.free);
  }
  // The struck foe's stagger ends: the advantage on hit.
  if (me.open && m.landed && me.foeStunEnd < 0 && static_cast<STATE>(foeWas.state) == STATE::HIT &&
      foe.state != STATE::HIT) {
    me.foeStunEnd = frame;
  }
  if (me.free >= 0 && me.foeStunEnd >= 0 && m.onHit == kNoFrames) {
    m.onHit = static_cast<int>(me.foeStunEnd - me.free);
    me.open = false;
  }
}

}  // namespace vorlix
