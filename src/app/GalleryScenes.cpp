/*
 * Builds show scenes that lay out the game's figures and effects in a grid for viewing. Each
 * builder here loads a stage as backdrop, adds a fixed camera and a canvas, then walks its
 * entries, turning a running index into a column and row. That cell gives two positions, one in
 * world units for the figure and one in canvas units for its label, so camera height, grid steps
 * and label steps must be changed together. Registration hands the builders to the engine under
 * their scene names.
 */
#include "app/GalleryScenes.h"

#include <string>

#include "app/UiDemo.h"
#include "art/WorldShape.h"
#include "data/CharacterType.h"
#include "data/HeroData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/GameContent.h"

namespace vorlix {
namespace {

/// Replays a shape's short animation (sparks and flashes end) every `period` seconds.
class Replay : public Component {
 public:
  WorldShape* shape = nullptr;
  float period = 1.5f;
  void LateUpdate() override {
    // Setting the age back to 0 restarts the shape's animation; with the default period this
    // happens on the first late update after 1.5 seconds.
    if (shape && shape->age > period) shape->age = 0;
  }
};

// halfHeight is half the visible height in world units, so 6.2 shows 12.4 units from top to
// bottom.
Camera& GalleryCamera(Scene& s, float halfHeight) {
  GameObject& o = s.Create("Main Camera");
  o.transform().localPosition = {0, 0, -10};
  auto& cam = o.AddComponent<Camera>();
  cam.orthographicSize = halfHeight;
  return cam;
}

// The label is anchored to the canvas's top left corner, so x grows to the right and a negative y
// in `at` moves it down. The box is 1.4 times the font size high, for example 21 for size 15.
void Label(Scene& s, Canvas& canvas, const std::string& text, Vector2 at, float size) {
  UIRect& r = CreateUiObject(s, "label", canvas.gameObject());
  r.Place({0, 1}, at, {260, size * 1.4f});
  UIText& t = r.gameObject().AddComponent<UIText>();
  t.text = text;
  t.fontSize = size;
  t.outline = true;
}

/// Every character of the roster standing in rows, in roster order, with its name below.
void BuildRoster(Scene& s) {
  s.engine().Instantiate("MapImg3", nullptr, &s);
  GalleryCamera(s, 6.2f);
  Canvas& canvas = CreateCanvas(s, "Canvas");
  constexpr int kColumns = 11;
  const auto& content = GameContent::Of(s.engine());
  // MAX bounds the loop, so a character added before it appears here without further changes, as
  // long as the rows still fit the view.
  for (int i = 0; i < MAX; ++i) {
    const auto type = static_cast<CHARACTER_TYPE>(i);
    const int col = i % kColumns, row = i / kColumns;
    GameObject& fig = s.Create(std::string(CharacterName(type)));
    // Index 13 falls in column 2 of row 1, which puts the figure at x -6 and y 2.15.
    fig.transform().localPosition = {-10.f + 2.f * static_cast<float>(col),
                                     4.6f - 2.45f * static_cast<float>(row), 0};
    auto& skel = fig.AddComponent<StickSkeleton>();
    skel.SetSkin(HeroData::GetSkinName(type));
    // The idle stance, looping, so the lineup breathes as the fighters do.
    auto& anim = fig.AddComponent<Animator>();
    anim.SetController(content.anims.Controller("fighter"));
    // The label steps follow the figure steps at about 58 canvas units per world unit: 2 units
    // across match 116.4 and 2.45 down match 142. If they differ, the names drift away from their
    // figures along the grid.
    Label(s, canvas, std::string(CharacterName(type)),
          {58.f + 116.4f * static_cast<float>(col), -126.f - 142.f * static_cast<float>(row)}, 15);
  }
}

/// Every world shape kind and every pet, each in a cell with its name.
void BuildEffects(Scene& s) {
  s.engine().Instantiate("MapImg4", nullptr, &s);
  GalleryCamera(s, 5.f);
  Canvas& canvas = CreateCanvas(s, "Canvas");
  struct Cell {
    const char* name;
    ShapeKind kind;
    Color color;
    Vector2 size;
    const char* creature;
  };
  // The order here is the order on screen, four to a row: the twelve plain shapes fill the first
  // three rows and the pets the last. The creature name is left empty for shapes that are not
  // creatures.
  const Cell cells[] = {
      {"Bolt", ShapeKind::Bolt, {0.35f, 0.75f, 1, 1}, {1.4f, 0.5f}, ""},
      {"Beam", ShapeKind::Beam, {0.45f, 0.8f, 1, 1}, {2.6f, 0.8f}, ""},
      {"Ball", ShapeKind::Ball, {0.74f, 0.42f, 1, 1}, {1.2f, 1.2f}, ""},
      {"Disc", ShapeKind::Disc, {1, 0.85f, 0.25f, 1}, {1.8f, 0.4f}, ""},
      {"Blast", ShapeKind::Blast, {1, 0.7f, 0.3f, 1}, {2.2f, 2.2f}, ""},
      {"Flash", ShapeKind::Flash, {1, 1, 0.85f, 0.95f}, {2.4f, 2.4f}, ""},
      {"Aura", ShapeKind::Aura, {0.35f, 0.75f, 1, 0.7f}, {1.6f, 2.2f}, ""},
      {"Effect", ShapeKind::Effect, {1, 0.87f, 0.3f, 1}, {1.4f, 1.4f}, ""},
      {"Stars", ShapeKind::Stars, {1, 0.95f, 0.4f, 0.9f}, {1.2f, 0.4f}, ""},
      {"Bubble", ShapeKind::Bubble, {0.5f, 0.85f, 1, 0.35f}, {1.8f, 2.0f}, ""},
      {"Cloud", ShapeKind::Cloud, {1, 1, 1, 0.85f}, {2.6f, 1.0f}, ""},
      {"Rect", ShapeKind::Rect, {0.7f, 0.66f, 0.6f, 1}, {0.8f, 1.8f}, ""},
      {"OoLong", ShapeKind::Creature, {1, 1, 1, 1}, {1.6f, 1.6f}, "OoLong"},
      {"Puar", ShapeKind::Creature, {1, 1, 1, 1}, {1.6f, 1.6f}, "Puar"},
      {"Chaozu", ShapeKind::Creature, {1, 1, 1, 1}, {1.6f, 1.6f}, "Chaozu"},
      {"Kolin", ShapeKind::Creature, {1, 1, 1, 1}, {1.6f, 1.6f}, "Kolin"},
  };
  int i = 0;
  for (const Cell& c : cells) {
    const int col = i % 4, row = i / 4;
    GameObject& o = s.Create(c.name);
    // The beam is moved left by 1.3, half its length of 2.6, so in column 1 it is placed at x -3.5
    // instead of -2.2.
    o.transform().localPosition = {
        -6.6f + 4.4f * static_cast<float>(col) - (c.kind == ShapeKind::Beam ? 1.3f : 0.f),
        3.3f - 2.5f * static_cast<float>(row), 0};
    auto& shape = o.AddComponent<WorldShape>();
    shape.kind = c.kind;
    shape.color = c.color;
    shape.size = c.size;
    shape.creature = c.creature;
    shape.order = 20;
    // Replay keeps a plain pointer to the shape, which sits on the same object.
    o.AddComponent<Replay>().shape = &shape;
    // Here the scale is about 64 canvas units per world unit, as the camera shows 10 units of
    // height: 4.4 across match 281 and 2.5 down match 160.
    Label(s, canvas, c.name,
          {190.f + 281.f * static_cast<float>(col), -150.f - 160.f * static_cast<float>(row)}, 20);
    ++i;
  }
}

}  // namespace

void RegisterGalleryScenes(Engine& engine) {
  engine.RegisterScene("Gallery", BuildRoster);
  engine.RegisterScene("GalleryFx", BuildEffects);
  engine.RegisterScene("UiDemo", BuildUiDemo);
}

}  // namespace vorlix
