#pragma once
// The moving pictures of the house advert cards, drawn from shapes in real time: the game's own
// promo (two stick fighters trading a punch and a kick in a neon arena, energy orbs bouncing behind
// them) and the card of another title (drifting orbs and rings in its two colours). Also the glyph
// of the cards' close button: a cross, or the ring of the wait before it may be pressed.
#include "platform/render/UIGraphic.h"

namespace vorlix {

/// Which picture an AdCardArt draws.
enum class AdCardLook { Duel, Orbs };

class AdCardArt : public UIGraphic {
 public:
  AdCardArt() { raycastTarget = false; }

  AdCardLook look = AdCardLook::Duel;
  Color skyTop = Rgb(14, 10, 40);
  Color skyBottom = Rgb(120, 34, 86);
  Color accent = Rgb(255, 170, 60);
  /// Real seconds since the card opened; the card advances it, so the picture moves at time scale 0.
  float clock = 0;
  /// Seconds of one exchange of blows (the Duel loops over it).
  static constexpr float kExchangeSeconds = 2.6f;

  void DrawUi(UiDrawContext& ctx) override;

 private:
  void DrawDuel(UiDrawContext& ctx, const Rect& r);
  void DrawOrbs(UiDrawContext& ctx, const Rect& r);
};

/// The close button's face: a ring that empties while the card may not be closed yet, then a cross.
class AdCardCloseGlyph : public UIGraphic {
 public:
  AdCardCloseGlyph() { raycastTarget = false; }

  bool cross = true;  ///< the cross (the card may be closed); false draws the waiting ring
  float wait = 0;     ///< part of the wait still left, 0..1 (the ring's length)

  void DrawUi(UiDrawContext& ctx) override;
};

}  // namespace vorlix
