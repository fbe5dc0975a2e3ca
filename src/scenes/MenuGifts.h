#pragma once
// The menu's gifts: the seven-day login calendar, the gift popup that presents a character won on
// the first launch or on a login day, and the achievement and daily quest lists with their rewards.

namespace vorlix {

class GameObject;
class MenuController;
class Scene;

/// Builds the calendar "uiLogin7Day" (with its UILogin7Day) under `canvas`, hidden.
void BuildLogin7DayPanel(Scene& s, GameObject& canvas, MenuController& hub);
/// Builds the gift popup "popupFirstGift" under `canvas`, hidden.
void BuildGiftPopup(Scene& s, GameObject& canvas, MenuController& hub);
/// Builds the offer of a hero for an advert: its button in the menu's `column` and its two popups
/// (the offer, the unlock) under `canvas`, hidden.
void BuildHeroOffer(Scene& s, GameObject& canvas, GameObject& column, MenuController& hub);
/// Builds the two quest lists (their logic on objects of `s`) and their popups, hidden.
void BuildQuestPopups(Scene& s, GameObject& canvas, MenuController& hub);

}  // namespace vorlix
