#pragma once
// Local date and time for day changes (login calendar, daily quests, free spins). Gameplay
// never reads it; tests set it.
#include <optional>
#include <string>

namespace vorlix {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  /// "YYYY-MM-DD HH:MM:SS".
  std::string ToString() const;
  /// Parses the text of ToString; nothing on any other text.
  static std::optional<LocalDateTime> Parse(const std::string& text);
  /// Seconds since 1970-01-01 00:00:00 of this local time (taken as if UTC: only differences matter).
  long long ToSeconds() const;
  static LocalDateTime FromSeconds(long long seconds);
  bool operator==(const LocalDateTime&) const = default;
};

class Clock {
 public:
  /// The local date and time: the fixed one when set, the system's otherwise.
  LocalDateTime Now() const;
  /// Freezes the clock at `t` (tests).
  void Set(const LocalDateTime& t) { fixed_ = t; }
  /// Moves a frozen clock on by `seconds`.
  void Advance(long long seconds);
  /// Returns to the system clock.
  void Unset() { fixed_.reset(); }

 private:
  std::optional<LocalDateTime> fixed_;
};

}  // namespace vorlix
