#pragma once
// Hides the listed objects in the restricted iOS mode, once, when its object is created.
#include <vector>

#include "platform/core/Component.h"

namespace vorlix {

class GameObject;

class IOSDisable : public Component {
 public:
  std::vector<GameObject*> listObjDisable;  ///< the objects to hide (set by the scene builder)
  bool isIos = false;                       ///< the global manager's build flag (set by the scene builder)

  /// Hides every listed object when the mode is restricted.
  void Awake() override;
};

}  // namespace vorlix
