/*
 * Builds the whole fight scene: physics layers, projectile pool, camera with its overlays,
 * heads-up display, controls, popups and pets. BuildGamePlay creates the objects and wires them by
 * pointer into GameManager, which shows and hides them, and into InputController, which gets the
 * stick's and buttons' events. Order matters: the match exists before the display that fills its
 * fields, the controls before the placer that finds them by name, and the settings panel before
 * the pause button's listeners.
 */
#include "scenes/GamePlayScene.h"

#include <memory>
#include <utility>

#include "art/WorldShape.h"
#include "data/GameParameter.h"
#include "data/Strings.h"
#include "data/TextFormat.h"
#include "fight/CameraForcus.h"
#include "fight/ComboCount.h"
#include "fight/ControlsLook.h"
#include "fight/FightControls.h"
#include "fight/FirstFightHints.h"
#include "fight/GameManager.h"
#include "fight/HeroInfo.h"
#include "fight/InputController.h"
#include "fight/PhysicsLayers.h"
#include "fight/SmallEffects.h"
#include "fight/TouchControlsPlacer.h"
#include "fight/TouchLayout.h"
#include "modes/Victory.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/Bindings.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/pool/PoolRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraContent.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "platform/render/UiSystem.h"
#include "platform/render/VirtualJoystick.h"
#include "platform/store/SettingsStore.h"
#include "scenes/GameContent.h"
#include "scenes/PetTemplates.h"
#include "scenes/ShellPanels.h"
#include "scenes/UiBuild.h"
#include "services/OnlineFightProfiles.h"
#include "skills/PetMove.h"
#include "ui/Setting.h"

