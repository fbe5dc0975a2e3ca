// vorlix_newcomer: how often a newcomer at the keyboard beats the computer, per difficulty.
//
// A scripted newcomer (NewcomerPlayer) fights the AI through the headless game: the real gameplay
// scene, its buttons pressed by their keys, seeded so every run prints the same table. Each level
// plays the same seeds, so two levels differ only by the difficulty.
//
//   vorlix_newcomer [--fights 50] [--from 0] [--to 10] [--hero GOKU0] [--enemy GOKU0|random]
//                   [--seed 1] [--first-run] [--max-seconds 180] [--no-shield] [--no-skills]
//                   [--tap 0.15] [--trace]
//
// --trace prints the first fight of each level every 0.5 game seconds (TRACE_STEP=s for another step).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "NewcomerPlayer.h"
#include "app/GameSetup.h"
#include "data/CharacterType.h"
#include "data/GameParameter.h"
#include "fight/AIHero.h"
#include "fight/GameManager.h"
#include "fight/HeroController.h"
#include "fight/MatchParameters.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

struct Options {
  int fights = 50;
  int from = 0;
  int to = 10;
  std::string hero = "GOKU0";
  std::string enemy = "GOKU0";  // or "random": a roster character drawn from the fight's seed
  uint64_t seed = 1;
  bool firstRun = false;  // the very first run of the game, with its softened rules
  float maxSeconds = 180;
  NewcomerStyle style;
  bool trace = false;  // one line per game second of the first fight of each level
};

struct FightOutcome {
  int winner = 0;  // 1 the newcomer, -1 the computer, 0 called off
  float seconds = 0;
  float hpLeft = 0;  // the winner's hit points left, as a fraction
  NewcomerTally tally;
};

CHARACTER_TYPE Named(const std::string& name) {
  auto c = CharacterFromName(name);
  if (!c || *c == MAX) throw std::invalid_argument("unknown character \"" + name + "\"");
  return *c;
}

FightOutcome Fight(const Options& o, int level, uint64_t seed) {
  GameOptions go;
  go.headless = true;
  go.sound = false;
  go.quietLog = true;
  go.memoryStore = true;
  go.seed = seed;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vorlix-newcomer-" + std::to_string(seed) + "-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  go.dataDir = dir.string();
  FightOutcome out;
  {
    auto game = Game::Create(go);
    Engine& e = game->engine();
    auto input = std::make_shared<Input>();
    e.Provide<Input>(input);
    e.AddFrameSystem(input.get());
    if (!o.firstRun) e.Get<SettingsStore>().SetInt(GameParameter::FirstOpen, 1);

    MatchParameters& p = MatchParameters::Of(e);
    p.gameMode = GAME_MODE::VERSUS;
    p.heroType = Named(o.hero);
    // The opponent is drawn from a generator of its own, so the level does not change who it is.
    std::mt19937_64 pick(seed);
    p.enemyType = o.enemy == "random" ? static_cast<CHARACTER_TYPE>(pick() % MAX) : Named(o.enemy);
    p.difficultyLevel = level;
    p.mapID = 1 + static_cast<int>(seed % 4);
    e.LoadSceneNow("GamePlay");
    GameManager* match = GameManager::Instance(e);
    if (!match || !match->player || !match->enemy) throw std::runtime_error("the match did not start");

    NewcomerPlayer newcomer(e, *input, o.style);
    match->player->endCombo.Add([&newcomer] { newcomer.CountChain(); });
    const float dt = 0.02f;
    auto* ai = match->enemy->gameObject().GetComponent<AIHero>();
    double nextTrace = 0;
    while (!match->ended() && e.time().time < o.maxSeconds) {
      if (match->isStart) newcomer.Think(*match->player, *match->enemy, dt);
      game->Step(dt);
      if (o.trace && e.time().time >= nextTrace) {
        nextTrace += std::getenv("TRACE_STEP") ? std::atof(std::getenv("TRACE_STEP")) : 0.5;
        const HeroController& a = *match->player;
        const HeroController& b = *match->enemy;
        std::printf(
            "  t=%5.1f  me hp %4d sp %3.0f st %2d  @(%5.1f,%4.1f)  ai hp %4d sp %3.0f st %2d act %2d "
            "@(%5.1f,%4.1f) ac %d%c\n",
            e.time().time, a.data.HP, a.data.SP, static_cast<int>(a.state), a.transform().position().x,
            a.transform().position().y, b.data.HP, b.data.SP, static_cast<int>(b.state),
            ai ? static_cast<int>(ai->currentAction) : -1, b.transform().position().x,
            b.transform().position().y, b.attackCount, b.isAttack ? '*' : ' ');
      }
    }
    newcomer.ReleaseAll();
    out.tally = newcomer.tally();
    out.seconds = e.time().time;
    if (match->ended()) {
      out.winner = match->isVictory ? 1 : -1;
      const HeroController& w = match->isVictory ? *match->player : *match->enemy;
      out.hpLeft = static_cast<float>(w.data.HP) / static_cast<float>(w.data.HP_MAX);
    }
    e.RemoveFrameSystem(input.get());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return out;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--fights")
      o.fights = std::stoi(next());
    else if (a == "--from")
      o.from = std::stoi(next());
    else if (a == "--to")
      o.to = std::stoi(next());
    else if (a == "--hero")
      o.hero = next();
    else if (a == "--enemy")
      o.enemy = next();
    else if (a == "--seed")
      o.seed = std::stoull(next());
    else if (a == "--max-seconds")
      o.maxSeconds = std::stof(next());
    else if (a == "--first-run")
      o.firstRun = true;
    else if (a == "--trace")
      o.trace = true;
    else if (a == "--no-shield")
      o.style.shields = false;
    else if (a == "--no-skills")
      o.style.skills = false;
    else if (a == "--tap")
      o.style.attackEvery = std::stof(next());
    else
      throw std::invalid_argument("unknown option " + a);
  }
  if (o.fights < 1 || o.from < 0 || o.to > 10 || o.from > o.to)
    throw std::invalid_argument("need --fights >= 1 and 0 <= --from <= --to <= 10");
  return o;
}

}  // namespace
}  // namespace vorlix

