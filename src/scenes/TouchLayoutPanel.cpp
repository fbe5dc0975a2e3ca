/*
 * Builds the settings page on which the player moves and resizes the fight's touch controls, and
 * the button that opens it. BuildTouchLayoutEntry has BuildPage make the page, hidden, and then
 * adds a button that calls its Open. BuildPage adds the TouchLayoutPage component first; the
 * toolbar and handle builders then store their widgets in it and wire their input back to it. One
 * index ties a control together everywhere: its definition in TouchControls(), its look in kLooks
 * and its entry in page.handles.
 */
#include "scenes/TouchLayoutPanel.h"

#include <string>

#include "data/Strings.h"
#include "fight/TouchLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"
#include "scenes/UiBuild.h"
#include "ui/TouchLayoutPage.h"

namespace vorlix {
namespace {

constexpr Color kGoldText{1, 0.84f, 0.35f, 1};
constexpr Color kSoftText{0.72f, 0.77f, 0.92f, 1};

/// How each control looks in the fight, so the page shows the fight's own screen.
struct ControlLook {
  // Colours written with Rgb carry their opacity as a fourth value out of 255, so 184 is about
  // 0.72 and the page shows through a control.
  Color color;
  const char* label;  ///< a string-table key, or the text itself when `translated` is false
  bool translated;
  float textSize;
  ImageShape shape;
};

// Must stay in the order of TouchControls(), as BuildHandle reads both with the same index; row 0
// is the stick. A forgotten row would still compile and leave a null label, while BuildHandle
// reads the label's first character. Use "" for a control without text.
constexpr ControlLook kLooks[kTouchControlCount] = {
    {{1, 1, 1, 0.1f}, "", false, 0, ImageShape::Circle},
    {Rgb(230, 80, 60, 184), "fight.btn.attack", true, 54, ImageShape::Circle},
    {Rgb(250, 190, 50, 184), "fight.btn.charge", true, 40, ImageShape::Circle},
    {Rgb(80, 170, 250, 184), "fight.btn.shield", true, 40, ImageShape::Circle},
    {Rgb(70, 150, 250, 184), "1", false, 22, ImageShape::Circle},
    {Rgb(90, 200, 120, 184), "2", false, 22, ImageShape::Circle},
    {Rgb(170, 120, 240, 184), "3", false, 22, ImageShape::Circle},
    {Rgb(250, 150, 40, 184), "★1", false, 26, ImageShape::Circle},
    {Rgb(240, 70, 90, 184), "★2", false, 26, ImageShape::Circle},
    {{0.1f, 0.1f, 0.2f, 0.7f}, "", false, 0, ImageShape::RoundedRect},
};

// Adds an empty line of text hung from the top middle of `parent`, so a more negative y is lower
// down. The caller or the page fills it in.
UIText& Line(Scene& s, GameObject& parent, const std::string& name, Vector2 pos, Vector2 size, float fontSize,
             Color color) {
  UIRect& r = UiBox(s, name, parent, {0.5f, 1}, pos, size);
  return UiLabel(s, r.gameObject(), "", fontSize, color);
}

/// Faint shapes where the fight's fixed parts lie (the two fighters' bars), which the controls
/// should not cover.
void FixedParts(Scene& s, GameObject& stage) {
  // Side 0 is the left edge and side 1 the right one, so `side` doubles as the x of anchor and
  // pivot.
  for (int side = 0; side < 2; ++side) {
    const float x = static_cast<float>(side);
    UIRect& r = UiBox(s, side == 0 ? "barsLeft" : "barsRight", stage, {x, 1}, {side == 0 ? 24.f : -24.f, -20},
                      {470, 120});
    // Anchor and pivot are the same corner, so the offset is a plain margin: either box covers 24
    // to 494 units from its edge and starts 20 below the top.
    r.pivot = {x, 1};
    auto& img = r.gameObject().AddComponent<UIImage>();
    img.shape = ImageShape::RoundedRect;
    img.cornerRadius = 16;
    img.color = {1, 1, 1, 0.05f};
    img.outlineColor = {1, 1, 1, 0.14f};
    img.outlineWidth = 2;
    img.raycastTarget = false;
  }
}

// Builds the movable copy of control `i`, at the anchor, centre and size that its definition
// gives. The face takes the pointer and the TouchLayoutHandle on the same object knows the page
// and the index; whatever is drawn on top has its raycast target switched off so that a drag still
// reaches the face.
void BuildHandle(Scene& s, GameObject& stage, TouchLayoutPage& page, std::size_t i) {
  const TouchControlDef& control = TouchControls()[i];
  const ControlLook& look = kLooks[i];
  UIRect& r = UiBox(s, std::string("layout_") + std::string(control.id), stage, control.anchor,
                    control.centre, control.size);
  auto& face = r.gameObject().AddComponent<UIImage>();
  face.shape = look.shape;
  face.cornerRadius = 14;
  face.color = look.color;
  auto& handle = r.gameObject().AddComponent<TouchLayoutHandle>();
  handle.page = &page;
  handle.index = i;
  if (i == 0) {
    // The stick's knob at rest.
    UIRect& knob = UiBox(s, "knob", r.gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& k = knob.gameObject().AddComponent<UIImage>();
    k.shape = ImageShape::Circle;
    k.color = {1, 1, 1, 0.7f};
    k.raycastTarget = false;
  } else if (control.id == "btnPause") {
    // The pause sign drawn, two bars, as the fight's "II" reads.
    for (float x : {-9.f, 9.f}) {
      // Bars 10 wide at -9 and 9 leave a gap of 8 between them.
      UIRect& bar = UiBox(s, "bar", r.gameObject(), {0.5f, 0.5f}, {x, 0}, {10, 30});
      auto& b = bar.gameObject().AddComponent<UIImage>();
      b.shape = ImageShape::RoundedRect;
      b.cornerRadius = 3;
      b.raycastTarget = false;
    }
  } else if (*look.label) {
    UIText& t =
        UiLabel(s, r.gameObject(), look.translated ? Tr(s.engine(), look.label) : look.label, look.textSize);
    t.raycastTarget = false;
  }
  // What the keyboard focus lands on: a button over the whole control that never takes a pointer
  // (the handle under it does the dragging).
  UIRect& keyBox = CreateUiObject(s, "key", r.gameObject());
  keyBox.Stretch();
  // No image goes with this button. Images are what catch pointers on this page, and one here
  // would cover the face and keep drags from the handle.
  auto& key = keyBox.gameObject().AddComponent<UIButton>();
  // `i` is captured by value because the loop in BuildPage moves on; `page` is a reference to the
  // component, which lives on in the scene.
  key.onClick.AddListener([&page, i] { page.StartKeyMove(i); });
  // Stored under the same index that the handle and the key listener carry, so the page can find
  // the rect, face and button of whichever control they name.
  page.handles[i] = {&r, &face, &key};
}

// Builds the panel with the texts, the size row and the two closing buttons. The page keeps the
// three lines that change (screenName, message, status); the title is set once here.
void BuildToolbar(Scene& s, GameObject& stage, TouchLayoutPage& page) {
  Engine& e = s.engine();
  // Top middle, below the pause button and clear of the default places of every control.
  UIRect& panel = UiBox(s, "toolbar", stage, {0.5f, 1}, {0, -222}, {620, 280});
  auto& bg = panel.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 24;
  bg.color = {0.06f, 0.07f, 0.14f, 0.94f};
  bg.outlineColor = kGoldText;
  bg.outlineWidth = 3;
  GameObject& p = panel.gameObject();
  UIText& title = Line(s, p, "title", {0, -30}, {560, 44}, 34, kGoldText);
  title.text = Tr(e, "touchlayout.title");
  page.screenName = &Line(s, p, "screen", {0, -64}, {560, 26}, 19, kSoftText);
  page.message = &Line(s, p, "message", {0, -94}, {580, 28}, 20, {1, 1, 1, 0.95f});
  page.status = &Line(s, p, "status", {0, -128}, {580, 28}, 22, kGoldText);

  // The size can be changed in two ways: the buttons call StepSize with -1 or 1, and the slider
  // between them is dragged. The buttons' inner edges are at 202 from the middle and the track
  // ends at 170, so their touch areas stay 32 apart.
  UIRect& row = UiBox(s, "sizeRow", p, {0.5f, 1}, {0, -170}, {560, 48});
  UiButton(s, "btnSmaller", row.gameObject(), {0.5f, 0.5f}, {-230, 0}, {56, 44}, "-", Rgb(70, 90, 150), "",
           30)
      .onClick.AddListener([&page] { page.StepSize(-1); });
  UiButton(s, "btnLarger", row.gameObject(), {0.5f, 0.5f}, {230, 0}, {56, 44}, "+", Rgb(70, 90, 150), "", 30)
      .onClick.AddListener([&page] { page.StepSize(1); });
  // The track is taller than it looks, so a finger finds it.
  UIRect& track = UiBox(s, "sizeSlider", row.gameObject(), {0.5f, 0.5f}, {0, 0}, {340, 44});
  // Fully clear, yet it is what takes the press over the full height of 44. The groove, fill and
  // knob drawn on it are not raycast targets, so a touch on them also reaches the slider's object.
  track.gameObject().AddComponent<UIImage>().color = {0, 0, 0, 0};
  UIRect& groove = UiBox(s, "groove", track.gameObject(), {0.5f, 0.5f}, {0, 0}, {340, 12});
  auto& grooveImg = groove.gameObject().AddComponent<UIImage>();
  grooveImg.shape = ImageShape::Capsule;
  grooveImg.color = {1, 1, 1, 0.18f};
  grooveImg.raycastTarget = false;
  UIImage& fill = UiFill(s, groove.gameObject(), "fill", ImageShape::Capsule, kGoldText);
  fill.fillMethod = FillMethod::Horizontal;
  fill.raycastTarget = false;
  UIRect& knob = UiBox(s, "knob", track.gameObject(), {0.5f, 0.5f}, {0, 0}, {30, 30});
  auto& knobImg = knob.gameObject().AddComponent<UIImage>();
  knobImg.shape = ImageShape::Circle;
  knobImg.color = {1, 1, 1, 1};
  knobImg.outlineColor = kGoldText;
  knobImg.outlineWidth = 3;
  knobImg.raycastTarget = false;
  // Sits on the track, the object that is pressed, and gets the fill and the knob as the parts to
  // update.
  auto& slider = track.gameObject().AddComponent<TouchSizeSlider>();
  slider.page = &page;
  slider.fill = &fill;
  slider.knob = &knob;

  UiButton(s, "btnLayoutDefaults", p, {0.5f, 0}, {-140, 40}, {240, 58}, Tr(e, "touchlayout.defaults"),
           Rgb(200, 110, 60), "", 24)
      .onClick.AddListener([&page] { page.Defaults(); });
  UiButton(s, "btnLayoutBack", p, {0.5f, 0}, {140, 40}, {240, 58}, Tr(e, "common.back"), Rgb(70, 150, 250),
           "", 24)
      .onClick.AddListener([&page] { page.OnBack(); });
}

// Builds the page over the whole of `root` and leaves it hidden. `root` must lie under a Canvas,
// because the page looks one up among its parents.
TouchLayoutPage& BuildPage(Scene& s, GameObject& root) {
  UIRect& stageRect = CreateUiObject(s, "TouchLayoutPage", root);
  stageRect.Stretch();
  GameObject& stage = stageRect.gameObject();
  // Opaque: the page stands for the fight's screen, and what lies behind it would confuse.
  stage.AddComponent<UIImage>().color = {0.03f, 0.04f, 0.09f, 1};
  auto& page = stage.AddComponent<TouchLayoutPage>();
  page.canvas = root.GetComponentInParent<Canvas>();
  auto& focus = stage.AddComponent<UiFocusGroup>();
  focus.onBack.AddListener([&page] { page.OnBack(); });
  page.focus = &focus;
  // An object that holds only a focus group. Its back action ends the key move, whereas back on
  // the page's own group goes to OnBack.
  UIRect& keyMode = CreateUiObject(s, "keyMoveMode", stage);
  keyMode.gameObject().AddComponent<UiFocusGroup>().onBack.AddListener([&page] { page.EndKeyMove(); });
  page.keyMoveMode = &keyMode.gameObject();

  FixedParts(s, stage);
  BuildToolbar(s, stage, page);
  // The controls after the toolbar, so they lie over it and can always be picked up again.
  for (std::size_t i = 0; i < kTouchControlCount; ++i) BuildHandle(s, stage, page, i);
  // Hidden separately from the page, so that opening the page does not start with the key move
  // mode on.
  keyMode.gameObject().SetActive(false);
  stage.SetActive(false);
  return page;
}

}  // namespace

// Builds the page first so that the button's listener has something to open. The page goes under
// `root` to cover the screen, the button into the panel `content`, which is passed to Open. Both
// captures refer to scene objects, not to locals of this call, so they stay valid after it
// returns.
void BuildTouchLayoutEntry(Scene& s, GameObject& root, GameObject& content, float fromRight, float y) {
  TouchLayoutPage& page = BuildPage(s, root);
  GameObject* panel = &content;
  UiButton(s, "btnTouchLayout", content, {1, 0}, {-fromRight, y}, {140, 40},
           Tr(s.engine(), "touchlayout.open"), Rgb(110, 90, 170), "", 17)
      .onClick.AddListener([&page, panel] { page.Open(panel); });
}

}  // namespace vorlix
