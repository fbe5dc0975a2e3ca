// The hero card: bar targets from the upgraded stats, second bars one upgrade further, the rank badge
// capped at its top image, the two ultimate icons, and the bars easing toward their targets.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "data/HeroData.h"
#include "modes/PlayerInfo.h"
#include "platform/core/GameObject.h"
#include "platform/render/UIImage.h"

namespace vorlix {
namespace {

// Each test adds one roster row and then calls InitHero, which reads the row through dataStorage
// and sets the bars, badge and icons wired up here.
class HeroCard : public ::testing::Test {
 public:
  void SetUp() override {
    run = std::make_unique<testing::GameRun>(dir.path());
    GameObject& card = run->scene().Create("PlayerInfo");
    info = &card.AddComponent<PlayerInfo>();
    auto bar = [&](const char* name) {
      UIImage* img = &run->scene().Create(name).AddComponent<UIImage>();
      img->SetFillAmount(0);
      return img;
    };
    info->processHP = bar("processHP");
    info->processSP = bar("processSP");
    info->processDamage = bar("processDamage");
    info->processHP1 = bar("processHP1");
    info->processSP1 = bar("processSP1");
    info->processDamage1 = bar("processDamage1");
    info->rank = bar("rank");
    info->ultimate1 = bar("ultimate1");
    info->ultimate2 = bar("ultimate2");
    info->rankList = {"rank0", "rank1", "rank2", "rank3", "rank4", "rank5"};
    info->ult1Spr = {"kame", "loc_xoay", "flash", "kame_purple"};
    info->ult2Spr = {"spiritbomb", "ult2_1", "ult2_2", "ult2_3", "ult2_4", "ult2_5", "ult2_6", "ult2_7"};
    info->dataStorage = &roster;
  }
  // The run goes first because its card points at roster, which is declared after run and would
  // otherwise be destroyed before it.
  void TearDown() override { run.reset(); }

  testing::TempDir dir;
  std::unique_ptr<testing::GameRun> run;
  HeroDataStore roster;
  PlayerInfo* info = nullptr;
};

TEST_F(HeroCard, SixHundredHitPointsFillTheBarAndItsSecondBar) {
  roster.listHero.push_back({GOKU0, 2, 600, 50, 15, 0, 0, 0, 0, FLASH, SPIRITBOMB, BLUE, "", ""});
  info->InitHero(GOKU0);
  // 600 hit points over a full bar of 500 give 1.2, held at 1; the second bar, at 660, is held
  // there too.
  EXPECT_FLOAT_EQ(info->_processHP, 1);
  EXPECT_FLOAT_EQ(info->processHP1->fillAmount(), 1);
  EXPECT_EQ(info->baseHP, 60);
  // Base values are whole tenths of the stats, so 15 gives 1. One upgrade adds that whole value,
  // which puts the second damage bar below at (15 + 1) / 30 rather than 16.5 / 30.
  EXPECT_EQ(info->baseDamage, 1);
  EXPECT_EQ(info->baseSP, 5);
  EXPECT_FLOAT_EQ(info->_processSP, 0.5f);
  // 50 plus one step of 5, over a full bar of 100.
  EXPECT_FLOAT_EQ(info->processSP1->fillAmount(), 0.55f);
  EXPECT_FLOAT_EQ(info->_processDamage, 0.5f);
  EXPECT_FLOAT_EQ(info->processDamage1->fillAmount(), 16.f / 30.f);
  EXPECT_EQ(info->rank->sprite, "rank2");
  EXPECT_EQ(info->ultimate1->sprite, "flash");
  EXPECT_EQ(info->ultimate2->sprite, "spiritbomb");
}

TEST_F(HeroCard, RankSevenShowsTheTopBadgeAndUpgradesRaiseTheTargets) {
  roster.listHero.push_back({Vegeta, 5, 300, 40, 20, 0, 0, 0, 0, KAME, SPIRITBOMB, BLUE, "", ""});
  HeroData::SetUpgradeRank(run->engine, Vegeta, 2);
  info->InitHero(Vegeta);
  // Roster rank 5 plus 2 upgrades is 7, past the last index of the six-image rankList, so the
  // badge stays at index 5.
  EXPECT_EQ(info->baseRank, 7);
  EXPECT_EQ(info->rank->sprite, "rank5");
  // 300 hit points and two upgrades of a tenth: 360.
  EXPECT_FLOAT_EQ(info->_processHP, 360.f / 500.f);
  EXPECT_EQ(info->baseHP, 30);  // from the stats before upgrades
}

TEST_F(HeroCard, TheMainBarsEaseTowardTheirTargets) {
  roster.listHero.push_back({GOKU0, 1, 250, 50, 15, 0, 0, 0, 0, KAME, SPIRITBOMB, BLUE, "", ""});
  info->InitHero(GOKU0);
  run->engine.Step(0.02f);
  // One frame of 0.02 s covers a tenth of the way.
  EXPECT_NEAR(info->processHP->fillAmount(), 0.5f * 0.1f, 1e-4);
  run->engine.StepSeconds(3);
  // Frames cover a share of the remaining gap, so the bar closes in on 250 / 500 without having to
  // land on it exactly; hence the tolerance.
  EXPECT_NEAR(info->processHP->fillAmount(), 0.5f, 1e-3);
  EXPECT_NEAR(info->processDamage->fillAmount(), 0.5f, 1e-3);
}

}  // namespace
}  // namespace vorlix
