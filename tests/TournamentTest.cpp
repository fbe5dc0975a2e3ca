// The tournament screen: the bracket drawn from the global manager's record (pictures, knocked-out
// marks, lit lines, the player's position), what the fight button writes for each round, the
// finished tournament's banners and prize, the reset that pays it once with the count-up and the
// coin shower and draws a new bracket, and the menu's way in.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "ShellGame.h"
#include "data/Constant.h"
#include "data/Economy.h"
#include "data/Manager.h"
#include "data/Stages.h"
#include "data/TextFormat.h"
#include "fight/MatchParameters.h"
#include "modes/EffectCoin.h"
#include "modes/EffectUpScore.h"
#include "modes/TournamentMode.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

namespace vorlix {
namespace {

using testing::ShellGame;
using testing::TempDir;

constexpr CHARACTER_TYPE kHero =
    Raditz;  // never drawn into a bracket, so the player's picture is the only one
constexpr const char* kEmpty = "char_default";

/// A player with 1234 coins who plays Raditz; the avatar atlas knows every character by name, so the
/// bracket's pictures tell the fighters apart.
class TournamentScreen : public ::testing::Test {
 protected:
  TournamentScreen() {
    for (int type = 0; type < MAX; ++type) atlas.Add(CharacterName(static_cast<CHARACTER_TYPE>(type)));
    atlas.Add(kEmpty);
    manager().characterAtlas = &atlas;
    Constant::UnlockHero(e(), kHero);
    Constant::SetCurrentHero(e(), kHero);
    Constant::AddCoin(e(), 1234 - Constant::GetCurrentCoin(e()));
  }
  Engine& e() { return g.engine(); }
  Manager& manager() { return Manager::Instance(e()); }
  const DataTournament& record() { return manager().dataTournament; }

  void Open() {
    e().LoadSceneNow("Tournament");
    g.Frames(2);
    screen = TournamentMode::Existing(e());
    ASSERT_NE(screen, nullptr);
  }
  void Click(const std::string& name) {
    GameObject* o = e().Find(name);
    ASSERT_NE(o, nullptr) << name << " is not showing";
    ASSERT_TRUE(o->GetComponent<UIButton>()->Click()) << name;
    g.Frames(1);
  }
  static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }
  std::string Picture(int slot) { return screen->listAvatar[slot]->sprite; }
  bool Mark(int slot, int child) {
    return screen->listAvatar[slot]->transform().GetChild(child)->gameObject().activeSelf();
  }
  bool KnockedOut(int slot) { return Mark(slot, 0); }
  bool Highlighted(int slot) { return Mark(slot, 1); }
  bool Lit(int line) { return Shown(screen->imageWin[line]); }
  int Coins() { return Constant::GetCurrentCoin(e()); }
  std::string CoinLabel() { return screen->coinText->text; }

  /// The bracket as the record tells it: the first `played` matches decided (the loser knocked out,
  /// the winner's picture in the next round's slot, the winner's line lit), nothing else; besides,
  /// the final's slot `finalLoser` knocked out (-1 for none).
  void ExpectBracket(int played, int finalLoser = -1) {
    const DataTournament& t = record();
    std::array<std::string, DataTournament::kSlots> picture;
    picture.fill(kEmpty);
    picture[0] = CharacterName(kHero);
    for (int slot = 1; slot < 16; ++slot)
      picture[slot] = CharacterName(static_cast<CHARACTER_TYPE>(t.listPlayer[slot]));
    std::set<int> losers;
    if (finalLoser >= 0) losers.insert(finalLoser);
    for (int m = 0; m < played; ++m) {
      picture[16 + m] = picture[t.listWin[m] ? 2 * m : 2 * m + 1];
      losers.insert(t.listWin[m] ? 2 * m + 1 : 2 * m);
    }
    for (int slot = 0; slot < DataTournament::kSlots; ++slot) {
      EXPECT_EQ(Picture(slot), picture[slot]) << "slot " << slot;
      EXPECT_EQ(KnockedOut(slot), losers.count(slot) == 1) << "slot " << slot;
    }
    for (int m = 0; m < DataTournament::kMatches; ++m) {
      EXPECT_EQ(Lit(2 * m), m < played && t.listWin[m]) << "match " << m;
      EXPECT_EQ(Lit(2 * m + 1), m < played && !t.listWin[m]) << "match " << m;
    }
  }
  /// The player's position is highlighted at `slot` and nowhere else (-1: nowhere).
  void ExpectHighlightOnlyAt(int slot) {
    for (int s = 0; s < DataTournament::kSlots; ++s) EXPECT_EQ(Highlighted(s), s == slot) << "slot " << s;
  }
  /// A running tournament's screen: fight, no reset, no banner, the prizes noticed.
  void ExpectRunning() {
    EXPECT_TRUE(Shown(screen->btnFight));
    EXPECT_FALSE(Shown(screen->btnReset));
    EXPECT_FALSE(Shown(screen->imgWin));
    EXPECT_FALSE(Shown(screen->imgLose));
    EXPECT_TRUE(Shown(screen->noticeReward));
    EXPECT_EQ(screen->coinReward, 0);
  }

