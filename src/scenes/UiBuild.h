#pragma once
// Small builders for interface objects, shared by the scenes: boxes, labels, images, buttons.
#include <string>

#include "platform/core/Math.h"
#include "platform/render/UIImage.h"

namespace vorlix {

class Scene;
class GameObject;
class UIRect;
class UIText;
class UIButton;

/// A box named `name` under `parent`, its pivot at `pos` from `anchor`, `size` canvas units.
UIRect& UiBox(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
              Vector2 size);
/// A label filling `parent`.
UIText& UiLabel(Scene& s, GameObject& parent, const std::string& text, float size, Color color = {1, 1, 1, 1},
                const std::string& name = "text");
/// An image of `shape` filling `parent` less `inset`.
UIImage& UiFill(Scene& s, GameObject& parent, const std::string& name, ImageShape shape, Color color,
                float inset = 0);
/// A clear rounded box under `parent` with only its outline drawn (a selection frame); it never
/// takes a press.
UIImage& UiFrame(Scene& s, const std::string& name, GameObject& parent, Vector2 size, Color color,
                 float width, float cornerRadius);
/// A round portrait "avatar" of `size` under `parent`: a dark disc ringed in `ring` with the face
/// inside. Returns the face, whose sprite the caller sets.
UIImage& UiAvatar(Scene& s, GameObject& parent, Vector2 anchor, Vector2 pos, float size, Color ring);
/// A popup: a full-screen dim `holder` under `canvas` that takes the presses meant for what lies
/// under it, and the keys while it shows (a focus group), with a dark, gold-edged panel `content`
/// of `size` in its middle. Returns the panel (the holder is its parent).
GameObject& UiModal(Scene& s, GameObject& canvas, const std::string& holder, const std::string& content,
                    Vector2 size);
/// A coin of `size` named `name` under `parent`, its middle at `pos` from `anchor`: a gold disc with
/// a darker rim; it never takes a press.
UIImage& UiCoin(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                float size);
/// An advert's button (purple): `caption` at its left and a gold label at its right, which the
/// caller fills (a count, a tripled amount); returns that label through `value`.
UIButton& UiAdvertButton(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                         Vector2 size, const std::string& caption, float textSize, UIText*& value,
                         const std::string& valueName);
/// A rounded button with a label; `hotkey` is a key name or empty.
UIButton& UiButton(Scene& s, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                   Vector2 size, const std::string& text, Color color, const std::string& hotkey = "",
                   float textSize = 30);

}  // namespace vorlix
