// The texts the player reads: every screen built in each language shows its table's texts (no label
// is a bare table key, no character's code name is shown where its display name belongs), the
// roster gives every character a display name in both languages, and numbers read as the player
// expects ("5,000", "2:00:00").
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ShellGame.h"
#include "data/CharacterType.h"
#include "data/HeroData.h"
#include "data/RosterLoader.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/MatchParameters.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIText.h"

namespace vorlix {
namespace {

using testing::ReadText;
using testing::ShellGame;
using testing::TempDir;
using testing::WriteText;

/// Every label of the active scene, shown or hidden (popups are built hidden).
std::vector<std::string> Labels(Engine& e) {
  std::vector<std::string> out;
  for (const auto& o : e.activeScene()->objects())
    if (auto* t = o->GetComponent<UIText>(); t && !o->destroyed()) out.push_back(t->text);
  return out;
}

// The settings panel's foot names the build ("Vorlix 0.1.0 (commit)"): a version, not words.
bool IsBuildLine(const std::string& text) {
  return text.rfind(std::string("Vorlix ") + BuildVersion() + " (", 0) == 0;
}

struct ScreenCase {
  const char* scene;
  Language language;
  friend void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.scene << " in " << LanguageCode(c.language);
  }
};

class EveryScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EveryScreen, ShowsTableTextsAndDisplayNamesOnly) {
  const ScreenCase& c = GetParam();
  TempDir dir;
  ShellGame g(dir.path());
  SetLanguage(g.engine(), c.language);
  MatchParameters& p = MatchParameters::Of(g.engine());
  p.heroType = Goku_SS4;
  p.enemyType = Trunks_SS2;
  g.engine().LoadSceneNow(c.scene);
  g.Frames(3);
  ASSERT_EQ(g.SceneName(), c.scene);
  const Strings& table = g.engine().Get<Strings>();
  const std::vector<std::string> labels = Labels(g.engine());
  ASSERT_FALSE(labels.empty());
  for (const std::string& text : labels) {
    EXPECT_FALSE(table.Has(text)) << "the label shows the key \"" << text << "\": no entry of that name";
    // Code names such as Goku_SS4 or Trunks_SS2 stay in files: a label never is one (a display
    // name that is spelt as its code name, such as Santa, is allowed).
    if (auto type = CharacterFromName(text); type && *type != MAX) {
      EXPECT_EQ(text, DisplayName(g.engine(), *type)) << "a code name on screen";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    PlayerText, EveryScreen,
    ::testing::Values(ScreenCase{"Menu", Language::English}, ScreenCase{"Menu", Language::Chinese},
                      ScreenCase{"GamePlay", Language::English}, ScreenCase{"GamePlay", Language::Chinese},
                      ScreenCase{"StoryMode", Language::English}, ScreenCase{"StoryMode", Language::Chinese},
                      ScreenCase{"Tournament", Language::English},
                      ScreenCase{"Tournament", Language::Chinese}, ScreenCase{"Loading", Language::English},
                      ScreenCase{"Loading", Language::Chinese}),
    [](const ::testing::TestParamInfo<ScreenCase>& param) {
      return std::string(param.param.scene) +
             (param.param.language == Language::Chinese ? "Chinese" : "English");
    });

// In Chinese, the fight and its panels (and the story, tournament and loading screens) carry no English words
// of their own (character names and marks such as "K.O." aside): one language at a time.
class ChineseScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(ChineseScreen, HasNoEnglishCaptions) {
  TempDir dir;
  ShellGame g(dir.path());
  SetLanguage(g.engine(), Language::Chinese);
  g.engine().LoadSceneNow(GetParam());
  g.Frames(3);
  const std::set<std::string> marks = {"K.O.", "II", "VS", "HP"};
  for (const std::string& text : Labels(g.engine())) {
    if (marks.count(text) || IsBuildLine(text)) continue;
    // The game's name and the keys' names (F1, WASD, J, L) are the same in every language.
    const std::set<std::string> names = {"Vorlix", "F1", "WASD", "J", "K", "L"};
    std::string word;
    auto check = [&] {
      if (!word.empty()) {
        EXPECT_TRUE(names.count(word)) << "\"" << word << "\" in \"" << text << "\"";
      }
      word.clear();
    };
    for (char ch : text) {
      if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9' && !word.empty()))
        word += ch;
      else
        check();
    }
    check();
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerText, ChineseScreen,
                         ::testing::Values("GamePlay", "StoryMode", "Tournament", "Loading"));

// The menu's panels and popups built for the shops, versus, the calendar, the gifts, the slot
// machine and the online mode speak Chinese only too.
TEST(PlayerText, TheChineseMenuPanelsHaveNoEnglishCaptions) {
  TempDir dir;
  ShellGame g(dir.path());
  SetLanguage(g.engine(), Language::Chinese);
  g.engine().LoadSceneNow("Menu");
  g.Frames(3);
  const std::set<std::string> roots = {
      "shopPet",    "popupFreeCoin",    "shopView",        "uiLogin7Day",    "popupFirstGift",
      "versusView", "popupRanking",     "popupNoInternet", "popupSaleTruck", "popupUnlockSuccess",
      "popupQuest", "popupAchievement", "SlotMachine",     "Setting"};
  const std::set<std::string> names = {"Vorlix", "F1", "WASD", "J", "K", "L", "P"};
  int checked = 0;
  for (const auto& o : g.engine().activeScene()->objects()) {
    auto* t = o->GetComponent<UIText>();
    if (!t || o->destroyed()) continue;
    bool mine = false;
    for (Transform* p = &o->transform(); p && !mine; p = p->parent())
      mine = roots.count(p->gameObject().name) > 0;
    if (!mine || IsBuildLine(t->text)) continue;
    ++checked;
    std::string word;
    for (char ch : t->text + " ") {
      if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9' && !word.empty())) {
        word += ch;
      } else if (!word.empty()) {
        EXPECT_TRUE(names.count(word) || CharacterFromName(word))
            << "\"" << word << "\" in \"" << t->text << "\"";
        word.clear();
      }
    }
  }
  EXPECT_GT(checked, 50);
}

// The language button of the menu's settings switches to the other language and builds the
// screen again in it.
TEST(PlayerText, TheSettingsLanguageButtonRelabelsTheScreen) {
  TempDir dir;
  ShellGame g(dir.path());
  SetLanguage(g.engine(), Language::English);
  g.engine().LoadSceneNow("Menu");
  g.Frames(3);
  auto shows = [&](const std::string& text) {
    const std::vector<std::string> labels = Labels(g.engine());
    return std::find(labels.begin(), labels.end(), text) != labels.end();
  };
  EXPECT_TRUE(shows("SETTINGS"));
  GameObject* button = nullptr;
  for (const auto& o : g.engine().activeScene()->objects())
    if (o->name == "btnLanguage") button = o.get();
  ASSERT_NE(button, nullptr);
  button->GetComponent<UIButton>()->onClick.Invoke();
  g.Frames(3);
  EXPECT_EQ(CurrentLanguage(g.engine()), Language::Chinese);
  EXPECT_EQ(g.store().GetString("language"), "zh");
  EXPECT_TRUE(shows("设置")) << "rebuilt in Chinese";
  EXPECT_FALSE(shows("SETTINGS"));
}

// The fight shows the two fighters' display names, in the language chosen.
TEST(PlayerText, TheFightNamesBothFightersByTheirDisplayNames) {
  for (Language language : {Language::English, Language::Chinese}) {
    TempDir dir;
    ShellGame g(dir.path());
    SetLanguage(g.engine(), language);
    MatchParameters& p = MatchParameters::Of(g.engine());
    p.gameMode = GAME_MODE::VERSUS;
    p.heroType = Goku_SS4;
    p.enemyType = Cell2;
    g.engine().LoadSceneNow("GamePlay");
    g.Frames(3);
    const std::vector<std::string> labels = Labels(g.engine());
    const std::set<std::string> shown(labels.begin(), labels.end());
    EXPECT_TRUE(shown.count(DisplayName(g.engine(), Goku_SS4)));
    EXPECT_TRUE(shown.count(DisplayName(g.engine(), Cell2)));
    EXPECT_FALSE(shown.count("Goku_SS4"));
    EXPECT_FALSE(shown.count("Cell2"));
  }
}

TEST(PlayerText, EveryCharacterHasADisplayNameInBothLanguages) {
  const HeroDataStore roster = LoadRoster(DefaultRosterPath());
  std::set<std::string> english, chinese;
  int named = 0;
  for (const HeroDataBase& row : roster.listHero) {
    if (row.heroType == MAX) continue;
    ++named;
    EXPECT_FALSE(row.nameEn.empty()) << CharacterName(row.heroType);
    EXPECT_FALSE(row.nameZh.empty()) << CharacterName(row.heroType);
    EXPECT_TRUE(english.insert(row.nameEn).second) << "two characters called " << row.nameEn;
    EXPECT_TRUE(chinese.insert(row.nameZh).second) << "two characters called " << row.nameZh;
  }
  EXPECT_EQ(named, MAX);
}

TEST(PlayerText, ARosterRowWithoutADisplayNameIsRefused) {
  TempDir dir;
  const auto file = dir.path() / "roster.json";
  std::string text = ReadText(DefaultRosterPath());
  const auto at = text.find("\"displayName\": {\"en\": \"Kakar\", \"zh\": \"卡卡\"}, ");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, std::string("\"displayName\": {\"en\": \"Kakar\", \"zh\": \"卡卡\"}, ").size());
  WriteText(file, text);
  try {
    LoadRoster(file);
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("displayName"), std::string::npos) << e.what();
  }
}

