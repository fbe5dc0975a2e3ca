#pragma once
// Small pictures drawn from shapes for the interface: the icons of skills and ultimates, and
// flags made of stripes and one emblem. Each fills a rectangle in the batch's coordinates (y up).
#include <array>

#include "platform/render/RenderTypes.h"

namespace vorlix {

class ShapeBatch;

enum class IconArt {
  Beam,       ///< a wave of energy from cupped hands
  Whirlwind,  ///< a spiralling drill of energy
  Flash,      ///< a blinding burst
  Bomb,       ///< a huge ball held overhead
  Homing,     ///< bolts closing on a target ring
  Disc,       ///< a spinning cutting disc
  DarkBall,   ///< a ball of dark energy
  LightBall,  ///< a ball of bright energy
  Explosion,  ///< a blast ring
  KiBlast,    ///< a single bolt
  Barrage,    ///< a spread of bolts
  Special,    ///< a charged strike
  Fist,       ///< a punch
  Charge,     ///< rising energy
  Shield,     ///< a guarding bubble
  Padlock,    ///< a closed lock
  Crown,      ///< a three-pointed crown
  Tick        ///< a tick: done, claimed
};

/// Draws `art` over `r` on a round backdrop, in `main` with `accent` highlights.
void DrawIcon(ShapeBatch& b, IconArt art, const Rect& r, Color main, Color accent);

/// A flag: two or three stripes (horizontal or vertical) and an optional emblem.
struct FlagLook {
  enum class Emblem { None, Disc, Star, Cross, Canton, Triangle };
  bool vertical = false;
  int stripes = 3;
  std::array<Color, 3> colors{};
  Emblem emblem = Emblem::None;
  Color emblemColor{1, 1, 1, 1};
};

/// Draws `flag` over `r`, with a thin dark border.
void DrawFlag(ShapeBatch& b, const FlagLook& flag, const Rect& r);

}  // namespace vorlix
