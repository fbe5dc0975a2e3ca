/*
 * Builds the splash and loading scenes and registers five scene builders by name. The loading
 * scene is wired around its LoadingController: the controller is created first, then the stands,
 * the versus sign and the search panel store their objects in its fields. The ServicesManager also
 * has to exist before the search panel, because the opponent's card looks it up in the scene.
 * Stands, sign and panel all start hidden, leaving the controller to bring them up.
 */
#include "scenes/ShellScenes.h"

#include <iterator>
#include <string>

#include "data/CharacterType.h"
#include "data/Constant.h"
#include "data/HeroData.h"
#include "data/Strings.h"
#include "fight/MatchParameters.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/GameContent.h"
#include "scenes/ShellPanels.h"
#include "scenes/ShellParts.h"
#include "scenes/StoryScene.h"
#include "scenes/TournamentScene.h"
#include "scenes/TrainingScene.h"
#include "scenes/UiBuild.h"
#include "services/RemoteConfigControl.h"
#include "services/ServicesManager.h"
#include "ui/LoadingController.h"
#include "ui/Splash.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
constexpr Color kNight = Rgb(14, 16, 32);

/// A profile card of the search panel: avatar, flag and name.
void Card(Scene& s, GameObject& parent, const char* name, float x, const std::string& avatar,
          const std::string& label, UIImage** avatarOut, UIImage** flagOut, UIText** nameOut) {
  // Serves both sides of the search. With output pointers the widgets go to the caller; a null
  // `avatarOut` marks the card as the opponent's, and its widgets go to the ServicesManager
  // instead.
  UIRect& card = UiBox(s, name, parent, {0.5f, 0.5f}, {x, -10}, {250, 250});
  auto& bg = card.gameObject().AddComponent<UIPanel>();
  bg.color = {1, 1, 1, 0.07f};
  UIImage& face = UiAvatar(s, card.gameObject(), {0.5f, 1}, {0, -80}, 120, kGold);
  face.sprite = avatar;
  UIRect& flagBox = UiBox(s, "flag", card.gameObject(), {0.5f, 1}, {70, -140}, {46, 30});
  auto& flag = flagBox.gameObject().AddComponent<UIImage>();
  flag.shape = ImageShape::RoundedRect;
  flag.cornerRadius = 4;
  flag.color = Rgb(230, 230, 240);
  UIRect& nameBox = UiBox(s, "name", card.gameObject(), {0.5f, 0}, {0, 36}, {240, 44});
  UIText& text = UiLabel(s, nameBox.gameObject(), label, 30);
  if (!avatarOut) {
    // The opponent is unknown until the opponent service fills the card.
    UIText& mark = UiLabel(s, face.gameObject(), "?", 70, {0.85f, 0.88f, 1, 1});
    // There is no country to show yet, so the flag stays hidden. If the scene has no
    // ServicesManager, the card simply keeps its question mark and the label it was given.
    flagBox.gameObject().SetActive(false);
    if (auto* services = s.FindObjectOfType<ServicesManager>(true)) {
      services->ava = &face;
      services->flag = &flag;
      services->name = &text;
      services->unknownMark = &mark.gameObject();
    }
  }
  if (avatarOut) *avatarOut = &face;
  if (flagOut) *flagOut = &flag;
  if (nameOut) *nameOut = &text;
}

// The root covers the whole screen and carries the animator, so hiding it takes the panel, cards,
// spinner and back button away together.
void SearchPanel(Scene& s, GameObject& canvas, const GameContent& content, LoadingController& loading,
                 CHARACTER_TYPE hero) {
  UIRect& root = CreateUiObject(s, "online_Loading", canvas);
  root.Stretch();
  loading.online_Loading = &root.gameObject();
  loading.online_loadingAnim = &AnimatorWith(root.gameObject(), content, "online_loading");

  UIRect& panel = UiBox(s, "content", root.gameObject(), {0.5f, 0.5f}, {0, 20}, {760, 470});
  auto& bg = panel.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 28;
  bg.color = {0.06f, 0.07f, 0.14f, 0.95f};
  bg.outlineColor = Rgb(120, 170, 255);
  bg.outlineWidth = 4;
  GameObject& p = panel.gameObject();
  UIRect& title = UiBox(s, "searching", p, {0.5f, 1}, {0, -50}, {700, 60});
  UiLabel(s, title.gameObject(), Tr(s.engine(), "online.searching"), 40, kGold);

  // The cards are 250 wide and centred 220 to either side, so they reach from 95 to 345 units out.
  // That leaves a gap of 190 in the middle, where the 90-wide spinner fits.
  Card(s, p, "player", -220, std::string(CharacterName(hero)), Tr(s.engine(), "versus.player"),
       &loading.avatarPlayer1, &loading.flagPlayer1, &loading.namePlayer1);
  Card(s, p, "opponent", 220, "", "???", nullptr, nullptr, nullptr);
  UIRect& spin = UiBox(s, "spinner", p, {0.5f, 0.5f}, {0, -10}, {90, 90});
  auto& ring = spin.gameObject().AddComponent<UIImage>();
  ring.shape = ImageShape::Ring;
  ring.ringThickness = 8;
  ring.fillMethod = FillMethod::Radial360;
  // Three quarters of the circle, or 270 degrees: a closed ring would look the same at every
  // angle, so its turning could not be seen.
  ring.SetFillAmount(0.75f);
  ring.color = Rgb(120, 170, 255);
  ring.raycastTarget = false;

  UIButton& back = UiButton(s, "btnMenu", p, {0.5f, 0}, {0, 56}, {230, 70}, Tr(s.engine(), "common.back"),
                            Rgb(90, 110, 170), "Escape");
  back.onClick.AddListener([&loading] { loading.ButtonBackMenu(); });
  loading.btnMenu = &back.gameObject();
  root.gameObject().SetActive(false);
}

