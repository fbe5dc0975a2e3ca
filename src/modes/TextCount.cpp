/*
 * Reveals a text on a label by a coroutine that copies one UTF-8 character per step from
 * textTarget to currentText and redraws the label with the longer prefix.
 */
#include "modes/TextCount.h"

#include "platform/core/GameObject.h"
#include "platform/render/UIText.h"

namespace vorlix {

std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t n = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 1;
  // A sequence cut short by the end of the text counts as one byte, which keeps the loop below in
  // range.
  if (at + n > text.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  return n;
}

void TextCount::Awake() {
  if (!textLabel) textLabel = gameObject().GetComponent<UIText>();
}

UIText* TextCount::Label() {
  if (!textLabel) textLabel = gameObject().GetComponent<UIText>();
  return textLabel;
}

void TextCount::Init(std::string_view pTargetText) {
  textTarget.assign(pTargetText);
  currentText.clear();
  if (UIText* label = Label()) label->SetText("");
  // The old routine must stop first, since both would append to currentText.
  StopRoutine(reveal_);
  reveal_ = StartRoutine(Reveal());
}

void TextCount::Clear() {
  if (UIText* label = Label()) label->SetText("");
  textTarget.clear();
  currentText.clear();
}

Routine TextCount::Reveal() {
  std::size_t at = 0;
  // The size is read again after each wait, so Clear ends the loop by emptying textTarget.
  while (at < textTarget.size()) {
    const std::size_t n = Utf8CharLength(textTarget, at);
    currentText.append(textTarget, at, n);
    at += n;
    if (UIText* label = Label()) label->SetText(currentText);
    co_await Wait(0.01f);
  }
}

}  // namespace vorlix
