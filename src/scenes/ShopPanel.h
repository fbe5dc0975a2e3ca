#pragma once
// The menu's hero shop panel: a back button, every character's button, and the card of the
// selected one with its stats and the ways to get or upgrade it; and the free-coin popup the shop
// offers when coins run short. Prices, routes and free-coin values are authored here.

namespace vorlix {

class GameObject;
class MenuController;
class Scene;
struct HeroDataStore;

/// Builds the panel "shopView" (with its ShopHero) under `canvas`, hidden; its back button calls
/// `hub`'s OnHeroShopClose. `roster` must outlive the panel.
GameObject& BuildHeroShopPanel(Scene& s, GameObject& canvas, MenuController& hub,
                               const HeroDataStore& roster);

/// Builds the pet shop "shopPet" under `canvas`, hidden: the pet on show with its advert button, and
/// one card a pet (with "no pet" first), handed to `hub`.
void BuildPetShopPanel(Scene& s, GameObject& canvas, MenuController& hub);

/// Builds the free-coin popup "popupFreeCoin" under `canvas`, hidden, with its buttons and their
/// values given to `hub`.
void BuildFreeCoinPopup(Scene& s, GameObject& canvas, MenuController& hub);

}  // namespace vorlix
