/*
 * Runs once per fight: in quick mode it offers each avatar picture to ShowImageAs under a fixed
 * sprite name and switches the image to that name only on success.
 */
#include "services/OnlineFightProfiles.h"

#include "data/Manager.h"
#include "fight/MatchParameters.h"
#include "platform/render/UIImage.h"
#include "platform/store/SettingsStore.h"
#include "services/FacebookManager.h"
#include "services/ServicesManager.h"

namespace vorlix {

void OnlineFightProfiles::Update() {
  if (applied_) return;
  // Set before the mode check, so a picture that arrives after this frame is not picked up.
  applied_ = true;
  Engine& e = engine();
  if (MatchParameters::Of(e).gameMode != GAME_MODE::QUICK_MODE) return;
  Manager& manager = Manager::Instance(e);
  if (player) {
    const FacebookManager* fb = FacebookManager::Existing(e);
    const auto* store = e.Find<SettingsStore>();
    Image local;
    if (fb && fb->player && !fb->player->avatar.Empty()) {
      // On failure the earlier sprite stays and the saved file is not tried.
      if (ShowImageAs(e, fb->player->avatar, kPlayerSprite)) player->sprite = kPlayerSprite;
    } else if (((fb && fb->player) || (store && store->GetInt("auto_login", 0) == 1)) &&
               manager.SetAvatarLocal(local)) {
      if (ShowImageAs(e, local, kPlayerSprite)) player->sprite = kPlayerSprite;
    }
  }
  if (opponent) {
    const OpponentUser& foe = manager.enemyOnline;
    // A missing name, an empty picture or a failed ShowImageAs all end in the default avatar.
    if (!foe.name.empty() && !foe.avatar.Empty() && ShowImageAs(e, foe.avatar, kOpponentSprite))
      opponent->sprite = kOpponentSprite;
    else
      opponent->sprite = std::string(Manager::kDefaultAvatar);
  }
}

}  // namespace vorlix
