#pragma once
// The menu's slot machine popup: three reels, the coin and advert spin buttons, the free spin's
// badge and countdown, the thirty-spin prize button, and the result and prize popups.

namespace vorlix {

class GameObject;
class MenuController;
class Scene;
class SlotMachine;

/// Builds the machine (its logic on an object "SlotMachine" of `s`) and its popups under `canvas`,
/// all hidden; its back button calls `hub`'s OnSlotMachineClose.
SlotMachine& BuildSlotMachinePanel(Scene& s, GameObject& canvas, MenuController& hub);

}  // namespace vorlix
