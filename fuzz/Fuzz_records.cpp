// The tournament and tracking records kept as JSON text in the store: a stored text is either read
// into a record that writes back to a text reading the same record, or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/ManagerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto tournament = vorlix::ParseDataTournament(text, error)) {
    auto again = vorlix::ParseDataTournament(vorlix::ToJson(*tournament), error);
    if (!again || !(*again == *tournament)) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  error.clear();
  if (auto tracking = vorlix::ParseDataTracking(text, error)) {
    auto again = vorlix::ParseDataTracking(vorlix::ToJson(*tracking), error);
    if (!again || !(*again == *tracking)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
