/*
 * Creates interface objects with CreateUiObject, sets their rect, adds the drawing component and
 * returns a reference that the caller can adjust further. UiBox is the base for pieces of a fixed
 * size, while UiLabel and UiFill stretch over their parent. Larger pieces such as buttons, popups
 * and avatars are put together from these. Decorative pieces switch raycastTarget off so that
 * presses reach what lies under them; the button's image and the popup's images keep the default.
 */
#include "scenes/UiBuild.h"

#include "platform/core/Engine.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIRect.h"
#include "platform/render/UIText.h"
#include "platform/render/UiFocus.h"

namespace vorlix {

// The box has only a rect and draws nothing until the caller adds a component to it.
UIRect& UiBox(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
              Vector2 size) {
  UIRect& r = CreateUiObject(s, name, parent);
  r.Place(anchor, pos, size);
  return r;
}

UIText& UiLabel(Scene& s, GameObject& parent, const std::string& text, float size, Color color,
                const std::string& name) {
  UIRect& r = CreateUiObject(s, name, parent);
  r.Stretch();
  UIText& t = r.gameObject().AddComponent<UIText>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.outline = true;
  // A label covers its whole parent, often a button, so it must not catch the press meant for that
  // button.
  t.raycastTarget = false;
  return t;
}

UIImage& UiFill(Scene& s, GameObject& parent, const std::string& name, ImageShape shape, Color color,
                float inset) {
  UIRect& r = CreateUiObject(s, name, parent);
  r.Stretch(inset);
  UIImage& img = r.gameObject().AddComponent<UIImage>();
  img.shape = shape;
  img.color = color;
  img.raycastTarget = false;
  return img;
}

// The size does not depend on the parent's, so a frame can reach beyond the object it marks.
UIImage& UiFrame(Scene& s, const std::string& name, GameObject& parent, Vector2 size, Color color,
                 float width, float cornerRadius) {
  UIRect& r = UiBox(s, name, parent, {0.5f, 0.5f}, {0, 0}, size);
  UIImage& img = r.gameObject().AddComponent<UIImage>();
  img.shape = ImageShape::RoundedRect;
  img.cornerRadius = cornerRadius;
  img.color = {0, 0, 0, 0};
  img.outlineColor = color;
  img.outlineWidth = width;
  img.raycastTarget = false;
  return img;
}

UIImage& UiAvatar(Scene& s, GameObject& parent, Vector2 anchor, Vector2 pos, float size, Color ring) {
  UIRect& r = UiBox(s, "avatar", parent, anchor, pos, {size, size});
  UIImage& disc = r.gameObject().AddComponent<UIImage>();
  disc.shape = ImageShape::Circle;
  disc.color = {0.12f, 0.13f, 0.2f, 1};
  disc.outlineColor = ring;
  disc.outlineWidth = 4;
  disc.raycastTarget = false;
  // The inset of 6 is larger than the ring's width of 4, so the face, drawn over the disc, leaves
  // the ring visible.
  return UiFill(s, r.gameObject(), "face", ImageShape::Circle, Rgb(60, 70, 110), 6);
}

// The popup is left showing. To hide or show it, switch the returned panel's parent, since the
// dimming and the focus group sit on that holder and not on the panel.
GameObject& UiModal(Scene& s, GameObject& canvas, const std::string& holder, const std::string& content,
                    Vector2 size) {
  UIRect& root = CreateUiObject(s, holder, canvas);
  root.Stretch();
  root.gameObject().AddComponent<UIImage>().color = {0, 0, 0, 0.6f};
  root.gameObject().AddComponent<UiFocusGroup>();
  UIRect& panel = UiBox(s, content, root.gameObject(), {0.5f, 0.5f}, {0, 0}, size);
  auto& bg = panel.gameObject().AddComponent<UIPanel>();
  bg.cornerRadius = 28;
  bg.color = {0.07f, 0.06f, 0.14f, 1};
  bg.outlineColor = Rgb(255, 214, 90);
  bg.outlineWidth = 4;
  return panel.gameObject();
}

UIImage& UiCoin(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                float size) {
  UIRect& r = UiBox(s, name, parent, anchor, pos, {size, size});
  UIImage& img = r.gameObject().AddComponent<UIImage>();
  img.shape = ImageShape::Circle;
  img.color = Rgb(255, 214, 90);
  img.outlineColor = Rgb(200, 140, 30);
  // The rim grows with the coin, so its look is the same at every size: a coin of 50 gets a rim of
  // 4.
  img.outlineWidth = size * 0.08f;
  img.raycastTarget = false;
  return img;
}

UIButton& UiButton(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                   Vector2 size, const std::string& text, Color color, const std::string& hotkey,
                   float textSize) {
  UIRect& r = UiBox(s, name, parent, anchor, pos, size);
  UIImage& img = r.gameObject().AddComponent<UIImage>();
  img.shape = ImageShape::RoundedRect;
  img.cornerRadius = 16;
  img.color = color;
  img.outlineColor = {1, 1, 1, 0.35f};
  img.outlineWidth = 2;
  // An empty text creates no label at all, which lets callers such as UiAdvertButton lay out their
  // own content on the button.
  if (!text.empty()) UiLabel(s, r.gameObject(), text, textSize);
  UIButton& b = r.gameObject().AddComponent<UIButton>();
  b.hotkey = hotkey;
  return b;
}

UIButton& UiAdvertButton(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                         Vector2 size, const std::string& caption, float textSize, UIText*& value,
                         const std::string& valueName) {
  UIButton& b = UiButton(s, name, parent, anchor, pos, size, "", Rgb(150, 80, 220));
  // Each half is half the button's width, set in by the margin, so the boxes overlap in the
  // middle. At a width of 300 the margin is 27, the caption covers 27 to 177 and the value 123 to
  // 273. Only the opposite alignment keeps the texts apart, so both should be short.
  const float margin = size.x * 0.09f;
  UIRect& left = UiBox(s, "caption", b.gameObject(), {0, 0.5f}, {margin, 0}, {size.x * 0.5f, size.y - 16});
  // With the pivot on the left edge, the margin is measured to the box's edge and not to its
  // middle; the right box mirrors this.
  left.pivot = {0, 0.5f};
  UiLabel(s, left.gameObject(), caption, textSize).alignment = HAlign::Left;
  UIRect& right = UiBox(s, "value", b.gameObject(), {1, 0.5f}, {-margin, 0}, {size.x * 0.5f, size.y - 16});
  right.pivot = {1, 0.5f};
  value = &UiLabel(s, right.gameObject(), "", textSize + 2, Rgb(255, 214, 90), valueName);
  value->alignment = HAlign::Right;
  return b;
}

}  // namespace vorlix
