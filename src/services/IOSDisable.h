#pragma once
// Hides the listed objects in the restricted iOS mode (the global manager's build flag isIos with the
// remote value ios at 0), once, when its object is created.
#include <vector>

#include "platform/core/Component.h"

namespace vorlix {

class GameObject;

class IOSDisable : public Component {
 public:
  std::vector<GameObject*> listObjDisable;  ///< the objects to hide (set by the scene builder)

  /// Hides every listed object when the mode is restricted.
  void Awake() override;
};

}  // namespace vorlix
