#pragma once
// The online opponent service of the loading scene: asks the backend for a random opponent profile,
// keeps it as the global manager's online opponent and fills the opponent's card of the search panel
// (name, flag, avatar arriving late). Its requests end with the scene.
#include "data/ManagerRecords.h"
#include "data/Singleton.h"
#include "services/BackendClient.h"

namespace vorlix {

class UIImage;
class UIText;

class ServicesManager : public Singleton<ServicesManager> {
 public:
  static constexpr std::string_view kTypeName = "ServicesManager";
  static constexpr const char* kOpponentAvatarSprite = "online_opponent_avatar";

  OpponentUser opponent;              ///< the current profile; empty until an answer is parsed
  UIImage* ava = nullptr;             ///< the card's avatar
  UIText* name = nullptr;             ///< the card's name
  UIImage* flag = nullptr;            ///< the card's flag
  GameObject* unknownMark = nullptr;  ///< the card's "?" shown until a profile arrives

  void OnDestroy() override;

  /// Requests a profile and shows it on the card.
  void GetRandomOpponent();
  /// "get_opponent": the answer goes to `opponent` and to the global manager before `done` runs.
  void GetOpponent(BackendClient::OpponentDone done);
  /// Fills the card from `user`, fetching its avatar when it has none.
  void SetInformation(const OpponentUser& user);
  /// Keeps the avatar in the current opponent (the fight shows it too) and on the card.
  void OnLoadAvatarDone(const Image& image);
};

/// Registers `image` as sprite `name` in `engine`'s atlas; false when there is no atlas or no image.
bool ShowImageAs(Engine& engine, const Image& image, const char* name);

}  // namespace vorlix
