#pragma once
// Numbers as the player reads them: coin amounts with the language's thousands mark ("5,000") and
// countdowns as hours:minutes:seconds with two-digit minutes and seconds ("2:00:00").
#include <initializer_list>
#include <string>
#include <utility>

namespace vorlix {

class Engine;

/// `amount` with the current language's thousands mark between groups of three digits.
std::string CoinText(Engine& engine, long long amount);
/// `amount` grouped with `mark` ("-12,345" for -12345 and ",").
std::string Grouped(long long amount, const std::string& mark);
/// Whole seconds of `seconds` as "h:mm:ss" ("1:59:59", "0:01:05"); negative counts as zero.
std::string ClockText(double seconds);

/// The player's text for `key`, or `fallback` where the engine holds no string table (a bare test
/// engine, a tool).
std::string TrOr(Engine& engine, const char* key, const char* fallback);

/// The half of an authored two-language text in `language`: such texts are written as the English,
/// two spaces, then the Chinese ("Win 10 fights  赢得10场战斗"). A text without that form is
/// returned whole.
std::string AuthoredPart(const std::string& text, bool chinese);

/// `text` with each "{name}" replaced by its value.
std::string Fill(std::string text, std::initializer_list<std::pair<const char*, std::string>> values);

}  // namespace vorlix
