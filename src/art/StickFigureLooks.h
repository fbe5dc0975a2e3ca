#pragma once
// The looks of a stick figure shared by the fight and the portraits: the tinted colours of a skin,
// the frame of a head (its centre, radius and the directions it faces and points up), and the
// routines that draw a head with its hair, face and head-worn accessories, and the body-worn
// accessories around the bones.
#include <array>
#include <string_view>

#include "art/Skin.h"
#include "platform/anim/StickBones.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class ShapeBatch;

/// A skin's colours with the figure's tint applied (a default look when there is no skin).
struct FigurePalette {
  Color skin, body, legs, belt, boots, gloves, hair, outline, aura;
  /// The palette of `skin` (may be null) multiplied by `tint`.
  static FigurePalette Of(const Skin* skin, Color tint);
};

/// A head seen from the side: grid point (u, v) is u radii toward the face and v radii up.
struct HeadFrame {
  Vector2 center;
  Vector2 forward;  ///< unit, toward the face
  Vector2 up;       ///< unit, toward the crown
  float r = 0.15f;
  float pixelsPerUnit = 0;  ///< how large the head is on screen (0: unknown, drawn in full detail)
  Vector2 P(float u, float v) const { return center + forward * (u * r) + up * (v * r); }
  /// The direction `deg` degrees from the face toward the crown (0 face, 90 crown, 180 back).
  Vector2 Dir(float deg) const;
};

/// Where each bone of a posed figure starts and ends, and how thick its parts are drawn.
struct FigurePose {
  const std::array<Vector2, kBoneCount>* start;
  const std::array<Vector2, kBoneCount>* end;
  float limb = 0.06f;   ///< limb radius
  float torso = 0.12f;  ///< torso radius
  float line = 0.02f;   ///< outline width
  Vector2 forward{1, 0};
  Vector2 S(BoneId b) const { return (*start)[static_cast<std::size_t>(b)]; }
  Vector2 E(BoneId b) const { return (*end)[static_cast<std::size_t>(b)]; }
  Vector2 At(BoneId b, float t) const { return Vector2::Lerp(S(b), E(b), t); }
};

/// What a head is drawn with.
struct HeadLook {
  const Skin* skin = nullptr;
  FigurePalette palette;
  float line = 0.02f;  ///< outline width
  bool face = true;    ///< draw the eye and mouth
};

/// The hair and head-wear behind the head (manes, long hair, capes' hoods).
void DrawHeadBack(ShapeBatch& b, const HeadFrame& h, const HeadLook& look);
/// The head itself, its face, its hair and what is worn on it.
void DrawHeadFront(ShapeBatch& b, const HeadFrame& h, const HeadLook& look);
/// Body-worn accessories drawn behind the figure (cape, tail, wings, shell, sword, long coat).
void DrawGearBehind(ShapeBatch& b, const FigurePose& p, const Skin& skin, const FigurePalette& pal);
/// Body-worn accessories over the torso (armour, vest, sash, collar, scarf, emblem, spots, fur).
void DrawGearOnTorso(ShapeBatch& b, const FigurePose& p, const Skin& skin, const FigurePalette& pal);
/// Accessories on the near arm (wristbands, a staff in the hand).
void DrawGearOnArms(ShapeBatch& b, const FigurePose& p, const Skin& skin, const FigurePalette& pal,
                    bool nearSide);

/// A round head-and-shoulders portrait of `skin` filling `r` (batch coordinates, y up), facing right.
void DrawPortrait(ShapeBatch& b, const Skin* skin, const Rect& r, Color tint);
/// The pet named `creature` ("OoLong", "Puar", "Chaozu", "Kolin") filling `r` (y up), for icons.
void DrawCreatureIcon(ShapeBatch& b, std::string_view creature, const Rect& r);

}  // namespace vorlix
