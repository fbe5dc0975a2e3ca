#pragma once
// Where the end of an online match is recorded: the global manager's online tracking record. The
// component that keeps the record implements this and lives in a loaded scene, where analytics
// finds it.
#include <string_view>

namespace vorlix {

class OnlineTrackingSink {
 public:
  virtual ~OnlineTrackingSink() = default;
  /// Records an online match that the player's `characterName` won (`isWin`) or lost.
  virtual void SaveDataTrackingOnline(std::string_view characterName, bool isWin) = 0;
};

}  // namespace vorlix
