/*
 * Converts between calendar fields, text and a count of seconds, and supplies the current local
 * time. Now returns the frozen time if one is set and asks the system otherwise. Advance goes
 * through ToSeconds and FromSeconds, so carries into days, months and leap years come out of that
 * arithmetic.
 */
#include "platform/core/Clock.h"

#include <cstdio>
#include <ctime>

namespace vorlix {

std::string LocalDateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& text) {
  LocalDateTime t;
  char tail = 0;
  // `tail` catches extra text: "2024-05-01 10:00:00x" converts seven items instead of six and is
  // refused, as is a text that stops early.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                  &t.second, &tail) != 6)
    return std::nullopt;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
    return std::nullopt;
  return t;
}

long long LocalDateTime::ToSeconds() const {
  // Days from civil (Howard Hinnant's algorithm).
  int y = year - (month <= 2);
  // Years are counted from March, which puts the leap day last: 1970-01-01 is day 306 of year
  // 1969, and the sum comes to 719468 - 719468 = 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(long long s) {
  // Rounds down rather than toward zero, so `rem` stays within 0 to 86399: -1 gives day -1 at
  // 23:59:59.
  long long days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
  long long rem = s - days * 86400;
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  LocalDateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // `mp` is 0 for March; 10 and 11 are January and February, which belong to the next calendar
  // year.
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

LocalDateTime Clock::Now() const {
  if (fixed_) return *fixed_;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Clock::Advance(long long seconds) {
  // A running clock is first frozen at the current time.
  if (!fixed_) fixed_ = Now();
  fixed_ = LocalDateTime::FromSeconds(fixed_->ToSeconds() + seconds);
}

}  // namespace vorlix
