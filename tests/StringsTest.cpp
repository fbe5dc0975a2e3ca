// The string table: every entry in both languages, one owner file per key, the player's choice
// stored, and the system's locale as the default.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "ServicesTestSupport.h"
#include "data/Strings.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "scenes/GameContent.h"

namespace vorlix {
namespace {

TEST(Strings, AnEntryMissingALanguageOrRepeatedIsRefusedWithItsPlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Each message is a fragment the error must contain: the entry's path, the rule broken or the
  // unwanted language. An empty text counts as a missing one.
  const Case cases[] = {
      {"NoChinese", R"({"a": {"en": "A"}})", "/a"},
      {"EmptyEnglish", R"({"a": {"en": "", "zh": "甲"}})", "both languages"},
      {"ThirdLanguage", R"({"a": {"en": "A", "zh": "甲", "fr": "A"}})", "fr"},
      {"NotAnEntry", R"({"a": "A"})", "/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new table for each case, or "a" could be refused as a repeat rather than for the fault
    // under test.
    Strings table;
    try {
      table.Parse(c.text, "menu.json");
      // Reached only if Parse accepts the text. An exception of another type isn't caught here and
      // fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("menu.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  Strings table;
  table.Parse(R"({"a": {"en": "A", "zh": "甲"}})", "one.json");
  // The entry is the same as in one.json, but a key may come from one file only, so even an
  // identical repeat throws.
  EXPECT_THROW(table.Parse(R"({"a": {"en": "A", "zh": "甲"}})", "two.json"), ContentError);
}

TEST(Strings, TheGamesOwnTablesHoldBothLanguagesAndTheChoiceIsStored) {
  auto content = GameContent::Shared(VORLIX_CONTENT_DIR);
  ASSERT_GT(content->strings.size(), 0u);
  EXPECT_EQ(content->strings.Get("common.close", Language::English), "Close");
  EXPECT_EQ(content->strings.Get("common.close", Language::Chinese), "关闭");
  // An unknown key comes back as its own text.
  EXPECT_EQ(content->strings.Get("no.such.key", Language::English), "no.such.key");

  Engine e(EngineConfig::Headless());
  e.Provide<SettingsStore>(std::shared_ptr<SettingsStore>(MakeMemoryStore()));
  // The aliasing pointer points at the strings but shares ownership of the whole content, so the
  // table lives as long as the engine holds it.
  e.Provide<Strings>(
      std::shared_ptr<Strings>(content, &std::const_pointer_cast<GameContent>(content)->strings));
  SetLanguage(e, Language::Chinese);
  EXPECT_EQ(Tr(e, "common.close"), "关闭");
  SetLanguage(e, Language::English);
  EXPECT_EQ(Tr(e, "common.close"), "Close");
}

TEST(Strings, TheSystemLocaleChoosesUntilThePlayerDoes) {
  struct Case {
    const char* lang;
    Language expected;
  };
  // The language part decides: zh_TW is Chinese even without an encoding, and German falls back to
  // English.
  const Case cases[] = {{"zh_CN.UTF-8", Language::Chinese},
                        {"en_GB.UTF-8", Language::English},
                        {"zh_TW", Language::Chinese},
                        {"de_DE.UTF-8", Language::English}};
  const char* saved = std::getenv("LANG");
  // Copied because setenv may invalidate the pointer from getenv. After this, `saved` only tells
  // whether LANG was set.
  const std::string keep = saved ? saved : "";
  // These variables take precedence over LANG, so a value from the machine running the test could
  // hide the one set below.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(var);
  for (const Case& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(SystemLanguage(), c.expected) << c.lang;
  }
  setenv("LANG", "zh_CN.UTF-8", 1);
  Engine e(EngineConfig::Headless());
  e.Provide<SettingsStore>(std::shared_ptr<SettingsStore>(MakeMemoryStore()));
  EXPECT_EQ(CurrentLanguage(e), Language::Chinese);
  // The locale still says Chinese, so reading English back shows that the stored choice wins.
  SetLanguage(e, Language::English);
  EXPECT_EQ(CurrentLanguage(e), Language::English);
  // An unset LANG is not the same as an empty one, so it is removed again rather than set to "".
  if (saved)
    setenv("LANG", keep.c_str(), 1);
  else
    unsetenv("LANG");
}

}  // namespace
}  // namespace vorlix
