/*
 * Builds the pieces that several scenes put together: the camera, backdrop, logo and coin counter,
 * and the fighter stand, which lives in the world rather than on a canvas. The functions keep no
 * state; each adds objects to the given scene and, where the caller has to drive a part later,
 * returns it.
 */
#include "scenes/ShellParts.h"

#include "art/WorldShape.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "scenes/GameContent.h"
#include "scenes/UiBuild.h"

namespace vorlix {

void MakeCamera(Scene& s, Color background) {
  GameObject& cam = s.Create("Main Camera");
  cam.transform().localPosition = {0, 1, -10};
  auto& c = cam.AddComponent<Camera>();
  // This is half the visible height: around a camera at y = 1 the view runs from -4 to 6.
  c.orthographicSize = 5;
  c.backgroundColor = background;
  c.shakeable = false;
}

void Backdrop(Scene& s, GameObject& canvas, Color base, Color band) {
  UiFill(s, canvas, "background", ImageShape::Rect, base);
  UIRect& stripe = UiBox(s, "band", canvas, {0.5f, 0.5f}, {0, -40}, {3000, 260});
  // The tilt sets the two ends about 417 units apart in height, so the band is made very long to
  // keep its slanted ends away from the picture.
  stripe.transform().localRotation = {0, 0, -8};
  auto& img = stripe.gameObject().AddComponent<UIImage>();
  img.color = band;
  img.raycastTarget = false;
}

// Box and outline follow the text size: at 190 the box is 247 high and the outline just under 12
// thick.
UIText& Logo(Scene& s, GameObject& canvas, Vector2 pos, float size) {
  UIRect& box = UiBox(s, "logo", canvas, {0.5f, 0.5f}, pos, {900, size * 1.3f});
  UIText& t = UiLabel(s, box.gameObject(), "VORLIX", size, Rgb(255, 214, 90));
  t.outlineWidth = size / 16;
  return t;
}

CoinCounterParts BuildCoinCounter(Scene& s, GameObject& root) {
  UIRect& coins = UiBox(s, "coins", root, {1, 1}, {-40, -40}, {300, 70});
  // With the pivot in the same corner as the anchor, the offset is a plain margin of 40 from the
  // top and right edges, whatever the capsule's size.
  coins.pivot = {1, 1};
  auto& coinsBg = coins.gameObject().AddComponent<UIPanel>();
  coinsBg.shape = ImageShape::Capsule;
  UIImage& icon = UiCoin(s, "iconCoin", coins.gameObject(), {0, 0.5f}, {38, 0}, 50);
  UIRect& coinBox = UiBox(s, "coinText", coins.gameObject(), {0, 0.5f}, {80, 0}, {200, 60});
  coinBox.pivot = {0, 0.5f};
  UIText& text = UiLabel(s, coinBox.gameObject(), "0", 38, Rgb(255, 214, 90));
  text.alignment = HAlign::Left;
  return {&icon.gameObject(), &text};
}

Animator& AnimatorWith(GameObject& o, const GameContent& content, const char* controller) {
  auto& a = o.AddComponent<Animator>();
  a.SetController(content.anims.Controller(controller));
  return a;
}

// Two animators work here: the one on the stand, which is returned, and the one on the model,
// which plays the fighter's clips. `model` is an output, set before the function returns.
Animator& Stand(Scene& s, const GameContent& content, const char* name, Vector2 at, bool facesLeft,
                Color glow, StickSkeleton*& model, float modelScale) {
  GameObject& stand = s.Create(name);
  stand.transform().localPosition = {at.x, at.y, 0};
  auto& disc = stand.AddComponent<WorldShape>();
  disc.kind = ShapeKind::Disc;
  disc.color = glow;
  disc.size = {3.2f, 0.7f};
  disc.order = 2;
  auto& animator = AnimatorWith(stand, content, "stand");

  GameObject& ring = s.Create("Ring", &stand);
  auto& ringShape = ring.AddComponent<WorldShape>();
  ringShape.kind = ShapeKind::Blast;
  ringShape.color = glow;
  ringShape.size = {2.2f, 2.2f};
  ringShape.order = 3;
  ring.SetActive(false);
  GameObject& beam = s.Create("Beam", &stand);
  // The beam's length of 6 lies along its x axis, so a quarter turn stands it upright.
  beam.transform().localRotation = {0, 0, 90};
  auto& beamShape = beam.AddComponent<WorldShape>();
  beamShape.kind = ShapeKind::Beam;
  beamShape.color = {glow.r, glow.g, glow.b, 0.8f};
  beamShape.size = {6, 1.4f};
  beamShape.order = 12;
  beam.SetActive(false);

  // The model's own clips drive its scale, so the size on the stand sits on a holder above it.
  GameObject& holder = s.Create("Figure", &stand);
  holder.transform().localScale = {modelScale, modelScale, 1};
  GameObject& figure = s.Create("Model", &holder);
  figure.tag = "Player";
  // This lift is inside the holder's scale: at a `modelScale` of 2 the model rises 2.3 units above
  // the stand, not 1.15.
  figure.transform().localPosition = {0, 1.15f, 0};
  if (facesLeft) figure.transform().localRotation = {0, 180, 0};
  model = &figure.AddComponent<StickSkeleton>();
  AnimatorWith(figure, content, "fighter");
  // The stand's animator was added while the stand had no children, so it is bound again now that
  // the ring, beam and figure exist.
  animator.Rebind();
  stand.SetActive(false);
  return animator;
}

}  // namespace vorlix
