/*
 * Builds a sample screen from fixed values: a drawn world, and a canvas of widgets in front of it.
 * BuildUiDemo() makes the canvas before the widgets, since its root is their common ancestor, and
 * assembles them with Box(), Label() and Button(). Anchors are fractions of the parent, {0, 1}
 * being its top-left corner, and positions are offsets from them. The bar and cool-down amounts
 * are set once and not updated here.
 */
#include "app/UiDemo.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/Toast.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UILayoutList.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIScrollView.h"
#include "platform/render/UIText.h"
#include "platform/render/VirtualJoystick.h"
#include "platform/render/WorldDrawable.h"

namespace vorlix {
namespace {

// Glowing orbs and a stick figure in the world, behind the interface.
class DemoStage : public Component, public WorldDrawable {
 public:
  void DrawWorld(WorldDrawContext& ctx) override {
    ShapeBatch& b = ctx.batch;
    b.SetTransform(ctx.worldToPixels);
    const float t = static_cast<float>(time().unscaledTime);
    b.FillRectGradient({-12, -5, 24, 3.2f}, Rgb(30, 24, 60), Rgb(30, 24, 60), Rgb(70, 50, 120),
                       Rgb(70, 50, 120));
    b.FillRect({-12, -5, 24, 0.6f}, Rgb(20, 16, 40));
    // A fighter: head, body and limbs as round-capped lines.
    const Color body = Rgb(240, 240, 250);
    // The fighter's points are all offsets from x, so changing it moves the whole figure; the
    // energy ball and the ring have positions of their own and stay.
    const float x = -1.2f;
    // The elbow's height follows a sine between 0 and 0.2, one cycle for about every 2.1 on the
    // clock; neck and hand stay put, so the arm bends.
    const Vector2 hip{x, -1.1f}, neck{x, 0.6f}, elbow{x + 0.8f, 0.1f + 0.1f * std::sin(t * 3)};
    b.FillCircle({x, 1.15f}, 0.42f, body);
    b.Line(hip, neck, 0.18f, body);
    b.Line(neck, elbow, 0.15f, body);
    b.Line(elbow, {x + 1.5f, 0.55f}, 0.15f, body);
    b.Line(neck, {x - 0.7f, -0.1f}, 0.15f, body);
    b.Line(hip, {x + 0.5f, -2.2f}, 0.17f, body);
    b.Line(hip, {x - 0.5f, -2.2f}, 0.17f, body);
    // An energy ball and its halo.
    b.Glow({1.0f, 0.55f}, 0.35f, 0.9f, {0.35f, 0.75f, 1.f, 0.9f});
    b.FillCircle({1.0f, 0.55f}, 0.25f, {0.9f, 0.97f, 1.f, 1});
    b.Glow({3.0f, 0.3f}, 0.6f, 1.4f, {1.f, 0.55f, 0.15f, 0.8f});
    b.Ring({3.0f, 0.3f}, 1.1f, 0.08f, {1.f, 0.8f, 0.4f, 0.9f});
  }
  int SortingOrder() const override { return -10; }
};

UIRect& Box(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
            Vector2 size) {
  UIRect& r = CreateUiObject(s, name, parent);
  r.Place(anchor, pos, size);
  return r;
}

// The text is a child stretched over its parent, so it follows the parent's size; callers set
// outline or alignment through the returned reference.
UIText& Label(Scene& s, GameObject& parent, const std::string& text, float size) {
  UIRect& r = CreateUiObject(s, "text", parent);
  r.Stretch();
  UIText& t = r.gameObject().AddComponent<UIText>();
  t.text = text;
  t.fontSize = size;
  return t;
}

// The image and the UIButton share the object that bears the name, and the returned reference lets
// the caller switch the button off.
UIButton& Button(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                 Vector2 size, const std::string& text, Color color) {
  UIRect& r = Box(s, name, parent, anchor, pos, size);
  UIImage& img = r.gameObject().AddComponent<UIImage>();
  img.shape = ImageShape::RoundedRect;
  img.cornerRadius = 16;
  img.color = color;
  img.outlineColor = {1, 1, 1, 0.35f};
  img.outlineWidth = 2;
  Label(s, r.gameObject(), text, 30).outline = true;
  return r.gameObject().AddComponent<UIButton>();
}

}  // namespace

void BuildUiDemo(Scene& scene) {
  scene.Create("Stage").AddComponent<DemoStage>();
  Canvas& canvas = CreateCanvas(scene);
  GameObject& root = canvas.gameObject();

  UIRect& title = Box(scene, "title", root, {0.5f, 1}, {40, -62}, {560, 90});
  UIText& titleText = Label(scene, title.gameObject(), "Vorlix  战斗  Fight!", 56);
  titleText.outline = true;
  titleText.outlineWidth = 3;
  titleText.color = Rgb(255, 214, 90);

  // The player's bars, top-left.
  UIRect& bars = Box(scene, "bars", root, {0, 1}, {36, -30}, {330, 56});
  // With the pivot at the top-left, that corner sits at the given offset: the bar covers 36 to 366
  // across and 30 to 86 down from the top.
  bars.pivot = {0, 1};
  auto& track = bars.gameObject().AddComponent<UIImage>();
  track.shape = ImageShape::Capsule;
  track.color = {0, 0, 0, 0.55f};
  UIRect& hp = CreateUiObject(scene, "imgHp", bars.gameObject());
  hp.Stretch(6);
  auto& hpImg = hp.gameObject().AddComponent<UIImage>();
  hpImg.shape = ImageShape::Capsule;
  hpImg.color = Rgb(80, 220, 110);
  hpImg.fillMethod = FillMethod::Horizontal;
  // Must agree with the 720 / 1000 in the label, as nothing here ties the two together. The inset
  // of 6 leaves 330 - 12 = 318 units, of which 0.72 shows about 229.
  hpImg.SetFillAmount(0.72f);
  Label(scene, bars.gameObject(), "HP 720 / 1000  生命", 24).outline = true;

  // Buttons down the right side, in a list.
  UIRect& column = Box(scene, "buttons", root, {1, 0.5f}, {-200, 40}, {300, 400});
  // The list places the buttons, hence their empty positions. Four of 84 with three gaps of 18
  // take 390 of the column's 400; a fifth would not fit.
  auto& list = column.gameObject().AddComponent<UILayoutList>();
  list.spacing = 18;
  Button(scene, "btnPlay", column.gameObject(), {0.5f, 0.5f}, {}, {280, 84}, "开始战斗", Rgb(230, 90, 60));
  Button(scene, "btNext", column.gameObject(), {0.5f, 0.5f}, {}, {280, 84}, "Next  下一个",
         Rgb(60, 140, 230));
  UIButton& off = Button(scene, "btnShop", column.gameObject(), {0.5f, 0.5f}, {}, {280, 84}, "Shop 商店",
                         Rgb(120, 120, 140));
  off.interactable = false;
  Button(scene, "btnHome", column.gameObject(), {0.5f, 0.5f}, {}, {280, 84}, "Home", Rgb(90, 170, 90));

  // A skill button with a cool-down sweeping round.
  UIRect& skill = Box(scene, "btSkill", root, {1, 0}, {-140, 110}, {130, 130});
  auto& skillImg = skill.gameObject().AddComponent<UIImage>();
  skillImg.shape = ImageShape::Circle;
  skillImg.color = Rgb(250, 180, 40);
  skillImg.outlineColor = {1, 1, 1, 0.8f};
  skillImg.outlineWidth = 4;
  Label(scene, skill.gameObject(), "气功", 34).outline = true;
  UIRect& cover = CreateUiObject(scene, "process", skill.gameObject());
  cover.Stretch();
  auto& coverImg = cover.gameObject().AddComponent<UIImage>();
  coverImg.shape = ImageShape::Circle;
  coverImg.color = {0, 0, 0, 0.6f};
  coverImg.fillMethod = FillMethod::Radial360;
  coverImg.fillOrigin = static_cast<int>(FillOrigin360::Top);
  // The dark sector starts at the top and covers 0.35 of the circle, 126 degrees.
  coverImg.SetFillAmount(0.35f);
  // The cover spans the whole button, so it must not take the pointer hits meant for the button
  // under it.
  coverImg.raycastTarget = false;
  skill.gameObject().AddComponent<UIButton>();

  // The stick, bottom-left.
  UIRect& stick = Box(scene, "joystick", root, {0, 0}, {170, 170}, {240, 240});
  auto& ring = stick.gameObject().AddComponent<UIImage>();
  ring.shape = ImageShape::Circle;
  ring.color = {1, 1, 1, 0.12f};
  ring.outlineColor = {1, 1, 1, 0.5f};
  ring.outlineWidth = 3;
  // The offset draws the knob as if pushed: its centre is about 35 from the middle and, with a
  // radius of 48, it reaches 83, inside the ring's 120.
  UIRect& knob = Box(scene, "knob", stick.gameObject(), {0.5f, 0.5f}, {30, 18}, {96, 96});
  auto& knobImg = knob.gameObject().AddComponent<UIImage>();
  knobImg.shape = ImageShape::Circle;
  knobImg.color = {1, 1, 1, 0.75f};
  stick.gameObject().AddComponent<VirtualJoystick>().knob = &knob;

  // A scrolling list of names in a panel.
  UIRect& panel = Box(scene, "listPanel", root, {0, 1}, {226, -270}, {380, 230});
  panel.gameObject().AddComponent<UIPanel>();
  auto& scroll = panel.gameObject().AddComponent<UIScrollView>();
  UIRect& content = Box(scene, "content", panel.gameObject(), {0.5f, 1}, {0, -10}, {360, 10});
  // Pinned at its top edge, so the box grows downward when the list fits it to its rows; the
  // height of 10 is just a start.
  content.pivot = {0.5f, 1};
  auto& rows = content.gameObject().AddComponent<UILayoutList>();
  rows.fitContent = true;
  rows.stretchAcross = true;
  rows.spacing = 6;
  scroll.content = &content;
  const char* names[] = {"1. Kakar  卡卡", "2. Vegor  维格", "3. Pikko  皮科", "4. Broll  布罗",
                         "5. Gohun  悟饭"};
  // Five rows of 52 with four gaps of 6 make 284, more than the panel's 230, so there is something
  // to scroll.
  for (const char* n : names) {
    UIRect& row = Box(scene, "row", content.gameObject(), {0.5f, 0.5f}, {}, {340, 52});
    auto& bg = row.gameObject().AddComponent<UIImage>();
    bg.shape = ImageShape::RoundedRect;
    bg.cornerRadius = 10;
    bg.color = {1, 1, 1, 0.08f};
    Label(scene, row.gameObject(), n, 26).alignment = HAlign::Left;
  }

  // Tabs.
  UIRect& tabs = Box(scene, "tabs", root, {0.5f, 1}, {0, -160}, {420, 56});
  auto& tabList = tabs.gameObject().AddComponent<UILayoutList>();
  tabList.direction = UILayoutList::Direction::Horizontal;
  // Three tabs of 130 and two gaps of 10 take 410 of the 420 units.
  tabList.spacing = 10;
  auto& group = tabs.gameObject().AddComponent<ToggleGroup>();
  const char* tabNames[] = {"英雄", "Map", "难度"};
  for (int i = 0; i < 3; ++i) {
    UIRect& tab =
        Box(scene, std::string("tab") + std::to_string(i), tabs.gameObject(), {0.5f, 0.5f}, {}, {130, 56});
    auto& bg = tab.gameObject().AddComponent<UIImage>();
    bg.shape = ImageShape::RoundedRect;
    bg.color = {1, 1, 1, 0.15f};
    UIRect& on = CreateUiObject(scene, "on", tab.gameObject());
    on.Stretch(3);
    auto& onImg = on.gameObject().AddComponent<UIImage>();
    onImg.shape = ImageShape::RoundedRect;
    onImg.color = Rgb(250, 190, 60, 200);
    Label(scene, tab.gameObject(), tabNames[i], 26);
    auto& toggle = tab.gameObject().AddComponent<UIToggle>();
    toggle.graphic = &on.gameObject();
    // Only the first tab starts on, and each state is set before the toggle joins the group, so no
    // two tabs enter it switched on.
    toggle.SetIsOn(i == 0, false);
    toggle.SetGroup(&group);
  }

  // Hung on the root, outside the layout lists, so none of them shifts it.
  Toast& toast = Toast::Create(root);
  toast.Show("Welcome back!  欢迎回来", 30);
}

}  // namespace vorlix
