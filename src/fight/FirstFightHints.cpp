/*
 * Retires the hints one at a time and switches off its own object after the last.
 */
#include "fight/FirstFightHints.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace vorlix {

void FirstFightHints::Done(Hint hint) {
  if (done_[hint]) return;
  done_[hint] = true;
  if (hints[hint]) hints[hint]->SetActive(false);
  if (done_[Move] && done_[Attack] && done_[Shield]) gameObject().SetActive(false);
}

void FirstFightHints::Update() {
  // Polling ends once the move hint is gone, whether a key here or an outside Done call retired
  // it.
  if (done_[Move]) return;
  const Input* input = engine().Find<Input>();
  if (!input) return;
  for (const char* key : {"Left", "Right", "Up", "Down", "A", "D", "W", "S"})
    if (input->GetKey(key)) {
      Done(Move);
      return;
    }
}

}  // namespace vorlix
