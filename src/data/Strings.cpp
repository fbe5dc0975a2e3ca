/*
 * Holds the game's texts in two languages and picks the one to show. Tr joins the parts: it takes
 * the engine's table, asks CurrentLanguage for the stored choice or the system's locale, and
 * returns Get's text. The language is worked out anew at each call, so a change through
 * SetLanguage shows at the next lookup.
 */
#include "data/Strings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

constexpr const char* kLanguageKey = "language";

// Looks at the first two letters only, so "zh", "zh_CN.UTF-8" and "zh-TW" all count; capitals do
// not.
bool NamesChinese(std::string_view locale) {
  return locale.size() >= 2 && locale.substr(0, 2) == "zh";
}

}  // namespace

Strings Strings::LoadDir(const std::filesystem::path& dir) {
  Strings table;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw ContentError(dir.string() + ": cannot read the string tables: " + ec.message());
  // Directory order is unspecified; sorting means a repeated key is reported in the later file
  // name, against the earlier one.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const ContentNode root = ContentNode::Load(file);
    for (const std::string& key : root.Keys()) {
      const ContentNode entry = root.Child(key);
      entry.AllowOnly({"en", "zh"});
      if (auto it = table.entries_.find(key); it != table.entries_.end())
        entry.Fail("\"" + key + "\" is already an entry of " + it->second.file);
      Entry e{entry.String("en"), entry.String("zh"), file.filename().string()};
      if (e.en.empty() || e.zh.empty()) entry.Fail("every entry needs a text in both languages");
      table.entries_.emplace(key, std::move(e));
    }
  }
  return table;
}

// Entries go in one by one, so those before a faulty one stay in the table when this throws.
void Strings::Parse(std::string_view text, const std::string& fileName) {
  const ContentNode root = ContentNode::Parse(text, fileName);
  for (const std::string& key : root.Keys()) {
    const ContentNode entry = root.Child(key);
    entry.AllowOnly({"en", "zh"});
    if (entries_.count(key)) entry.Fail("\"" + key + "\" is already an entry");
    Entry e{entry.String("en"), entry.String("zh"), fileName};
    if (e.en.empty() || e.zh.empty()) entry.Fail("every entry needs a text in both languages");
    entries_.emplace(key, std::move(e));
  }
}

const std::string& Strings::Get(std::string_view key, Language language) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    // The returned reference must outlive the call, so the key is kept in one shared slot. The
    // next unknown key overwrites it, and a caller that needs the text longer must copy it.
    missing_ = std::string(key);
    return missing_;
  }
  return language == Language::Chinese ? it->second.zh : it->second.en;
}

std::string_view LanguageCode(Language language) {
  return language == Language::Chinese ? "zh" : "en";
}

Language SystemLanguage() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The first variable that names a real locale decides, even for English: LANGUAGE="en:zh"
    // gives English. "C" and "POSIX" name no language and are passed over.
    const char* value = std::getenv(var);
    if (value && *value && std::string_view(value) != "C" && std::string_view(value) != "C.UTF-8" &&
        std::string_view(value) != "POSIX")
      return NamesChinese(value) ? Language::Chinese : Language::English;
  }
#if defined(__linux__) && !defined(__ANDROID__)
  // SDL reads the same variables on a Linux desktop: asking it would only load its library.
  return Language::English;
#else
  // The list is in order of preference and belongs to the caller, so the answer is taken before it
  // is freed.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    const bool chinese = locales[0].language && NamesChinese(locales[0].language);
    SDL_free(locales);
    return chinese ? Language::Chinese : Language::English;
  }
  return Language::English;
#endif
}

Language CurrentLanguage(Engine& engine) {
  if (auto* store = engine.Find<SettingsStore>()) {
    const std::string code = store->GetString(kLanguageKey);
    // Any other stored text counts as no choice.
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
  }
  return SystemLanguage();
}

void SetLanguage(Engine& engine, Language language) {
  engine.Get<SettingsStore>().SetString(kLanguageKey, LanguageCode(language));
}

const std::string& Tr(Engine& engine, std::string_view key) {
  // Static, so that the reference Get returns from it stays valid; with no table installed, each
  // key is its own text.
  static const Strings empty;
  const Strings* table = engine.Find<Strings>();
  return (table ? *table : empty).Get(key, CurrentLanguage(engine));
}

}  // namespace vorlix
