/*
 * Plays the fighters' entrance and then loads the fight. Start launches Run, which dresses both
 * models from MatchParameters and, outside QUICK_MODE, carries on through the versus sign to the
 * load. In QUICK_MODE Run starts the search midway and ends early; CallLoadingSuccessOnline then
 * brings in the opponent and reaches the same LoadYourAsyncScene. Run fills anim and anim1 before
 * either path plays them, and a missing animator is simply passed over.
 */
#include "ui/LoadingController.h"

#include "data/HeroData.h"
#include "data/Manager.h"
#include "fight/MatchParameters.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/image/Image.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"

namespace vorlix {

namespace {

constexpr const char* kGamePlay = "GamePlay";
/// The name under which the player's saved avatar picture is kept in the sprite atlas.
constexpr const char* kPlayerAvatarSprite = "avatar_player";

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void Play(Animator* a, const char* state) {
  if (a) a->Play(state);
}

/// Puts the model on its stand in `type`'s skin, in the set-up pose.
Animator* Dress(StickSkeleton* model, CHARACTER_TYPE type) {
  if (!model) return nullptr;
  model->SetSkin(HeroData::GetSkinName(type));
  model->SetToSetupPose();
  return model->gameObject().GetComponent<Animator>();
}

}  // namespace

void LoadingController::Start() {
  StartRoutine(Run());
}

// Without a search the load begins 1.9 seconds after the start (0.5 + 0.4 + 0.5 + 0.5). With one
// it begins after 0.5, the drawn time, 0.4, 0.5 and 1.0, so a draw of 5 seconds gives 7.4.
Routine LoadingController::Run() {
  const MatchParameters& p = MatchParameters::Of(engine());
  const bool online = p.gameMode == GAME_MODE::QUICK_MODE;
  co_await Wait(0.5f);

  if (hero0) Show(&hero0->gameObject(), true);
  if (hero1) Show(&hero1->gameObject(), true);
  anim = Dress(heroModel0, p.heroType);
  anim1 = Dress(heroModel1, p.enemyType);
  Play(hero0, "Change");
  Play(anim, "Jump");
  if (online) {
    if (hero1) hero1->transform().SetPosition({kOffScreenX, kStandY, 0});
    CallStartLoadingOnline();
  } else {
    Play(hero1, "Change");
    Play(anim1, "Jump");
  }
  co_await Wait(0.4f);

  Play(anim, "Jump_End");
  if (online) co_return;  // the search takes over
  Play(anim1, "Jump_End");
  co_await Wait(0.5f);

  Show(vs, true);
  co_await Wait(0.5f);
  StartRoutine(LoadYourAsyncScene(kGamePlay));
}

void LoadingController::CallStartLoadingOnline() {
  Show(online_Loading, true);
  Play(online_loadingAnim, online_animStart);
  ShowPlayerCard();
  if (services) services();
  // Run is still going when this second routine starts. It has only a 0.4 second wait left, so
  // even the shortest search outlasts it and the player has landed before the opponent comes.
  searchSeconds_ = random().Range(4.0f, 6.0f);
  StartRoutine(CallLoadingSuccessOnline(searchSeconds_));
}

void LoadingController::ShowPlayerCard() {
  Engine& e = engine();
  const SettingsStore* store = e.Find<SettingsStore>();
  const bool loggedIn = store && store->GetInt("auto_login", 0) == 1;
  if (flagPlayer1) Show(&flagPlayer1->gameObject(), loggedIn);
  // A player who never logged in keeps the card's own default avatar and name.
  if (!loggedIn) return;
  Manager& manager = Manager::Instance(e);
  Image avatar;
  // The sprite name is set only once the picture is in the atlas; a failure at any step leaves the
  // card's avatar as it is.
  if (manager.SetAvatarLocal(avatar)) {
    if (auto* atlas = e.Find<SpriteAtlas>();
        atlas && avatarPlayer1 && atlas->RegisterImage(kPlayerAvatarSprite, avatar))
      avatarPlayer1->sprite = kPlayerAvatarSprite;
  }
  if (namePlayer1) namePlayer1->SetText(store->GetString("fb_name", namePlayer1->text));
  if (flagPlayer1)
    flagPlayer1->sprite = manager.GetFlagSprite(store->GetString("country_code", "")).value_or("");
}

Routine LoadingController::CallLoadingSuccessOnline(float seconds) {
  co_await Wait(seconds);
  Play(online_loadingAnim, online_animEnd);
  if (hero1) Tweens::Of(engine()).MoveX(hero1->transform(), kOpponentX, 0.5f);
  Play(hero1, "Change");
  Play(anim1, "Jump");
  co_await Wait(0.4f);

  Play(anim1, "Jump_End");
  co_await Wait(0.5f);

  Show(vs, true);
  co_await Wait(1.0f);
  StartRoutine(LoadYourAsyncScene(kGamePlay));
}

Routine LoadingController::LoadYourAsyncScene(std::string sceneName) {
  load_ = engine().LoadSceneAsync(sceneName);
  // This copy keeps the load alive while the routine waits, even if load_ is given another one.
  const std::shared_ptr<AsyncLoad> load = load_;
  while (!load->isDone) co_await NextFrame();
}

void LoadingController::ButtonBackMenu() {
  // Stopped first, as a routine still waiting would otherwise go on to load the fight after the
  // player chose the menu.
  StopAllRoutines();
  Show(online_Loading, false);
  Manager::Instance(engine()).LoadScene(TypeScene::Menu);
}

}  // namespace vorlix
