/*
 * Builds the training room on top of the ordinary fight scene. BuildTraining lets BuildGamePlay
 * create the fight, looks up its components, then adds a TrainingRoom object, a hitbox view and
 * two panels on the fight's canvas. The panel builders leave pointers to their widgets in
 * TrainingRoom, and the button handlers act through that same object. The character and stage
 * buttons go another way: they change the shared MatchParameters, store the choice in the settings
 * and reload the scene.
 */
#include "scenes/TrainingScene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "data/Constant.h"
#include "data/Stages.h"
#include "data/Strings.h"
#include "fight/GameManager.h"
#include "fight/HitboxView.h"
#include "fight/InputController.h"
#include "fight/MatchParameters.h"
#include "modes/TrainingRoom.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "platform/store/SettingsStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/UiBuild.h"

namespace vorlix {
namespace {

// Scans the objects in scene order and returns the first component of type T, or null when there
// is none. BuildTraining dereferences the GameManager it gets this way, so BuildGamePlay must have
// created one by then.
template <typename T>
T* FindIn(Scene& scene) {
  for (const auto& o : scene.objects())
    if (auto* c = o->GetComponent<T>()) return c;
  return nullptr;
}

/// Another dummy: the next character of the roster, kept for the next visit; the room starts again.
void NextFighter(Engine& e, int step) {
  MatchParameters& p = MatchParameters::Of(e);
  const int count = static_cast<int>(MAX);
  // MAX serves as the number of characters, so the result stays in 0 to MAX - 1. In C++ the
  // remainder of a negative number is negative, hence the added count and the second remainder:
  // with a count of 8, type 0 and step -1 give -1, then 7, then 7, while type 7 and step +1 give
  // 0.
  p.enemyType = static_cast<CHARACTER_TYPE>(((static_cast<int>(p.enemyType) + step) % count + count) % count);
  e.Get<SettingsStore>().SetInt(kTrainingDummyKey, static_cast<int>(p.enemyType));
  e.ReloadScene();
}

void NextStage(Engine& e) {
  MatchParameters& p = MatchParameters::Of(e);
  // Stage ids count from 1. With three stages 1 goes to 2 and 3 goes back to 1; an id outside the
  // range, such as 0, also becomes 1.
  p.mapID = p.mapID >= 1 && p.mapID < StageList::Of(e).Count() ? p.mapID + 1 : 1;
  e.Get<SettingsStore>().SetInt(kTrainingStageKey, p.mapID);
  e.ReloadScene();
}

// The label starts empty and stretched over its parent. Callers that want a smaller area call
// Place on its rect afterwards.
UIText& PanelText(Scene& s, GameObject& parent, const std::string& name, float size) {
  UIText& t = UiLabel(s, parent, "", size, {1, 1, 1, 1}, name);
  t.alignment = HAlign::Left;
  t.verticalAlignment = VAlign::Top;
  return t;
}

// The backdrop does not take presses itself; the buttons placed on it have images of their own
// that do.
GameObject& Panel(Scene& s, GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
  UIRect& r = UiBox(s, name, parent, anchor, pos, size);
  auto& bg = r.gameObject().AddComponent<UIPanel>();
  bg.color = {0.03f, 0.04f, 0.09f, 0.78f};
  bg.outlineColor = {1, 0.84f, 0.35f, 0.8f};
  bg.outlineWidth = 2;
  bg.raycastTarget = false;
  return r.gameObject();
}

// The handlers keep references to the room and the engine after this function returns, so the room
// has to live as long as the buttons do.
void BuildSidePanel(Scene& s, GameObject& canvas, TrainingRoom& room) {
  Engine& e = s.engine();
  GameObject& side = Panel(s, canvas, "trainingPanel", {0, 1}, {150, -290}, {280, 332});
  UIText& status = PanelText(s, side, "trainingStatus", 16);
  status.gameObject().GetComponent<UIRect>()->Place({0.5f, 1}, {0, -58}, {260, 104});
  room.statusText = &status;
  struct Row {
    const char* name;
    const char* key;
    std::function<void()> act;
  };
  // The order here is the order on the panel, two to a line. The handlers read the room's pointers
  // when pressed, not now: framePanel is set only later, by BuildFramePanel.
  const Row rows[] = {
      {"btDummy", "training.next_dummy", [&room] { room.NextDummyMode(); }},
      {"btSlow", "training.slow", [&room] { room.NextSlowMotion(); }},
      {"btPauseTime", "training.pause", [&room] { room.SetPaused(!room.paused); }},
      {"btStep", "training.step", [&room] { room.StepOnce(); }},
      {"btInfHP", "training.toggle_hp", [&room] { room.infiniteHP = !room.infiniteHP; }},
      {"btInfSP", "training.toggle_energy", [&room] { room.infiniteEnergy = !room.infiniteEnergy; }},
      {"btNoCool", "training.toggle_cooldown", [&room] { room.noCooldown = !room.noCooldown; }},
      {"btHitbox", "training.hitboxes", [&room] { room.SetHitboxes(!room.hitboxView->activeSelf()); }},
      {"btFrames", "training.frame_data", [&room] { room.SetFrameData(!room.framePanel->activeSelf()); }},
      {"btReset", "training.reset", [&room] { room.ResetPositions(); }},
      {"btNextDummy", "training.next_character", [&e] { NextFighter(e, +1); }},
      {"btNextStage", "training.next_stage", [&e] { NextStage(e); }},
  };
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    // Even indexes go to the left column, odd ones to the right, and the integer division moves
    // down a line every two buttons. Index 3 lands at 67, -170. The last, index 11, lands at y
    // -314 and ends at -330, just inside the panel's height of 332, so another line needs a taller
    // panel.
    const float x = i % 2 == 0 ? -67 : 67;
    const float y = -134 - static_cast<float>(i / 2) * 36;
    UIButton& b = UiButton(s, rows[i].name, side, {0.5f, 1}, {x, y}, {128, 32}, Tr(e, rows[i].key),
                           {0.2f, 0.3f, 0.55f, 0.9f}, "", 15);
    b.onClick.AddListener(rows[i].act);
  }
  // The panel takes the keys only when asked (Tab): the arrows and Enter are the fight's otherwise.
  auto& focus = side.AddComponent<UiFocusGroup>();
  focus.SetEnabled(false);
  focus.onBack.AddListener([&focus] { focus.SetEnabled(false); });
  room.sideFocus = &focus;
  // The side panel ends at -290 - 166 = -456 and this strip begins at -459, so moving or resizing
  // the panel means moving the strip too.
  UIRect& hint = UiBox(s, "trainingPanelKeys", canvas, {0, 1}, {150, -472}, {280, 26});
  auto& hintBack = hint.gameObject().AddComponent<UIPanel>();
  hintBack.shape = ImageShape::Capsule;
  hintBack.color = {0.03f, 0.04f, 0.09f, 0.7f};
  hintBack.raycastTarget = false;
  UiLabel(s, hint.gameObject(), Tr(e, "training.panel_keys"), 15, {1, 1, 1, 0.85f});
}

void BuildFramePanel(Scene& s, GameObject& canvas, TrainingRoom& room) {
  GameObject& panel = Panel(s, canvas, "framePanel", {1, 1}, {-300, -245}, {580, 240});
  UIText& title =
      UiLabel(s, panel, Tr(s.engine(), "training.frame_title"), 22, {1, 0.84f, 0.35f, 1}, "frameTitle");
  title.gameObject().GetComponent<UIRect>()->Place({0.5f, 1}, {0, -16}, {560, 26});
  UIText& frames = PanelText(s, panel, "frameText", 14);
  // Counted from the panel's left edge, this column covers 10 to 360 and the input column 365 to
  // 575 of the 580 units, so widening either makes them overlap.
  frames.gameObject().GetComponent<UIRect>()->Place({0, 1}, {185, -133}, {350, 205});
  UIText& inputs = PanelText(s, panel, "inputText", 14);
  inputs.gameObject().GetComponent<UIRect>()->Place({1, 1}, {-110, -133}, {210, 205});
  room.framePanel = &panel;
  room.frameText = &frames;
  room.inputText = &inputs;
}

}  // namespace

