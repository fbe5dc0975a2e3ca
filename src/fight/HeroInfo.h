#pragma once
// One fighter's hit-point and energy bars: each drawn twice, at the target value and trailing.
#include "platform/core/Component.h"

namespace vorlix {

class UIImage;

class HeroInfo : public Component {
 public:
  UIImage* processSP = nullptr;   ///< energy at the target value
  UIImage* processSP1 = nullptr;  ///< energy trailing behind
  UIImage* processHP = nullptr;
  UIImage* processHP1 = nullptr;
  UIImage* avatar = nullptr;
  float rateSp = 1, rateHP = 1;      ///< trailing values
  float targetSp = 1, targetHP = 1;  ///< current fractions, written by the fighter

  void Update() override;
};

}  // namespace vorlix
