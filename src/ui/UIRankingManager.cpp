/*
 * Fills the online ranking with one row per listed player and a separate row for the player's own
 * standing. ButtonOnlineTab asks the backend once, and the answer goes through OnGetCompleteOnline
 * to InitOnline, which makes the rows and has each one fill itself. A row shows its texts at once,
 * while its picture may come later through OnLoadAvatarDone.
 */
#include "ui/UIRankingManager.h"

#include "data/Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "services/FacebookManager.h"

namespace vorlix {

void UIRankingItem::Init(const FacebookUser& user, bool isUser) {
  data = user;
  if (textName) textName->SetText(user.userName);
  if (textTotal) textTotal->SetText(std::to_string(user.onlineTotal));
  if (textWinrate) textWinrate->SetText(std::to_string(user.onlineWinrate) + "%");
  Manager& manager = Manager::Instance(engine());
  if (!user.countryCode.empty() && imgFlag)
    if (auto flag = manager.GetFlagSprite(user.countryCode)) imgFlag->sprite = *flag;
  if (imgTopCharacter) {
    // A player with no online fight yet has no most-played character: the cell stays empty rather
    // than showing a blank tile.
    const auto portrait = manager.GetAvatarSprite(user.topCharacter);
    imgTopCharacter->sprite = portrait.value_or("");
    imgTopCharacter->SetEnabled(portrait.has_value());
  }
  // The player's own row takes its rank from another field than the listed rows.
  const int rank = isUser ? user.positionOnline : user.position;
  // Rank 1 shows the first mark, rank 2 the second and so on. Other ranks show none of them.
  for (std::size_t i = 0; i < indexRanking.size(); ++i)
    if (indexRanking[i]) indexRanking[i]->SetActive(rank == static_cast<int>(i) + 1);
  // The first three ranks leave the number empty. Rank 4 shows "4".
  if (textIndexRanking) textIndexRanking->SetText(rank >= 1 && rank <= 3 ? "" : std::to_string(rank));
  // A picture that came with the data needs no download.
  if (!data.avatar.Empty()) {
    OnLoadAvatarDone(data.avatar);
    return;
  }
  // Run by the login client, so the picture still arrives after the popup closes.
  std::weak_ptr<bool> alive = alive_;
  FacebookManager::Instance(engine()).LoadImgEnumerator(data.avatarURL, [this, alive](const Image& image) {
    if (!alive.expired()) OnLoadAvatarDone(image);
  });
}

void UIRankingItem::OnLoadAvatarDone(const Image& image) {
  data.avatar = image;
  auto* atlas = engine().Find<SpriteAtlas>();
  if (!imgAvatar || !atlas) return;
  // The row's own address makes the name, so two rows alive together cannot overwrite each other's
  // picture.
  const std::string name = kAvatarSpritePrefix + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  // If registering fails, the row keeps the sprite and colour it had.
  if (atlas->RegisterImage(name, image)) {
    imgAvatar->sprite = name;
    imgAvatar->color = {1, 1, 1, 1};  // a photo shows in its own colours
  }
}

void UIRankingItem::OnDestroy() {
  *alive_ = false;
}

void UIRankingManager::OnDestroy() {
  // The list request was made with this object as its owner and its callback uses `this`, so it
  // must not outlive the object.
  if (auto* http = engine().Find<HttpClient>()) http->CancelOwner(this);
}

void UIRankingManager::ButtonOnlineTab() {
  if (isOnlineInit) return;
  // Set before the answer arrives, so a second press while waiting sends no second request and
  // adds no double rows.
  isOnlineInit = true;
  BackendClient(engine()).GetListHighScore(this, countUserDisplay,
                                           [this](const DataRanking& d) { OnGetCompleteOnline(d); });
}

void UIRankingManager::OnGetCompleteOnline(const DataRanking& data) {
  InitOnline(data.online);
  if (!userOnline) return;
  // An empty name means the answer has no entry for the player, and the row is hidden.
  const bool own = !data.user.userName.empty();
  userOnline->gameObject().SetActive(own);
  if (own) userOnline->Init(data.user, true);
}

// Adds to the rows already there and clears none, so it relies on ButtonOnlineTab asking once.
void UIRankingManager::InitOnline(const std::vector<FacebookUser>& list) {
  if (!itemTemplate || !contentOnline) return;
  for (const FacebookUser& user : list) {
    UIRankingItem& row = itemTemplate(*contentOnline);
    rows.push_back(&row);
    row.Init(user, false);
  }
}

}  // namespace vorlix
