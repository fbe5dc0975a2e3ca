#pragma once
// An interface label: UTF-8 text (Chinese included) in the game's font, sized in canvas units,
// aligned inside its box, with an optional black outline.
#include <string>
#include <string_view>

#include "platform/render/UIGraphic.h"

namespace vorlix {

class TextCache;

class UIText : public UIGraphic {
 public:
  UIText() { raycastTarget = false; }

  std::string text;
  float fontSize = 32;  ///< canvas units (the line height grows with the canvas scale)
  HAlign alignment = HAlign::Center;
  VAlign verticalAlignment = VAlign::Middle;
  bool outline = false;
  float outlineWidth = 2;   ///< canvas units
  bool shrinkToFit = true;  ///< a line wider than the box is drawn at the size that fits

  void SetText(std::string_view t) { text.assign(t); }
  /// The size the text takes in canvas units at `pixelsPerUnit` ({0,0} without a font).
  Vector2 PreferredSize(TextCache& cache, float pixelsPerUnit) const;

  void DrawUi(UiDrawContext& ctx) override;
  const char* FillSource() const override { return "text"; }
};

}  // namespace vorlix