void VersusSign(Scene& s, GameObject& canvas, const GameContent& content, LoadingController& loading,
                const MatchParameters& p) {
  // The names come up with the sign, so the online opponent is not named before the search ends.
  UIRect& vs = CreateUiObject(s, "vs", canvas);
  vs.Stretch();
  AnimatorWith(vs.gameObject(), content, "vs_sign");
  loading.vs = &vs.gameObject();
  UIRect& sign = UiBox(s, "sign", vs.gameObject(), {0.5f, 0.5f}, {0, 60}, {320, 220});
  UiLabel(s, sign.gameObject(), "VS", 170, Rgb(255, 90, 60)).outlineWidth = 8;
  // Each name is centred 320 from the middle and is 460 wide, so the inner edges stay 90 from the
  // centre and the two boxes cannot meet.
  auto name = [&](const char* n, float x, CHARACTER_TYPE type) {
    UIRect& box = UiBox(s, n, vs.gameObject(), {0.5f, 0}, {x, 80}, {460, 64});
    UiLabel(s, box.gameObject(), DisplayName(s.engine(), type), 44, kGold);
  };
  // The texts are made here from the types as they stand now; a later change to the match
  // parameters does not reach these labels.
  name("heroName", -320, p.heroType);
  name("enemyName", 320, p.enemyType);
  vs.gameObject().SetActive(false);
}

}  // namespace

// Nothing is wired by pointer here: the Splash and RemoteConfigControl components are simply
// placed in the scene, and the texts on the canvas stay as built.
void BuildSplash(Scene& s) {
  MakeCamera(s, kNight);
  s.Create("RemoteConfig").AddComponent<RemoteConfigControl>();
  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  Backdrop(s, root, kNight, Rgb(40, 30, 80, 200));
  Logo(s, root, {0, 60}, 190);
  UIRect& sub = UiBox(s, "subtitle", root, {0.5f, 0.5f}, {0, -80}, {900, 60});
  UiLabel(s, sub.gameObject(), Tr(s.engine(), "loading.subtitle"), 40, {0.85f, 0.88f, 1, 1});
  UIRect& hint = UiBox(s, "hint", root, {0.5f, 0}, {0, 60}, {600, 40});
  UiLabel(s, hint.gameObject(), Tr(s.engine(), "loading.loading"), 28, {0.7f, 0.74f, 0.9f, 1});
  s.Create("Splash").AddComponent<Splash>();
}

void BuildLoading(Scene& s) {
  Engine& engine = s.engine();
  const GameContent& content = GameContent::Of(engine);
  const MatchParameters& p = MatchParameters::Of(engine);
  MakeCamera(s, Rgb(18, 14, 36));
  // Comes first because the calls below write into its fields: animators and models from the
  // stands, then the sign, the panel and the player's card.
  auto& loading = s.Create("LoadingController").AddComponent<LoadingController>();
  // Has to be in the scene before SearchPanel runs. Created later, it would not be found by the
  // opponent's card and would never receive the avatar, flag and name it fills.
  auto& services = s.Create("ServicesManager").AddComponent<ServicesManager>();
  // The controller gets a callable rather than the manager itself, so it can ask for an opponent
  // without knowing the type. The captured manager must live as long as the controller may call
  // it.
  loading.services = [&services] { services.GetRandomOpponent(); };
  constexpr float y = LoadingController::kStandY;
  // The hero stands on the left facing right, the opponent opposite facing left. The height and
  // the opponent's place come from LoadingController's own constants, so moving a stand means
  // changing them there.
  loading.hero0 = &Stand(s, content, "stand0", {-4, y}, false, Rgb(90, 190, 255), loading.heroModel0);
  loading.hero1 = &Stand(s, content, "stand1", {LoadingController::kOpponentX, y}, true, Rgb(255, 110, 80),
                         loading.heroModel1);

  Canvas& canvas = CreateCanvas(s, "Canvas", 0);
  GameObject& root = canvas.gameObject();
  root.AddComponent<UiFocusGroup>();
  UIRect& head = UiBox(s, "title", root, {0.5f, 1}, {0, -60}, {900, 70});
  UiLabel(s, head.gameObject(), Tr(s.engine(), "loading.get_ready"), 50, {0.9f, 0.92f, 1, 1});
  VersusSign(s, root, content, loading, p);
  // Only the hero's type is handed over; the enemy's is not needed, as that card starts out
  // unknown.
  SearchPanel(s, root, content, loading, p.heroType);
}

// Only names and builder functions are handed over here. A scene has to be requested by exactly
// the string it is registered under, so renaming one means changing the code that loads it as
// well.
void RegisterShellScenes(Engine& engine) {
  engine.RegisterScene("Splash", BuildSplash);
  engine.RegisterScene("Loading", BuildLoading);
  engine.RegisterScene("Menu", BuildMenu);
  engine.RegisterScene("StoryMode", BuildStoryMode);
  engine.RegisterScene("Tournament", BuildTournament);
}

}  // namespace vorlix