  NamedSpriteSet atlas;  // outlives the game, whose manager points at it
  TempDir dir;
  ShellGame g{dir.path()};
  TournamentMode* screen = nullptr;
};

TEST_F(TournamentScreen, TheFirstVisitShowsTheDrawWithThePlayerInTheFirstSlot) {
  Open();
  const DataTournament& t = record();
  std::set<int> drawn;
  for (int slot = 1; slot < 16; ++slot) {
    drawn.insert(t.listPlayer[slot]);
    EXPECT_NE(std::find(Economy::Of(e()).tournamentPool.begin(), Economy::Of(e()).tournamentPool.end(),
                        t.listPlayer[slot]),
              Economy::Of(e()).tournamentPool.end())
        << "slot " << slot << " is from the tournament pool";
  }
  EXPECT_EQ(drawn.size(), 15u) << "fifteen different opponents";
  EXPECT_EQ(Picture(0), "Raditz") << "the player's current hero, not the slot's drawn character";
  ExpectBracket(0);
  ExpectHighlightOnlyAt(0);
  ExpectRunning();
  EXPECT_EQ(CoinLabel(), "1,234");
  EXPECT_EQ(g.sound().Music(), "menu");
}

struct RoundCase {
  int roundsWon;
  int playerSlot;
  int opponentSlot;
  int difficulty;
  friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.roundsWon << " rounds won"; }
};

class TournamentRounds : public TournamentScreen, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(TournamentRounds, TheFightButtonSendsThePlayerAgainstTheNextOpponentInTheArena) {
  const RoundCase c = GetParam();
  for (int i = 0; i < c.roundsWon; ++i) manager().NextRoundTournament();
  Open();
  ExpectBracket(std::array{0, 8, 12, 14}[c.roundsWon]);
  ExpectHighlightOnlyAt(c.playerSlot);
  ExpectRunning();
  EXPECT_EQ(Picture(c.playerSlot), "Raditz") << "the player's picture climbs the bracket";

  const int opponent = record().listPlayer[c.opponentSlot];
  EXPECT_EQ(Picture(c.opponentSlot), CharacterName(static_cast<CHARACTER_TYPE>(opponent)));
  g.sound().ClearCalls();
  Click("btnFight");
  EXPECT_EQ(g.sound().Count(AudioCall::Kind::Play, "button"), 1);
  EXPECT_EQ(g.SceneName(), "Tournament") << "the fight waits a moment";
  ASSERT_TRUE(g.UntilScene("Loading", 100));
  const MatchParameters& p = MatchParameters::Of(e());
  EXPECT_EQ(p.gameMode, GAME_MODE::TOURNAMENT);
  EXPECT_EQ(p.heroType, kHero);
  EXPECT_EQ(p.enemyType, opponent);
  EXPECT_EQ(p.difficultyLevel, c.difficulty);
  EXPECT_EQ(p.mapID, StageList::Of(e()).tournamentStage);
}

