#pragma once
// A short message over everything: a rounded strip near the bottom of the screen that fades in,
// stays a moment and fades out. A new message replaces the one showing. Runs in real time.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace vorlix {

class GameObject;
class UIPanel;
class UIText;

class Toast : public Component {
 public:
  float fadeSeconds = 0.25f;

  /// Builds a toast overlay under `canvasObject` (a strip and its label, hidden until shown).
  static Toast& Create(GameObject& canvasObject);
  /// Shows `text` for `seconds` (fades included).
  void Show(std::string_view text, float seconds = 2.0f);
  /// Whether a message is on screen.
  bool isShowing() const;
  const std::string& text() const { return text_; }

  void Update() override;

 private:
  void Apply(float alpha);
  /// Sizes the strip to its text (when a font is there to measure it).
  void FitText();
  GameObject* strip_ = nullptr;
  UIPanel* panel_ = nullptr;
  UIText* label_ = nullptr;
  std::string text_;
  float left_ = 0;
  float total_ = 0;
};

}  // namespace vorlix