int main(int argc, char** argv) {
  using namespace vorlix;
  Options o;
  try {
    o = Parse(argc, argv);
    Named(o.hero);
    if (o.enemy != "random") Named(o.enemy);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "vorlix_newcomer: %s\n", ex.what());
    return 2;
  }
  std::printf("newcomer %s vs %s, %d fights per level, seeds %llu..%llu%s\n", o.hero.c_str(), o.enemy.c_str(),
              o.fights, static_cast<unsigned long long>(o.seed),
              static_cast<unsigned long long>(o.seed + static_cast<uint64_t>(o.fights) - 1),
              o.firstRun ? ", first run" : "");
  std::printf("%5s %5s %6s %5s %5s %8s %7s %7s %7s %6s\n", "level", "wins", "losses", "draws", "win%",
              "median s", "staggered", "dealt", "chains", "skills");
  for (int level = o.from; level <= o.to; ++level) {
    int wins = 0, losses = 0, draws = 0;
    double hits = 0, dealt = 0, chains = 0, skills = 0;
    std::vector<float> seconds;
    for (int f = 0; f < o.fights; ++f) {
      FightOutcome r;
      try {
        Options once = o;
        once.trace = o.trace && f == 0;
        r = Fight(once, level, o.seed + static_cast<uint64_t>(f));
      } catch (const std::exception& ex) {
        std::fprintf(stderr, "vorlix_newcomer: %s\n", ex.what());
        return 1;
      }
      wins += r.winner > 0;
      losses += r.winner < 0;
      draws += r.winner == 0;
      hits += r.tally.hitsTaken;
      dealt += r.tally.hitsDealt;
      chains += r.tally.chains;
      skills += r.tally.skillPresses;
      seconds.push_back(r.seconds);
    }
    std::sort(seconds.begin(), seconds.end());
    const double n = o.fights;
    std::printf("%5d %5d %6d %5d %4.0f%% %8.1f %9.1f %7.1f %7.1f %6.1f\n", level, wins, losses, draws,
                100.0 * wins / n, seconds[seconds.size() / 2], hits / n, dealt / n, chains / n, skills / n);
    std::fflush(stdout);
  }
  return 0;
}
