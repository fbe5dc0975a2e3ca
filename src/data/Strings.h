#pragma once
// The texts the player reads, in one language at a time: content/strings/*.json holds every entry
// in English and Simplified Chinese ({"key": {"en": "...", "zh": "..."}}), checked at start-up (an
// entry missing in one language stops it). The language is the player's choice in Settings
// (stored under "language" as "en" or "zh"); until one is chosen it follows the system's locale.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Engine;

enum class Language { English, Chinese };

class Strings {
 public:
  /// Reads and checks every *.json file of `dir`; a key may appear in one file only. Throws
  /// ContentError naming the file, the entry and what is wrong.
  static Strings LoadDir(const std::filesystem::path& dir);
  /// Parses one file's `text` (named `fileName` in messages) into this table.
  void Parse(std::string_view text, const std::string& fileName);

  /// The text of `key` in `language`; the key itself (so a slip shows, not a blank) when unknown.
  const std::string& Get(std::string_view key, Language language) const;
  bool Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string en, zh;
    std::string file;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  mutable std::string missing_;
};

/// The language the player chose, or the system's when none is stored.
Language CurrentLanguage(Engine& engine);
/// Stores the player's choice; texts built afterwards use it.
void SetLanguage(Engine& engine, Language language);
/// "en" or "zh".
std::string_view LanguageCode(Language language);
/// The language of the system's preferred locales (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, then SDL's
/// list): Chinese when the first one names zh, else English.
Language SystemLanguage();

/// The player's text for `key` in the current language (the engine's Strings service).
const std::string& Tr(Engine& engine, std::string_view key);

}  // namespace vorlix
