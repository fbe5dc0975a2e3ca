#pragma once
// Clips the drawing of an interface object's children to its box (a window onto a larger picture,
// like a slot machine's reel).
#include "platform/core/Component.h"

namespace vorlix {

class UIMask : public Component {};

}  // namespace vorlix
