#pragma once
// The menu's hero shop panel: a back button, every character's button, and the card of the
// selected one with its stats and the ways to get or upgrade it. Prices and routes are authored here.

namespace vorlix {

class GameObject;
class MenuHub;
class Scene;
struct HeroDataStore;

/// Builds the panel "shopView" (with its ShopHero) under `canvas`, hidden; its back button calls
/// `hub`'s OnHeroShopClose. `roster` must outlive the panel.
GameObject& BuildHeroShopPanel(Scene& s, GameObject& canvas, MenuHub& hub, const HeroDataStore& roster);

}  // namespace vorlix
