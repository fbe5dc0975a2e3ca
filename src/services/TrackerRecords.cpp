/*
 * Splits an enumeration's member list into trimmed names, so that a member's value is the index of
 * its text.
 */
#include "services/TrackerRecords.h"

namespace vorlix::detail {

EnumNames::EnumNames(std::string_view list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view name = list.substr(start, end - start);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t'))
      name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t'))
      name.remove_suffix(1);
    names_.emplace_back(name);
    // For "NONE, _win" the comma at 4 moves `start` to 5; the last name ends at 10, and 11 stops
    // the loop.
    start = end + 1;
  }
}

std::string_view EnumNames::At(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) return "NONE";
  return names_[static_cast<std::size_t>(index)];
}

}  // namespace vorlix::detail