INSTANTIATE_TEST_SUITE_P(EachRound, TournamentRounds,
                         ::testing::Values(RoundCase{0, 0, 1, 4}, RoundCase{1, 16, 17, 5},
                                           RoundCase{2, 24, 25, 7}, RoundCase{3, 28, 29, 9}),
                         [](const auto& test) { return "Round" + std::to_string(test.param.roundsWon); });

TEST_F(TournamentScreen, AfterTheFirstWonRoundTheWinnersMoveUpBesideThePlayer) {
  manager().NextRoundTournament();
  Open();
  EXPECT_EQ(Picture(16), "Raditz");
  for (int slot = 17; slot < 24; ++slot)
    EXPECT_EQ(Picture(slot), CharacterName(static_cast<CHARACTER_TYPE>(record().listPlayer[slot])))
        << "slot " << slot << " shows the winner the manager moved there";
  EXPECT_TRUE(KnockedOut(1)) << "the player's first opponent";
  EXPECT_TRUE(Lit(0));
  EXPECT_FALSE(Lit(1));
}

struct FinishCase {
  const char* name;
  int winsBefore;  // rounds won before the end
  bool lostAtTheEnd;
  bool champion;
  const char* prizeText;
  int prize;
  int finalLoser;  // the final's slot shown knocked out
  friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }
};

class FinishedTournament : public TournamentScreen, public ::testing::WithParamInterface<FinishCase> {
 protected:
  void Finish() {
    const FinishCase c = GetParam();
    for (int i = 0; i < c.winsBefore; ++i) manager().NextRoundTournament();
    if (c.lostAtTheEnd) manager().LoseTournament();
    ASSERT_TRUE(record().isWin || record().isLose);
  }
};