TEST(PlayerText, NumbersReadAsThePlayerExpects) {
  struct Case {
    long long amount;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{5000, "5,000"}, Case{1234567, "1,234,567"},
                        Case{-12345, "-12,345"}})
    EXPECT_EQ(Grouped(c.amount, ","), c.text);
  struct Clock {
    double seconds;
    const char* text;
  };
  for (const Clock& c :
       {Clock{7200, "2:00:00"}, Clock{7199.5, "1:59:59"}, Clock{65, "0:01:05"}, Clock{-3, "0:00:00"}})
    EXPECT_EQ(ClockText(c.seconds), c.text);
  EXPECT_EQ(Fill("{a} and {b}, {a}", {{"a", "x"}, {"b", "{a}"}}), "x and {a}, x");
}

// The game's own texts written in Chinese keep their words in the Chinese column.
TEST(PlayerText, TheGamesOwnChineseTextsAreKeptAsWritten) {
  TempDir dir;
  ShellGame g(dir.path());
  SetLanguage(g.engine(), Language::Chinese);
  EXPECT_EQ(Tr(g.engine(), "fight.countdown.go"), "战斗");
  EXPECT_EQ(Tr(g.engine(), "story.reward_level"), "奖励关卡 ");
  EXPECT_EQ(Tr(g.engine(), "story.locked_line"), "打我太早了！\n\n你得先和我的朋友们打一架。");
  SetLanguage(g.engine(), Language::English);
  EXPECT_EQ(Tr(g.engine(), "toast.not_enough_coins"), "Not enough orbs!");
  EXPECT_EQ(Tr(g.engine(), "toast.locked_hero"), "You need unlock this hero first!");
}

}  // namespace
}  // namespace vorlix