namespace vorlix {

namespace {

constexpr Color kGold = Rgb(255, 214, 90);
// The controls sit over the fight: a little see-through, so a fighter behind them stays visible.
constexpr float kControlAlpha = 0.72f;

void SetupLayers(Scene& scene) {
  // The rules belong to this scene's physics world, so they are set anew with each build of the
  // scene. Pairs not named here, such as projectiles against fighters, keep the world's default.
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  // Fighters pass through each other (strikes reach by distance); projectiles fly through the floor,
  // the walls and past the obstacles; pet objects land on the floor and meet both fighters.
  world.SetLayerCollision(kPlayerLayer, kEnemyLayer, false);
  world.SetLayerCollision(kProjectileLayer, kFloorLayer, false);
  world.SetLayerCollision(kProjectileLayer, kObstacleLayer, false);
  world.SetLayerCollision(kPetLayer, kFloorLayer, true);
  world.SetLayerCollision(kPetLayer, kPlayerLayer, true);
  world.SetLayerCollision(kPetLayer, kEnemyLayer, true);
}

// The controller name must be one of the loaded animation library's.
Animator& AnimatorWith(GameObject& o, const GameContent& content, const char* controller) {
  auto& a = o.AddComponent<Animator>();
  a.SetController(content.anims.Controller(controller));
  return a;
}

// Builds one fighter's corner of the display. The right side mirrors the left: `side` moves anchor
// and pivot to the other edge, and `dir` turns the offsets inwards, so the box starts 24 units in
// from the left edge or at -24 from the right one. `name` and `avatar` are filled for the caller,
// which passes the match's own fields.
HeroInfo& BuildBars(Scene& s, GameObject& canvas, bool left, UIText*& name, UIImage*& avatar) {
  const float side = left ? 0.f : 1.f;
  const float dir = left ? 1.f : -1.f;
  UIRect& box = UiBox(s, left ? "playerInfo" : "player1Info", canvas, {side, 1}, {dir * 24, -20}, {470, 120});
  box.pivot = {side, 1};
  auto& info = box.gameObject().AddComponent<HeroInfo>();

  UIRect& ava = UiBox(s, "avatar", box.gameObject(), {side, 1}, {dir * 56, -56}, {100, 100});
  auto& frame = ava.gameObject().AddComponent<UIImage>();
  frame.shape = ImageShape::Circle;
  frame.color = {0.1f, 0.1f, 0.15f, 0.85f};
  frame.outlineColor = left ? Color{0.4f, 0.9f, 1, 1} : Color{1, 0.45f, 0.4f, 1};
  frame.outlineWidth = 4;
  UIImage& face = UiFill(s, ava.gameObject(), left ? "spritePlayer" : "spriteEnermy", ImageShape::Circle,
                         {1, 1, 1, 1}, 6);
  avatar = &face;
  // The same image also goes to the caller, so the info and the match work on one portrait.
  info.avatar = &face;

  // Makes one bar as a dark back with two fills over it and returns both fills. The bars start 118
  // units in, 12 past the avatar's edge at 56 + 50, and end at 448 of the box's 470.
  auto bar = [&](const char* n, float y, float h, Color back, Color trail, Color front, UIImage*& trailOut,
                 UIImage*& frontOut) {
    UIRect& r = UiBox(s, n, box.gameObject(), {side, 1}, {dir * 118, y}, {330, h});
    r.pivot = {side, 0.5f};
    auto& bg = r.gameObject().AddComponent<UIImage>();
    bg.shape = ImageShape::Capsule;
    bg.color = back;
    // The trail is created before the front, so the front is drawn over it and the trail shows
    // where the front has shrunk.
    UIImage& tr = UiFill(s, r.gameObject(), std::string(n) + "1", ImageShape::Capsule, trail, 3);
    UIImage& fr = UiFill(s, r.gameObject(), std::string(n) + "0", ImageShape::Capsule, front, 3);
    for (UIImage* img : {&tr, &fr}) {
      img->fillMethod = FillMethod::Horizontal;
      // The origin changes with the side, so the two fighters' bars fill in mirrored directions.
      img->fillOrigin = left ? 0 : 1;
    }
    trailOut = &tr;
    frontOut = &fr;
  };
  bar("processHP", -52, 30, {0, 0, 0, 0.6f}, {1, 0.85f, 0.3f, 0.9f},
      left ? Rgb(70, 215, 110) : Rgb(235, 80, 70), info.processHP1, info.processHP);
  bar("processSP", -84, 18, {0, 0, 0, 0.6f}, {0.7f, 0.9f, 1, 0.6f}, Rgb(70, 160, 255), info.processSP1,
      info.processSP);

  UIRect& nameBox = UiBox(s, "name", box.gameObject(), {side, 1}, {dir * 118, -18}, {330, 32});
  nameBox.pivot = {side, 0.5f};
  UIText& t = UiLabel(s, nameBox.gameObject(), "", 26, kGold);
  t.alignment = left ? HAlign::Left : HAlign::Right;
  name = &t;
  return info;
}

// The controls' default places: the same table the touch layout page starts from.
const TouchControlDef& ControlDef(std::string_view id) {
  // The id must be in the table, as the index is used without a check.
  return TouchControls()[static_cast<std::size_t>(TouchControlIndex(id))];
}

// Builds the button of one skill slot with its dark radial cover and its burst effect, both handed
// to ButtonSkill.
ButtonSkill& SkillButton(Scene& s, GameObject& canvas, int slot, const char* label, Color color,
                         const char* key) {
  // Slot 0 becomes "btSkill1". This name is both the key into the control table and what the
  // placer looks for, so it must match the table's id.
  const std::string name = "btSkill" + std::to_string(slot + 1);
  const TouchControlDef& control = ControlDef(name);
  const float size = control.size.x;
  // The label scales with the button's width: a button 100 wide gets font size 24.
  UIButton& b = UiButton(s, name, canvas, control.anchor, control.centre, control.size, label, color, key,
                         size * 0.24f);
  auto& img = *b.gameObject().GetComponent<UIImage>();
  img.shape = ImageShape::Circle;
  // Changes the alpha alone; the colour given by the caller stays.
  img.color.a = kControlAlpha;
  img.outlineColor = {1, 1, 1, 0.8f};
  img.outlineWidth = 4;
  UIImage& cover = UiFill(s, b.gameObject(), "process", ImageShape::Circle, {0, 0, 0, 0.62f});
  cover.fillMethod = FillMethod::Radial360;
  cover.fillOrigin = static_cast<int>(FillOrigin360::Top);
  auto& skill = b.gameObject().AddComponent<ButtonSkill>();
  skill.skillIndex = slot;
  skill.process = &cover;
  GameObject& ready = s.Create("eff", &b.gameObject());
  auto& eff = ready.AddComponent<ParticleEffect>();
  ParticleSettings ps;
  ps.color = {1, 0.95f, 0.6f, 1};
  ps.burstCount = 16;
  ps.speed = 90;  // canvas units
  ps.lifetime = 0.45f;
  ps.size = 6;
  ps.realTime = true;
  eff.Setup(ps, 20);
  skill.eff = &eff;
  // The skill sits on the button's own object, so the captured reference lasts as long as the
  // button.
  b.onClick.AddListener([&skill] { skill.OnClick(); });
  return skill;
}

}  // namespace

void BuildGamePlay(Scene& scene) {
  Engine& engine = scene.engine();
  const GameContent& content = GameContent::Of(engine);
  SetupLayers(scene);
  // The result is dereferenced at once, so pools.json has to contain a pool named "Goku".
  PoolRegistry::Of(engine).CreatePool(scene, *content.pools.FindPool("Goku"));

  // The camera and its cinematics.
  GameObject& camObj = scene.Create("Main Camera");
  camObj.transform().localPosition = {0, 1, -10};
  auto& cam = camObj.AddComponent<Camera>();
  auto& follow = camObj.AddComponent<FollowCamera>();
  content.camera.ApplyTo(cam);
  content.camera.ApplyTo(follow);
  auto& forcus = camObj.AddComponent<CameraForcus>();
  forcus.gameCamera = &cam;
  forcus.followCamera = &follow;
  // Read after the camera settings are applied; taken earlier, it would be the component's default
  // size and not the authored one.
  forcus.normalSize = cam.orthographicSize;

  GameObject& overlay = scene.Create("black");
  overlay.transform().localPosition = {0, 0, 0};
  auto& shade = overlay.AddComponent<WorldShape>();
  shade.kind = ShapeKind::Rect;
  // Starts fully transparent. The camera cinematics hold its animator and ControlsLook holds the
  // object, so two components share this one shade.
  shade.color = {0.02f, 0.0f, 0.08f, 0};
  shade.size = {200, 200};
  shade.order = 5;
  shade.glow = 0;
  forcus.black = &AnimatorWith(overlay, content, "overlay");
  scene.Create("ControlsLook").AddComponent<ControlsLook>().shade = &overlay;

  GameObject& bombFlash = scene.Create("spiritBombExp");
  auto& flashShape = bombFlash.AddComponent<WorldShape>();
  flashShape.kind = ShapeKind::Flash;
  flashShape.color = {1, 1, 0.95f, 0.9f};
  flashShape.size = {60, 60};
  flashShape.order = 40;
  bombFlash.AddComponent<AutoResize>().aCamera = &cam;
  // Hidden at the start; the match reaches it through the spiritBombExp pointer set below.
  bombFlash.SetActive(false);

  // The heads-up display.
  Canvas& canvas = CreateCanvas(scene, "Canvas", 10);
  GameObject& root = canvas.gameObject();
  // Holds the bars, the combo and the controls. The countdown, the K.O. text and the panels hang
  // from the canvas root instead, so switching uiIngame off does not take them along.
  GameObject& ingame = CreateUiObject(scene, "uiIngame", root).Stretch().gameObject();

  auto& match = scene.Create("GameManager").AddComponent<GameManager>();
  match.dataStorage = &content.roster;
  match.uiIngame = &ingame;
  match.spiritBombExp = &bombFlash;
  // BuildBars writes the name label and portrait straight into the match's fields, so this has to
  // run before the portraits are passed on below.
  match.playerInfo = &BuildBars(scene, ingame, true, match.textNamePlayer1, match.spritePlayer);
  match.player1Info = &BuildBars(scene, ingame, false, match.textNamePlayer2, match.spriteEnermy);
  auto& profiles = scene.Create("OnlineFightProfiles").AddComponent<OnlineFightProfiles>();
  profiles.player = match.spritePlayer;
  profiles.opponent = match.spriteEnermy;

  UIRect& comboBox = UiBox(scene, "comboCount", ingame, {0, 0.5f}, {180, 130}, {300, 80});
  auto& combo = comboBox.gameObject().AddComponent<ComboCount>();
  combo.textCount = &UiLabel(scene, comboBox.gameObject(), "", 52, Rgb(255, 170, 60), "textCount");
  combo.anim = &AnimatorWith(combo.textCount->gameObject(), content, "combo");
  // The label is hidden, not the box around it, so the ComboCount component on the box stays
  // active.
  combo.textCount->gameObject().SetActive(false);
  match.comboCount = &combo;

  UIRect& countBox = UiBox(scene, "textCountdown", root, {0.5f, 0.5f}, {0, 60}, {500, 200});
  match.textCountdown = &UiLabel(scene, countBox.gameObject(), "3", 150, kGold, "label");
  // The animator sits on the label itself, so its clips act on the text and leave the box's
  // placement alone.
  match.textCountdownAnim = &AnimatorWith(match.textCountdown->gameObject(), content, "countdown");

  UIRect& ko = UiBox(scene, "KO", root, {0.5f, 0.5f}, {0, 80}, {700, 240});
  UIText& koText = UiLabel(scene, ko.gameObject(), "K.O.", 190, Rgb(255, 80, 60));
  koText.outlineWidth = 6;
  AnimatorWith(ko.gameObject(), content, "ko");
  ko.gameObject().SetActive(false);
  match.KO = &ko.gameObject();

  // Its listeners are added near the end of the function, once the settings panel they open
  // exists.
  UIButton& pause =
      UiButton(scene, "btnPause", ingame, ControlDef("btnPause").anchor, ControlDef("btnPause").centre,
               ControlDef("btnPause").size, "II", {0.1f, 0.1f, 0.2f, 0.7f}, "Escape", 30);

  // The controls.
  auto& input = scene.Create("InputController").AddComponent<InputController>();
  UIRect& stick = UiBox(scene, "joystick", ingame, ControlDef("joystick").anchor,
                        ControlDef("joystick").centre, ControlDef("joystick").size);
  auto& ring = stick.gameObject().AddComponent<UIImage>();
  ring.shape = ImageShape::Circle;
  ring.color = {1, 1, 1, 0.1f};
  ring.outlineColor = {1, 1, 1, 0.45f};
  ring.outlineWidth = 3;
  UIRect& knob = UiBox(scene, "knob", stick.gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto& knobImg = knob.gameObject().AddComponent<UIImage>();
  knobImg.shape = ImageShape::Circle;
  knobImg.color = {1, 1, 1, 0.7f};
  // Touches on the knob pass through to the ring beneath it, which carries the joystick component.
  knobImg.raycastTarget = false;
  auto& joy = stick.gameObject().AddComponent<VirtualJoystick>();
  joy.knob = &knob;
  joy.onMove.AddListener([&input](Vector2 v) { input.OnJoyStickMove(v); });
  joy.onMoveEnd.AddListener([&input] { input.OnJoyStickMoveEnd(); });

  UIButton& attack = UiButton(scene, "btnAttack", ingame, ControlDef("btnAttack").anchor,
                              ControlDef("btnAttack").centre, ControlDef("btnAttack").size,
                              Tr(scene.engine(), "fight.btn.attack"), Rgb(230, 80, 60), "J", 54);
  attack.gameObject().GetComponent<UIImage>()->shape = ImageShape::Circle;
  attack.gameObject().GetComponent<UIImage>()->color.a = kControlAlpha;
  // Reacts to the press, so a strike does not wait for the button to be let go.
  attack.onPress.AddListener([&input] { input.OnAttackClick(); });
  UIButton& charge = UiButton(scene, "btnCharge", ingame, ControlDef("btnCharge").anchor,
                              ControlDef("btnCharge").centre, ControlDef("btnCharge").size,
                              Tr(scene.engine(), "fight.btn.charge"), Rgb(250, 190, 50), "K", 40);
  charge.gameObject().GetComponent<UIImage>()->shape = ImageShape::Circle;
  charge.gameObject().GetComponent<UIImage>()->color.a = kControlAlpha;
  charge.onPress.AddListener([&input] { input.OnChargeDown(); });
  // Charge and shield are held: the press starts them and the release ends them, so both events
  // must stay connected.
  charge.onRelease.AddListener([&input] { input.OnChargeUp(); });
  UIButton& shield = UiButton(scene, "btnShield", ingame, ControlDef("btnShield").anchor,
                              ControlDef("btnShield").centre, ControlDef("btnShield").size,
                              Tr(scene.engine(), "fight.btn.shield"), Rgb(80, 170, 250), "L", 40);
  shield.gameObject().GetComponent<UIImage>()->shape = ImageShape::Circle;
  shield.gameObject().GetComponent<UIImage>()->color.a = kControlAlpha;
  shield.onPress.AddListener([&input] { input.OnShieldDown(); });
  shield.onRelease.AddListener([&input] { input.OnShieldUp(); });

  // "F1 Help" in the bottom corner for the first fights, and the very first fight's three hints.
  SettingsStore& store = engine.Get<SettingsStore>();
  // A missing count reads as 0, so the hint shows with 0, 1 or 2 battles counted and is gone from
  // 3 on.
  if (store.GetInt(GameParameter::CountBattle, 0) < 3) {
    UIRect& corner = UiBox(scene, "helpHint", ingame, {0, 0}, {12, 8}, {160, 28});
    // With the pivot in the corner, the box starts exactly 12 units in and 8 up.
    corner.pivot = {0, 0};
    UIText& cornerText = UiLabel(scene, corner.gameObject(), Tr(engine, "help.corner"), 20, {1, 1, 1, 0.7f});
    cornerText.alignment = HAlign::Left;
  }
  if (store.GetInt(GameParameter::FirstOpen, 0) == 0) {
    // Between the two fighters' bars, under the pause button: narrow enough to cover neither.
    UIRect& strip = UiBox(scene, "firstFightHints", ingame, {0.5f, 1}, {0, -150}, {320, 130});
    auto& hints = strip.gameObject().AddComponent<FirstFightHints>();
    // Same order as hintKeys below: move, attack, shield. A change to one array needs the same
    // change in the other.
    const char* keys[] = {"hint.move", "hint.attack", "hint.shield"};
    // The hints name the keys bound now (the player may have changed them before this fight).
    const Bindings& bound = FightBindings(engine);
    // "WASD" as it is known, or the four names spaced when one is longer ("Keypad 8 A S D").
    std::string moveKeys, spaced;
    // Up, left, down, right is the order that spells "WASD" when the names are joined.
    for (const char* way : {"move_up", "move_left", "move_down", "move_right"}) {
      const std::string& key = bound.Key(way);
      moveKeys += key;
      spaced += (spaced.empty() ? "" : " ") + key;
    }
    // The length decides: "WASD" has 4 characters and stays joined, while keys named Up, Left,
    // Down and Right would join to 15 and so become "Up Left Down Right".
    if (moveKeys.size() != 4) moveKeys = spaced;
    const std::string hintKeys[] = {moveKeys, bound.Key("attack"), bound.Key("shield")};
    for (int i = 0; i < 3; ++i) {
      // The rows lie at -20, -62 and -104; each is 38 high, so 4 units separate them and the last
      // ends at 123 of the strip's 130.
      UIRect& row = UiBox(scene, keys[i], strip.gameObject(), {0.5f, 1}, {0, -20.f - 42.f * i}, {320, 38});
      auto& back = row.gameObject().AddComponent<UIImage>();
      back.shape = ImageShape::Capsule;
      back.color = {0, 0, 0, 0.5f};
      // The strip lies over the fight, so its rows let touches through.
      back.raycastTarget = false;
      UiLabel(scene, row.gameObject(), Fill(Tr(engine, keys[i]), {{"keys", hintKeys[i]}}), 26,
              {1, 1, 1, 0.95f});
      hints.hints[static_cast<std::size_t>(i)] = &row.gameObject();
    }
    // Added beside the input listeners, not in their place, so the first move, strike or shield
    // both acts in the fight and ticks off its hint.
    joy.onMove.AddListener([&hints](Vector2) { hints.Done(FirstFightHints::Move); });
    attack.onPress.AddListener([&hints] { hints.Done(FirstFightHints::Attack); });
    shield.onPress.AddListener([&hints] { hints.Done(FirstFightHints::Shield); });
  }

  // The slot passed in equals the index in ListSkill. The last two buttons have no label because
  // an image is laid on them below.
  input.ListSkill[0] = &SkillButton(scene, ingame, 0, "1", Rgb(70, 150, 250), "U");
  input.ListSkill[1] = &SkillButton(scene, ingame, 1, "2", Rgb(90, 200, 120), "I");
  input.ListSkill[2] = &SkillButton(scene, ingame, 2, "3", Rgb(170, 120, 240), "O");
  input.ListSkill[3] = &SkillButton(scene, ingame, 3, "", Rgb(250, 150, 40), "P");
  input.ListSkill[4] = &SkillButton(scene, ingame, 4, "", Rgb(240, 70, 90), "Space");
  input.ulti1Img =
      &UiFill(scene, input.ListSkill[3]->gameObject(), "ulti1Img", ImageShape::Circle, {1, 1, 1, 1}, 14);
  input.ulti2Img =
      &UiFill(scene, input.ListSkill[4]->gameObject(), "ulti2Img", ImageShape::Circle, {1, 1, 1, 1}, 14);

  // The player's touch layout moves and sizes them, now and whenever it changes.
  auto& placer = ingame.AddComponent<TouchControlsPlacer>();
  placer.canvas = &canvas;
  // Runs after the controls are built, since they are found by name under the in-game root. Index
  // i is the control's place in the table; one that is not found leaves its entry unset.
  for (std::size_t i = 0; i < kTouchControlCount; ++i)
    if (Transform* t = ingame.transform().Find(TouchControls()[i].id))
      placer.controls[i] = t->gameObject().GetComponent<UIRect>();
  // Gives the canvas the real screen size before the first placement. Without a UiSystem the
  // canvas keeps the size it has.
  if (auto* ui = engine.Find<UiSystem>()) canvas.Resize(ui->ScreenSize());
  placer.Apply();

  // The revive offer and the end panels.
  UIRect& revive = UiBox(scene, "popupRevive", root, {0.5f, 0.5f}, {0, 0}, {560, 340});
  auto& reviveBg = revive.gameObject().AddComponent<UIPanel>();
  reviveBg.shape = ImageShape::RoundedRect;
  reviveBg.cornerRadius = 26;
  reviveBg.color = {0.06f, 0.07f, 0.14f, 0.94f};
  revive.gameObject().AddComponent<UiFocusGroup>();
  UIRect& reviveTitle = UiBox(scene, "title", revive.gameObject(), {0.5f, 1}, {0, -70}, {500, 80});
  UiLabel(scene, reviveTitle.gameObject(), Tr(scene.engine(), "fight.revive.title"), 56, kGold);
  UiButton(scene, "btnRevive", revive.gameObject(), {0.5f, 0}, {-130, 80}, {220, 80},
           Tr(scene.engine(), "fight.revive.watch"), Rgb(70, 190, 110))
      .onClick.AddListener([&match] { match.OnReviveClick(); });
  UiButton(scene, "btnNoRevive", revive.gameObject(), {0.5f, 0}, {130, 80}, {220, 80},
           Tr(scene.engine(), "fight.revive.no"), Rgb(120, 120, 140), "Escape")
      .onClick.AddListener([&match] { match.OnReviveCancel(); });
  // Built complete but switched off; the match holds the pointer and brings it up when a revive is
  // offered.
  revive.gameObject().SetActive(false);
  match.popupRevive = &revive.gameObject();

  // The last argument picks the panel: false builds the victory one, true the game-over one.
  match.uiVictory = &BuildEndPanel(scene, root, match, false).gameObject();
  match.uiGameOver = &BuildEndPanel(scene, root, match, true).gameObject();

  // The rating prompt the match raises after the second and fifth wins.
  match.popupRate = &BuildRatePopup(scene, root);

  // The pause panel; Escape opens it and closes it again.
  Setting& setting = BuildSettingPanel(scene, root, false);
  // Esc is both the pause key and a settings page's way back: pressed while a page lies over the
  // panel (Controls, Touch layout), only the page goes back. The page hides the panel's content
  // while it shows; the key's click comes as it is let go, by when the content is back.
  Transform* panelContent = setting.transform().Find("content");
  // Shared by the two listeners below. Both run after this function has returned, so the flag
  // cannot be a plain local.
  auto pageWasOpen = std::make_shared<bool>(false);
  // Notes at the press whether a page covers the panel, which is so when the panel is active but
  // its content is not. By the click the page has already gone back and the two cases look alike.
  pause.onPress.AddListener([&setting, panelContent, pageWasOpen] {
    *pageWasOpen =
        setting.gameObject().activeSelf() && panelContent && !panelContent->gameObject().activeSelf();
  });
  pause.onClick.AddListener([&setting, pageWasOpen] {
    // Reads the flag and clears it, so one press swallows one click. With a page open, the first
    // Escape just leaves the page, the second finds the content showing and closes the panel, and
    // a third opens it again.
    if (std::exchange(*pageWasOpen, false)) return;
    if (setting.gameObject().activeSelf())
      setting.OnBack();
    else
      setting.Active();
  });

  // The pets: one for each side, hidden until the match starts them.
  for (int side = 0; side < 2; ++side) {
    // Side 0 is the player's pet and goes to match.pet; side 1 is the opponent's and goes to
    // match.pet2.
    GameObject& petObj = BuildPet(scene, content, side == 0);
    (side == 0 ? match.pet : match.pet2) = &petObj;
    petObj.SetActive(false);
  }
}

}  // namespace vorlix