TEST_P(FinishedTournament, ShowsItsBannerAndPrizeAndTheResetPaysOnceAndDrawsANewBracket) {
  const FinishCase c = GetParam();
  Finish();
  Open();
  EXPECT_EQ(Shown(screen->imgWin), c.champion);
  EXPECT_EQ(Shown(screen->imgLose), !c.champion);
  EXPECT_FALSE(Shown(screen->btnFight));
  EXPECT_TRUE(Shown(screen->btnReset));
  EXPECT_FALSE(Shown(screen->noticeReward));
  EXPECT_EQ(screen->txtCoinShow->text, c.prizeText);
  EXPECT_EQ(screen->coinReward, c.prize);
  ExpectBracket(DataTournament::kMatches, c.finalLoser);
  ExpectHighlightOnlyAt(-1);
  EXPECT_EQ(Coins(), 1234) << "the prize waits for the reset";

  // The fight button is gone, and pressed from elsewhere it starts nothing.
  screen->ButtonPlayTournamentMode();
  g.Frames(60);
  EXPECT_EQ(g.SceneName(), "Tournament");

  const std::array<int, 30> oldDraw = record().listPlayer;
  g.sound().ClearCalls();
  Click("btnReset");
  EXPECT_EQ(Coins(), 1234 + c.prize);
  EXPECT_EQ(g.sound().Count(AudioCall::Kind::Play, "button"), 1);
  auto& countUp = *screen->coinText->gameObject().GetComponent<EffectUpScore>();
  EXPECT_TRUE(countUp.mesEffect) << "the total counts up";
  EXPECT_FLOAT_EQ(countUp.scoreNew, static_cast<float>(1234 + c.prize));
  ASSERT_TRUE(g.Until([&] { return !countUp.mesEffect; }, 100));
  EXPECT_EQ(CoinLabel(), Grouped(1234 + c.prize, ","));

  // The coin shower: every coin flies to the icon, lands with a clink and bumps it.
  bool allFlew = false, bumped = false;
  ASSERT_TRUE(g.Until(
      [&] {
        int flying = 0;
        for (EffectCoin* coin : screen->listEffectCoin) flying += coin->flying() ? 1 : 0;
        allFlew = allFlew || flying == static_cast<int>(screen->listEffectCoin.size());
        bumped = bumped || screen->posEndCoin->localScale.x > 1.05f;
        return g.sound().Count(AudioCall::Kind::Play, "Coin") ==
               static_cast<int>(screen->listEffectCoin.size());
      },
      300));
  EXPECT_FALSE(screen->listEffectCoin.empty());
  EXPECT_TRUE(allFlew);
  EXPECT_TRUE(bumped);

  // A new tournament, stored, and shown as a first visit.
  const DataTournament& t = record();
  EXPECT_FALSE(t.isWin || t.isLose);
  EXPECT_EQ(t.currentRound, 0);
  EXPECT_NE(std::vector(t.listPlayer.begin(), t.listPlayer.begin() + 16),
            std::vector(oldDraw.begin(), oldDraw.begin() + 16))
      << "drawn anew";
  EXPECT_EQ(g.store().GetString(Manager::kTournamentKey), ToJson(t));
  ExpectBracket(0);
  ExpectHighlightOnlyAt(0);
  ExpectRunning();

  // The prize was paid once: the reset is gone, and called from elsewhere it pays nothing.
  screen->Reset();
  EXPECT_EQ(Coins(), 1234 + c.prize);
  EXPECT_EQ(e().log().Count("no prize to collect"), 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, FinishedTournament,
                         ::testing::Values(FinishCase{"WonFinal", 4, false, true, "5,000", 5000, 29},
                                           FinishCase{"LostInTheFirstRound", 0, true, false, "300", 300, 28},
                                           FinishCase{"LostInTheFinal", 3, true, false, "300", 300, 28}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TournamentScreen, AnUncollectedPrizeWaitsAcrossVisitsAndRestarts) {
  for (int i = 0; i < 4; ++i) manager().NextRoundTournament();
  Open();
  g.sound().ClearCalls();
  Click("btnTournamentBack");
  EXPECT_EQ(g.sound().Count(AudioCall::Kind::Play, "button"), 1);
  ASSERT_TRUE(g.UntilScene("Menu", 5));
  g.game.reset();

  ShellGame again(dir.path());  // the same player's folder, opened by the next run of the game
  EXPECT_EQ(Constant::GetCurrentCoin(again.engine()), 1234);
  again.engine().LoadSceneNow("Tournament");
  again.Frames(2);
  TournamentMode* later = TournamentMode::Existing(again.engine());
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(Shown(later->btnReset));
  EXPECT_TRUE(Shown(later->imgWin));
  EXPECT_EQ(later->coinReward, 5000);
  ASSERT_TRUE(again.engine().Find("btnReset")->GetComponent<UIButton>()->Click());
  EXPECT_EQ(Constant::GetCurrentCoin(again.engine()), 6234);
}

TEST(TournamentMenu, TheMenuButtonOpensTheScreenAndReportsOnlyTheFirstVisit) {
  TempDir dir;
  ShellGame g(dir.path());
  g.engine().LoadSceneNow("Menu");
  g.Frames(2);
  EXPECT_EQ(g.engine().Find("btnTournament"), nullptr) << "the play button's mode panel holds it";
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(g.engine().Find("btnPlay")->GetComponent<UIButton>()->Click());
    g.Frames(2);
    GameObject* button = g.engine().Find("btnTournament");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transform().parent()->parent()->gameObject().name, "SelectMode");
    g.sound().ClearCalls();
    ASSERT_TRUE(g.engine().Find("btnTournament")->GetComponent<UIButton>()->Click());
    EXPECT_EQ(g.sound().Count(AudioCall::Kind::Play, "button"), 1);
    ASSERT_TRUE(g.UntilScene("Tournament", 5));
    g.Frames(2);
    ASSERT_TRUE(g.engine().Find("btnTournamentBack")->GetComponent<UIButton>()->Click());
    ASSERT_TRUE(g.UntilScene("Menu", 5));
    g.Frames(2);
  }
  EXPECT_EQ(g.LevelUserEvents("value_open_tournament"), 1);
  EXPECT_EQ(g.store().GetInt("value_open_tournament", 0), 1);
}

}  // namespace
}  // namespace vorlix
