#pragma once
// The ranking popup's list: the backend's online leaderboard, one row per player (avatar, name, flag,
// fights, win rate, most used character, medal or rank number) and the player's own row apart. The
// list is asked for once per menu visit.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "services/BackendRecords.h"

namespace vorlix {

class GameObject;
class UIImage;
class UIText;

class UIRankingItem : public Component {
 public:
  static constexpr const char* kAvatarSpritePrefix = "rank_avatar_";

  UIImage* imgAvatar = nullptr;
  UIText* textName = nullptr;
  UIText* textTotal = nullptr;
  UIText* textWinrate = nullptr;
  UIImage* imgFlag = nullptr;
  UIImage* imgTopCharacter = nullptr;
  std::vector<GameObject*> indexRanking;  ///< the medals of ranks 1, 2 and 3, hidden by default
  UIText* textIndexRanking = nullptr;
  FacebookUser data;

  /// Fills the row with `user`; `isUser` picks the own rank (positionOnline) over the list rank.
  void Init(const FacebookUser& user, bool isUser);
  /// Keeps and shows an avatar that arrived.
  void OnLoadAvatarDone(const Image& image);
  void OnDestroy() override;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class UIRankingManager : public Component {
 public:
  /// Builds one row under `parent` (the row template).
  std::function<UIRankingItem&(GameObject& parent)> itemTemplate;
  UIRankingItem* userOnline = nullptr;  ///< the own row, hidden until filled
  GameObject* contentOnline = nullptr;  ///< the scrolling list the rows go into
  int countUserDisplay = 50;
  bool isOnlineInit = false;
  std::vector<UIRankingItem*> rows;  ///< the rows built, in order

  void Start() override { ButtonOnlineTab(); }
  void OnDestroy() override;
  /// Asks for the leaderboard, once.
  void ButtonOnlineTab();
  /// Builds the rows of `data`.
  void OnGetCompleteOnline(const DataRanking& data);
  void InitOnline(const std::vector<FacebookUser>& list);
};

}  // namespace vorlix
