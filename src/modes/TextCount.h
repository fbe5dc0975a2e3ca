#pragma once
// The letter-by-letter reveal of a label: the text appears one character at a time (a whole UTF-8
// character, so Chinese text never shows half a glyph), 0.01 s of game time apart.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace vorlix {

class UIText;

class TextCount : public Component {
 public:
  std::string textTarget;       ///< the full text
  std::string currentText;      ///< the part shown so far
  UIText* textLabel = nullptr;  ///< the label (this object's when unset)

  /// Clears the label, stops a reveal in progress and reveals `pTargetText` from its first character.
  void Init(std::string_view pTargetText);
  /// Empties the label and both texts; a reveal in progress is not stopped but has nothing left to show.
  void Clear();

  /// Finds the label on this object when none was given.
  void Awake() override;

 private:
  Routine Reveal();
  UIText* Label();
  RoutineHandle reveal_;
};

/// The byte length of the UTF-8 character starting at `text[at]` (1 for a stray byte).
std::size_t Utf8CharLength(std::string_view text, std::size_t at);

}  // namespace vorlix
