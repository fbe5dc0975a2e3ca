/*
 * Supplies the camera, backdrop and coin counter that several screens build in the same way.
 */
#include "scenes/ShellLook.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/UiBuild.h"

namespace vorlix {

namespace {
constexpr Color kGold = Rgb(255, 214, 90);
}  // namespace

void MakeCamera(Scene& s, Color background) {
  GameObject& cam = s.Create("Main Camera");
  cam.transform().localPosition = {0, 1, -10};
  auto& c = cam.AddComponent<Camera>();
  c.orthographicSize = 5;
  c.backgroundColor = background;
  c.shakeable = false;
}

void Backdrop(Scene& s, GameObject& canvas, Color base, Color band) {
  UiFill(s, canvas, "background", ImageShape::Rect, base);
  UIRect& stripe = UiBox(s, "band", canvas, {0.5f, 0.5f}, {0, -40}, {3000, 260});
  // Even tilted by 8 degrees the band spans about 2970 (3000 * cos 8), so its ends stay out of
  // sight on any narrower canvas.
  stripe.transform().localRotation = {0, 0, -8};
  auto& img = stripe.gameObject().AddComponent<UIImage>();
  img.color = band;
  img.raycastTarget = false;
}

CoinCounterParts BuildCoinCounter(Scene& s, GameObject& root) {
  UIRect& coins = UiBox(s, "coins", root, {1, 1}, {-40, -40}, {300, 70});
  // The pivot in the corner makes the offset the margin itself: 40 from the top and 40 from the
  // right.
  coins.pivot = {1, 1};
  auto& coinsBg = coins.gameObject().AddComponent<UIPanel>();
  coinsBg.shape = ImageShape::Capsule;
  UIImage& icon = UiCoin(s, "iconCoin", coins.gameObject(), {0, 0.5f}, {38, 0}, 50);
  UIRect& coinBox = UiBox(s, "coinText", coins.gameObject(), {0, 0.5f}, {80, 0}, {200, 60});
  coinBox.pivot = {0, 0.5f};
  UIText& text = UiLabel(s, coinBox.gameObject(), "0", 38, kGold);
  // Left alignment keeps the first digit beside the icon while the number grows.
  text.alignment = HAlign::Left;
  // The pointers only refer to objects of the scene, so they must not be used after those are
  // gone.
  return {&icon.gameObject(), &text};
}

}  // namespace vorlix
