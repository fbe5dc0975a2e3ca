/*
 * Collects the choices for a free fight and hands them to the match parameters. Each button passes
 * its click to the controller of its tab, which stores the choice and moves a marker; nothing
 * leaves the screen until the fight button reads the three tabs. Random picks stay as MAX in the
 * hero tab and are turned into real characters only at that point. The hero buttons also serve the
 * shop, so they work with either owner.
 */
#include "modes/Versus.h"

#include "data/HeroData.h"
#include "data/Manager.h"
#include "data/Progress.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/FightServices.h"
#include "fight/MatchParameters.h"
#include "modes/ShopHero.h"
#include "platform/core/Engine.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/tween/Tweens.h"

namespace vorlix {

namespace {

/// A marker lands with a short pop: it comes in a little large and settles.
void Pop(GameObject& marker) {
  TweenRunner& tweens = Tweens::Of(marker.engine());
  Transform& t = marker.transform();
  // Running tweens are stopped first, or one left from an earlier click would go on changing the
  // scale set below.
  tweens.KillAll(marker);
  t.localScale = {1.3f, 1.3f, 1};
  tweens.Scale(t, Vector3{1, 1, 1}, 0.15f);
}

}  // namespace

// ---- hero buttons ----

void BtHero::Awake() {
  RefreshLock();
}

void BtHero::OnEnable() {
  RefreshLock();
}

void BtHero::Init(SelectHero& list) {
  selectController = &list;
  RefreshLock();
}

void BtHero::Init(bool isUnlock) {
  if (lockImg) lockImg->SetActive(!isUnlock);
}

// Asks the stored progress each time, so a character unlocked elsewhere loses its lock the next
// time the button is shown.
void BtHero::RefreshLock() {
  Init(Progress::Of(engine()).IsHeroUnlocked(heroType));
}

void BtHero::OnClick() {
  // The versus list takes precedence over the shop when both are set. The click sound follows in
  // either case, even when the list refuses a locked character.
  if (selectController)
    selectController->OnChangeHero(*this);
  else if (shop)
    shop->OnHeroClick(*this);
  PlaySound(engine(), "button");
}

// ---- the hero tab ----

void SelectHero::OnEnable() {
  // Set up once only, so coming back to the tab keeps the picks made before; the pointers are
  // restored each time because OnDisable hides them.
  if (!setUp_) SetUp();
  ShowHands(isPlayerSelect, !isPlayerSelect);
}

void SelectHero::OnDisable() {
  ShowHands(false, false);
}

void SelectHero::SetUp() {
  setUp_ = true;
  // Replaces the field's default with the stored hero. The preview callback is not called, and the
  // computer's marker stays where it is.
  playerHeroType = Progress::Of(engine()).CurrentHero();
  for (BtHero* button : listHeroes) {
    button->Init(*this);
    if (button->heroType == playerHeroType && selectPlayer) MoveMarker(*selectPlayer, button->gameObject());
  }
}

void SelectHero::ShowHands(bool player, bool cpu) {
  if (selectPlayerHand) selectPlayerHand->SetActive(player);
  if (selectCPUHand) selectCPUHand->SetActive(cpu);
}

void SelectHero::OnSelectPlayer() {
  isPlayerSelect = true;
  ShowHands(true, false);
}

void SelectHero::OnSelectCPU() {
  isPlayerSelect = false;
  ShowHands(false, true);
}

void SelectHero::OnChangeHero(BtHero& button) {
  Engine& e = engine();
  if (isPlayerSelect) {
    // A locked character leaves the choice, the preview and the marker unchanged. The computer's
    // side has no such test and may take locked ones.
    if (!Progress::Of(e).IsHeroUnlocked(button.heroType)) {
      Manager::Instance(e).ShowMessage(Tr(e, "toast.locked_hero"));
      return;
    }
    if (onChangeHero) onChangeHero(button.heroType);
    playerHeroType = button.heroType;
    if (selectPlayer) MoveMarker(*selectPlayer, button.gameObject());
    return;
  }
  if (onChangeHero1) onChangeHero1(button.heroType);
  // The previous pick's voice stops, so two characters never talk over each other (the random
  // button has no voice).
  if (cpuHeroType != MAX) StopSound(e, CharacterName(cpuHeroType));
  // Assigned after the voice is stopped, because StopSound above needs the previous pick.
  cpuHeroType = button.heroType;
  if (selectCPU) MoveMarker(*selectCPU, button.gameObject());
}

void SelectHero::MoveMarker(GameObject& marker, GameObject& button) {
  marker.transform().SetParent(&button.transform(), false);
  // The marked button is drawn after its neighbours, so they never cover its marker.
  button.transform().SetAsLastSibling();
  // Anchoring to the button's centre makes the raise count from its middle, whatever anchors the
  // marker had before. A marker without a UIRect gets the same offset as a local position.
  if (UIRect* box = marker.GetComponent<UIRect>()) {
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    box->anchoredPosition = {0, kMarkerRaise};
  } else {
    marker.transform().localPosition = {0, kMarkerRaise, 0};
  }
  Pop(marker);
}

// ---- the stage tab ----

void BtMap::OnMapClick() {
  if (controller) controller->OnMapClick(*this);
  PlaySound(engine(), "button");
}

void SelectMap::OnMapClick(BtMap& button) {
  if (select) {
    select->transform().SetParent(&button.transform(), false);
    if (UIRect* box = select->GetComponent<UIRect>()) {
      box->anchorMin = box->anchorMax = {0.5f, 0.5f};
      box->anchoredPosition = {};
    } else {
      select->transform().localPosition = {};
    }
    Pop(*select);
  }
  // Stored even when there is no marker. Index 0 goes on to the match parameters as it is.
  mapIndex = button.mapIndex;
}

// ---- the difficulty tab ----

void BtDifficuilty::OnClickDiff() {
  if (controller) controller->OnDifficultyClick(*this);
  PlaySound(engine(), "button");
}

void SelectDifficulty::Start() {
  Paint();
}

void SelectDifficulty::OnDifficultyClick(BtDifficuilty& button) {
  diff = button.level;
  Paint();
  // The marker stands over the chosen button: the row's buttons are its siblings, placed alike.
  if (!select) return;
  UIRect* marker = select->GetComponent<UIRect>();
  const UIRect* target = button.gameObject().GetComponent<UIRect>();
  if (marker && target) {
    marker->anchorMin = target->anchorMin;
    marker->anchorMax = target->anchorMax;
    // The marker is not made a child of the button; it copies the anchors, so both positions count
    // from the same point. A button at height 10 puts the marker at 50.
    marker->anchoredPosition = target->anchoredPosition + Vector2{0, kMarkerRaise};
  }
  Pop(*select);
}

// Levels up to and including `diff` are lit: with 3, levels 0 to 3 are opaque and higher ones are
// almost transparent.
void SelectDifficulty::Paint() {
  for (BtDifficuilty* b : listDiff)
    if (UIImage* img = b->gameObject().GetComponent<UIImage>())
      img->color = b->level <= diff ? Color{1, 1, 1, 1} : Color{1, 1, 1, 1 / 255.f};
}

// ---- the whole setup ----

void Versus::ShowPage(GameObject* page) {
  for (GameObject* p : {heroView, mapView, diffView})
    if (p) p->SetActive(p == page);
}

void Versus::OnHeroValueChange(bool on) {
  if (on) ShowPage(heroView);
}

void Versus::OnMapValueChange(bool on) {
  if (on) ShowPage(mapView);
}

void Versus::OnDifficultyValueChange(bool on) {
  if (on) ShowPage(diffView);
}

void Versus::OnClickFight() {
  Engine& e = engine();
  PlaySound(e, "button");
  MatchParameters& p = MatchParameters::Of(e);
  p.mapID = selectMap ? selectMap->mapIndex : 0;
  const CHARACTER_TYPE player = selectHero ? selectHero->playerHeroType : Progress::Of(e).CurrentHero();
  const CHARACTER_TYPE cpu = selectHero ? selectHero->cpuHeroType : MAX;
  // A random player is drawn from the unlocked characters only, a random opponent without that
  // limit.
  p.heroType = player == MAX ? HeroData::GetRandomHeroUnlocked(e) : player;
  p.enemyType = cpu == MAX ? HeroData::GetRandomHero(e) : cpu;
  // The row counts from 0 and the match from 1, so level 0 becomes 1, and a missing difficulty tab
  // gives 5 + 1 = 6.
  p.difficultyLevel = (selectDiff ? selectDiff->diff : 5) + 1;
  p.gameMode = GAME_MODE::VERSUS;
  // Comes last, so that all the parameters are written before the scene change is requested.
  Manager::Instance(e).LoadScene(TypeScene::Loading);
}

}  // namespace vorlix
