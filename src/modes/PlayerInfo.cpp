/*
 * Works out a hero's bar targets, badge and icons when the hero is shown, then lets Update ease
 * the main bars toward the stored targets. Bar values are fractions of fixed full amounts, capped
 * at 1.
 */
#include "modes/PlayerInfo.h"

#include <algorithm>

#include "data/HeroData.h"
#include "platform/core/Time.h"
#include "platform/render/UIImage.h"

namespace vorlix {

namespace {

void Fill(UIImage* bar, float amount) {
  if (bar) bar->SetFillAmount(amount);
}

// An index outside the list gives an empty string, so a short sprite list is never read past its
// end.
std::string Pick(const std::vector<std::string>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                             : std::string();
}

}  // namespace

void PlayerInfo::InitHero(CHARACTER_TYPE aType) {
  static const HeroDataStore kNoRoster;
  HeroData hero = HeroData::InitHeroFromData(aType, dataStorage ? *dataStorage : kNoRoster);
  // The tenths are taken before UpgradeRank is applied and lose their fraction: 155 gives 15.
  baseHP = hero.HP / 10;
  baseDamage = hero.DAMAGE / 10;
  baseSP = static_cast<int>(hero.SP / 10);
  hero.UpgradeRank(engine(), -1);
  baseRank = hero.LEVEL + hero.upgradeTime;
  _processHP = std::min(1.f, static_cast<float>(hero.HP) / kFullHP);
  _processSP = std::min(1.f, hero.SP / kFullSP);
  _processDamage = std::min(1.f, static_cast<float>(hero.DAMAGE) / kFullDamage);
  // With 300 hit points and a baseHP of 25, the main bar heads for 0.6 and this one shows 0.65.
  Fill(processHP1, std::min(1.f, static_cast<float>(hero.HP + baseHP) / kFullHP));
  Fill(processSP1, std::min(1.f, (hero.SP + static_cast<float>(baseSP)) / kFullSP));
  Fill(processDamage1, std::min(1.f, static_cast<float>(hero.DAMAGE + baseDamage) / kFullDamage));
  if (rank) rank->sprite = Pick(rankList, std::min(baseRank, kTopBadge));
  if (ultimate1) ultimate1->sprite = Pick(ult1Spr, static_cast<int>(hero.ult1));
  if (ultimate2) ultimate2->sprite = Pick(ult2Spr, static_cast<int>(hero.ult2));
}

void PlayerInfo::Update() {
  // At 60 frames a second each frame closes about a twelfth of the remaining gap; the cap keeps a
  // frame longer than 0.2 s from overshooting.
  const float step = std::min(1.f, 5 * time().deltaTime);
  auto move = [step](UIImage* bar, float target) {
    if (bar) bar->SetFillAmount(bar->fillAmount() + (target - bar->fillAmount()) * step);
  };
  move(processHP, _processHP);
  move(processSP, _processSP);
  move(processDamage, _processDamage);
}

}  // namespace vorlix
