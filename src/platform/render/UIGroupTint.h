#pragma once
// A colour that multiplies everything drawn by an interface object and its children (fading a
// group of controls, dimming them with the world).
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class UIGroupTint : public Component {
 public:
  Color tint{1, 1, 1, 1};
};

}  // namespace vorlix
