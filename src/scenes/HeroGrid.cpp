/*
 * Lays out hero buttons in rows and returns them in the order of their slots. BuildHeroGrid sizes
 * the grid from the number of buttons and hands out the slots; Button turns a slot into a
 * position, adds the face and the lock, and routes clicks to the BtHero component. MAX is both the
 * number of characters and the type of the random button, so the two uses have to stay in step.
 */
#include "scenes/HeroGrid.h"

#include "data/CharacterType.h"
#include "data/Manager.h"
#include "modes/Versus.h"
#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "scenes/UiBuild.h"

namespace vorlix {

namespace {

using namespace hero_grid;

constexpr Color kGold = Rgb(255, 214, 90);

BtHero& Button(Scene& s, GameObject& grid, CHARACTER_TYPE type, int slot) {
  // Columns are centred on the grid: slot 0 lands at -4.5 * 76 = -342 and slot 9 at 342. Slot 12
  // is column 2 of row 1, at x -190 and y -114.
  const float x = (slot % kColumns - (kColumns - 1) / 2.f) * kPitch;
  const float y = -(slot / kColumns) * kPitch - kPitch / 2;
  const std::string name =
      type == MAX ? std::string("BtHero_Random") : "BtHero_" + std::string(CharacterName(type));
  UIButton& b = UiButton(s, name, grid, {0.5f, 1}, {x, y}, {kButton, kButton}, "", Rgb(60, 70, 110));
  b.gameObject().GetComponent<UIImage>()->cornerRadius = 12;
  if (type == MAX) {
    UiLabel(s, b.gameObject(), "?", 46, kGold);
  } else {
    UIImage& face = UiFill(s, b.gameObject(), "face", ImageShape::RoundedRect, {1, 1, 1, 1}, 3);
    face.cornerRadius = 10;
    // A character without an avatar sprite still gets its button.
    face.sprite = Manager::Instance(s.engine()).GetAvatarSprite(type).value_or("");
  }
  // The lock: the face dimmed, with a small padlock in the corner.
  UIImage& lock = UiFill(s, b.gameObject(), "lockImg", ImageShape::RoundedRect, {0.02f, 0.03f, 0.08f, 0.62f});
  lock.cornerRadius = 12;
  UIRect& shackle = UiBox(s, "shackle", lock.gameObject(), {1, 0}, {-17, 24}, {16, 18});
  auto& ring = shackle.gameObject().AddComponent<UIImage>();
  ring.shape = ImageShape::Ring;
  ring.ringThickness = 3;
  ring.color = kGold;
  ring.raycastTarget = false;
  UIRect& body = UiBox(s, "body", lock.gameObject(), {1, 0}, {-17, 14}, {22, 16});
  auto& bodyImg = body.gameObject().AddComponent<UIImage>();
  bodyImg.shape = ImageShape::RoundedRect;
  bodyImg.cornerRadius = 3;
  bodyImg.color = kGold;
  bodyImg.raycastTarget = false;

  BtHero& hero = b.gameObject().AddComponent<BtHero>();
  hero.heroType = type;
  // Both padlock parts are children of this object, so switching it shows or hides the whole lock.
  hero.lockImg = &lock.gameObject();
  b.onClick.AddListener([&hero] { hero.OnClick(); });
  return hero;
}

}  // namespace

std::vector<BtHero*> BuildHeroGrid(Scene& s, GameObject& parent, const std::string& name, Vector2 top,
                                   bool withRandom) {
  const int count = MAX + (withRandom ? 1 : 0);
  // Rounds up: 21 buttons take (21 + 9) / 10 = 3 rows, 20 take 2.
  const int rows = (count + kColumns - 1) / kColumns;
  UIRect& grid = UiBox(s, name, parent, {0.5f, 1}, top, {kColumns * kPitch, rows * kPitch});
  grid.pivot = {0.5f, 1};
  std::vector<BtHero*> buttons;
  buttons.reserve(count);
  int slot = 0;
  if (withRandom) buttons.push_back(&Button(s, grid.gameObject(), MAX, slot++));
  for (int type = 0; type < MAX; ++type)
    buttons.push_back(&Button(s, grid.gameObject(), static_cast<CHARACTER_TYPE>(type), slot++));
  return buttons;
}

}  // namespace vorlix
