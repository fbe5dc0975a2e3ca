/*
 * Turns numbers and authored texts into the strings the player reads. Coin amounts take their mark
 * from the string table through TrOr and are then cut into groups by Grouped; the remaining
 * functions depend on their arguments alone and keep no state.
 */
#include "data/TextFormat.h"

#include <cstdio>

#include "data/Strings.h"
#include "platform/core/Engine.h"

namespace vorlix {

std::string Grouped(long long amount, const std::string& mark) {
  const bool negative = amount < 0;
  std::string digits = std::to_string(negative ? -amount : amount);
  // Working from the right keeps the earlier positions valid: 1234567 gets marks at 4, then at 1.
  // Stopping at 0 keeps 123 free of a leading mark.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), mark);
  return negative ? "-" + digits : digits;
}

std::string CoinText(Engine& engine, long long amount) {
  return Grouped(amount, TrOr(engine, "format.thousands", ","));
}

std::string TrOr(Engine& engine, const char* key, const char* fallback) {
  const Strings* table = engine.Find<Strings>();
  return table && table->Has(key) ? Tr(engine, key) : std::string(fallback);
}

std::string AuthoredPart(const std::string& text, bool chinese) {
  // The split is the last double space before the first non-ASCII byte (the Chinese begins there).
  std::size_t firstWide = 0;
  while (firstWide < text.size() && static_cast<unsigned char>(text[firstWide]) < 0x80) ++firstWide;
  if (firstWide == text.size()) return text;
  const std::size_t at = text.rfind("  ", firstWide);
  if (at == std::string::npos) return text;
  return chinese ? text.substr(at + 2) : text.substr(0, at);
}

std::string ClockText(double seconds) {
  // Fractions are cut off, not rounded: 59.9 gives "0:00:59".
  const long long whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

std::string Fill(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [name, value] : values) {
    const std::string mark = std::string("{") + name + "}";
    // The search resumes behind the inserted value, so a value that itself contains the mark
    // cannot loop forever.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace vorlix
