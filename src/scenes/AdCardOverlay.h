#pragma once
// The overlay that draws the desktop advert network's cards above every scene: a canvas of its
// own in the engine's persistent scene, so it lives through every scene load, holding the rewarded
// promo (the game's own "Vorlix" duel), the interstitial card of a promoted title, and the AdCard
// that drives them from the network.

namespace vorlix {

class AdCard;
class Engine;
class HouseAdNetwork;
class Scene;

/// Canvas order of the advert overlay: above the interface of every scene.
inline constexpr int kAdCardSortingOrder = 1000;

/// Builds the advert overlay into `engine`'s persistent scene, drawing `network`'s card (which must
/// outlive the overlay). Call once the services are provided; a second call only points the
/// existing overlay at `network`.
void InstallAdCardOverlay(Engine& engine, HouseAdNetwork& network);

/// Builds the overlay as a root canvas "AdCardOverlay" in `scene` and returns its card. The
/// interstitial shows the first promoted game of the configuration found in the promo catalog.
AdCard& BuildAdCardOverlay(Scene& scene, HouseAdNetwork& network);

}  // namespace vorlix