void BuildTraining(Scene& scene) {
  // Must come first: the lookups below search for objects that this call creates.
  BuildGamePlay(scene);
  GameManager* match = FindIn<GameManager>(scene);
  match->practice = true;

  GameObject& roomObject = scene.Create("TrainingRoom");
  auto& room = roomObject.AddComponent<TrainingRoom>();
  room.match = match;
  room.input = FindIn<InputController>(scene);
  GameObject& hitboxes = scene.Create("HitboxView");
  hitboxes.AddComponent<HitboxView>();
  room.hitboxView = &hitboxes;

  // The canvas is found by name and used unchecked, so this name must match the one the fight
  // scene gives it.
  GameObject* canvas = scene.Find("uiIngame");
  BuildSidePanel(scene, *canvas, room);
  BuildFramePanel(scene, *canvas, room);
  // The position in this list is the index in room.controls, so the order must match what the room
  // expects there. A name that is not found leaves its own entry untouched and does not shift the
  // others.
  static constexpr const char* kControls[] = {"btnAttack", "btnCharge", "btnShield", "btSkill1",
                                              "btSkill2",  "btSkill3",  "btSkill4",  "btSkill5"};
  for (std::size_t i = 0; i < std::size(kControls); ++i)
    if (GameObject* o = scene.Find(kControls[i])) room.controls[i] = o->GetComponent<UIButton>();
  // Both views are built first and hidden last. Their buttons flip activeSelf, so the first press
  // shows them.
  hitboxes.SetActive(false);
  room.framePanel->SetActive(false);
}

void RegisterTrainingScene(Engine& engine) {
  engine.RegisterScene("Training", BuildTraining);
}

}  // namespace vorlix
