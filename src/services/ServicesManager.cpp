/*
 * Fetches an opponent profile and shows it in two stages: name and flag as soon as the profile
 * arrives, the avatar once its picture is loaded. The profile lives in two copies, `opponent` here
 * and `enemyOnline` in the global manager, and a late avatar has to reach both.
 */
#include "services/ServicesManager.h"

#include "data/Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

namespace vorlix {

bool ShowImageAs(Engine& engine, const Image& image, const char* name) {
  auto* atlas = engine.Find<SpriteAtlas>();
  return atlas && atlas->RegisterImage(name, image);
}

void ServicesManager::OnDestroy() {
  // The request callbacks capture `this`, so an answer arriving after destruction would touch a
  // dead object.
  if (auto* http = engine().Find<HttpClient>()) http->CancelOwner(this);
}

void ServicesManager::GetRandomOpponent() {
  GetOpponent([this](OpponentUser& user) { SetInformation(user); });
}

void ServicesManager::GetOpponent(BackendClient::OpponentDone done) {
  BackendClient(engine()).GetOpponent(this, [this, done = std::move(done)](OpponentUser& user) {
    opponent = user;
    Manager::Instance(engine()).enemyOnline = opponent;
    // `done` receives the stored member, not the parsed answer, so any change it makes is kept.
    if (done) done(opponent);
  });
}

void ServicesManager::SetInformation(const OpponentUser& user) {
  if (name) name->SetText(user.name);
  if (flag) {
    flag->sprite = Manager::Instance(engine()).GetFlagSprite(user.country).value_or("");
    flag->gameObject().SetActive(true);
  }
  if (!user.avatar.Empty()) {
    OnLoadAvatarDone(user.avatar);
    return;
  }
  BackendClient(engine()).LoadImg(this, opponent.picture,
                                  [this](const Image& image) { OnLoadAvatarDone(image); });
}

void ServicesManager::OnLoadAvatarDone(const Image& image) {
  opponent.avatar = image;
  // The fight reads the global manager's copy of the same profile.
  Manager& manager = Manager::Instance(engine());
  // The manager's copy may hold another profile by now; it takes the photo only if picture and
  // name both match.
  if (manager.enemyOnline.picture == opponent.picture && manager.enemyOnline.name == opponent.name)
    manager.enemyOnline.avatar = image;
  // If the image cannot be registered, the card keeps its old sprite and the unknown mark.
  if (ava && ShowImageAs(engine(), image, kOpponentAvatarSprite)) {
    ava->sprite = kOpponentAvatarSprite;
    ava->color = {1, 1, 1, 1};  // a photo shows in its own colours
    if (unknownMark) unknownMark->SetActive(false);
  }
}

}  // namespace vorlix
