#pragma once
// The more-games button: from the second start on an install, it plays in turn the promo clips of
// the maker's games that are not installed, and a click opens the store page of the game whose clip
// is playing. Hidden at the first start, and when every promoted game is installed.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vorlix {

class PromoCatalog;
class PromoVideoPlayer;
struct GameConfig;

class MoreGame : public Component {
 public:
  std::vector<std::string> packageName;  ///< store package ids of the promoted games
  std::vector<std::string> path;         ///< the clip of each, same order
  PromoVideoPlayer* videoSurface =
      nullptr;  ///< the button's video surface, a child of it (set by the scene builder)
  int timeShow = 0;
  std::vector<std::string> listAvaiableVideo;  ///< promoted games not installed
  std::vector<std::string> listPathVideo;      ///< their clips
  int index = 0;                               ///< the clip playing
  std::string currentPackageName;              ///< its game

  /// Fills packageName and path: the configured promoted packages that have a card in `catalog`
  /// (every card of the catalog when the configuration names none).
  void Configure(const GameConfig& config, const PromoCatalog& catalog);

  /// Counts the start, then hides the button or starts the clips of the games not installed.
  void Start() override;
  /// The button handler: the store page of the game whose clip is playing.
  void OnClickBt();

 private:
  void PlayCurrent();
  void OnVideoEnd();
};

}  // namespace vorlix
