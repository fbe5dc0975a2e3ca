// Whole headless matches: the same seed plays the same match frame by frame, and a match always
// comes to an end, even a story match whose player falls and is offered the revive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "sim/StateHash.h"

namespace vorlix {
namespace {

struct MatchRun {
  MatchResult result;
  std::vector<uint64_t> frames;  // one hash per frame
};

MatchRun Play(const char* hero, const char* enemy, uint64_t seed) {
  MatchRun run;
  MatchRequest r;
  r.hero = hero;
  r.enemy = enemy;
  r.seed = seed;
  r.difficulty = 5;
  r.onFrame = [&run](Engine& e, GameManager& m) { run.frames.push_back(MatchStateHash(e, m)); };
  run.result = RunHeadlessMatch(r);
  return run;
}

TEST(MatchDeterminism, TheSameSeedPlaysTheSameMatchFrameByFrame) {
  struct Case {
    const char* hero;
    const char* enemy;
    uint64_t seed;
  } cases[] = {{"GOKU0", "Frieza", 1}, {"Piccolo", "Goku_SS4", 20261222}, {"Cell", "Whis", 77}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hero) + " v " + c.enemy);
    const MatchRun a = Play(c.hero, c.enemy, c.seed);
    const MatchRun b = Play(c.hero, c.enemy, c.seed);
    ASSERT_NE(a.result.winner, "none");
    // Asserted before the loop, which indexes both lists with the length of the first.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i)
      ASSERT_EQ(a.frames[i], b.frames[i]) << "first difference at frame " << i;
    EXPECT_EQ(a.result.json, b.result.json);
  }
}

TEST(MatchDeterminism, AnotherSeedPlaysAnotherMatch) {
  const MatchRun a = Play("GOKU0", "Frieza", 1);
  const MatchRun b = Play("GOKU0", "Frieza", 2);
  // The two matches may differ in length, so only the frames both have are compared.
  const std::size_t n = std::min(a.frames.size(), b.frames.size());
  std::size_t same = 0;
  for (std::size_t i = 0; i < n; ++i) same += a.frames[i] == b.frames[i] ? 1 : 0;
  EXPECT_LT(same, n / 2) << "the hash sees the fighters, not only the clock";
}

TEST(HeadlessMatchEnd, AStoryMatchWhosePlayerFallsDeclinesTheReviveAndEnds) {
  MatchRequest r;
  r.hero = "GOKU0";
  r.enemy = "Vegeta";
  r.mode = "story";
  r.seed = 5;
  r.maxSeconds = 120;
  bool offered = false;
  r.onFrame = [&offered](Engine& e, GameManager& m) {
    // Ten seconds in, the player's fighter takes a blow it cannot survive.
    if (e.time().frameCount == 500 && m.player->state != STATE::DIE) {
      // With 1 HP left, the blow of 100 is certain to be fatal.
      m.player->data.HP = 1;
      m.player->GetHit(100, false, {}, 0, false, 1);
    }
    // Accumulates over the frames, because the offer is gone again by the time the match ends.
    offered |= m.popupRevive && m.popupRevive->activeSelf();
  };
  const MatchResult res = RunHeadlessMatch(r);
  EXPECT_TRUE(offered);
  EXPECT_EQ(res.winner, "enemy");
  // The limit of 120 seconds is 6000 frames at 50 per second; fewer frames mean the match ended by
  // itself.
  EXPECT_LT(res.frames, 120 * 50);
}

}  // namespace
}  // namespace vorlix
