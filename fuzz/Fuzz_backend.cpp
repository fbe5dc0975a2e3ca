// The backend's answers as the game reads them: an opponent profile and the leaderboard, any bytes
// at all, read into records or refused with a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/BackendRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto opponent = vorlix::ParseOpponentUser(body, error)) (void)opponent->name.size();
  if (auto board = vorlix::ParseDataRanking(body, error)) {
    std::size_t names = board->user.userName.size();
    for (const auto& entry : board->online) names += entry.userName.size() + entry.countryCode.size();
    (void)names;
  }
  return 0;
}
