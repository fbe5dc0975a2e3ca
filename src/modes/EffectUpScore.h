#pragma once
// The pulsing count-up of a number label: over `timeEffect` physics steps the number runs to its
// target while the label swells toward `colorEffect` and `addSizeFont` more points and back; one
// last step shows the exact target and the label's own look again. Twelve steps with the defaults:
// five rising, one turn, five falling, one to settle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class UIText;

class EffectUpScore : public Component {
 public:
  /// The engine's yellow, the colour at the peak of the pulse by default.
  static constexpr Color kYellow{1, 0.92f, 0.016f, 1};

  int timeEffect = 10;     ///< physics steps over which the number moves
  int runTime = 0;         ///< steps done in the current half of the pulse
  int timeHalfEffect = 5;  ///< steps of each half; timeEffect / 2 once the label is first active
  Color colorEffect = kYellow;
  int addSizeFont = 5;       ///< font size added at the peak
  UIText* myText = nullptr;  ///< the label (found on this object when first active)
  bool mesEffect = false;    ///< an effect is running
  Color oldColor{1, 1, 1, 1};
  float oldSize = 20;
  float stepScore = 0;
  Color stepColor{0, 0, 0, 0};
  float stepSize = 0;
  bool runUp = true;
  float scoreNew = 0;
  float scoreRun = 0;

  /// Counts from 0 up to `score`.
  void StartEffect(float score) { StartEffect(score, 0); }
  /// Counts from `currentScore` to `score`; a running effect starts over from these values.
  void StartEffect(float score, float currentScore);

  /// Finds the label and reads its own colour and size.
  void Awake() override;
  /// One step of the effect while it runs.
  void FixedUpdate() override;

 private:
  void Show(float value);
};

}  // namespace vorlix
