#pragma once
// The look the shell's screens share: their camera, their backdrop and the coin counter at the top
// right.
#include "platform/core/Math.h"

namespace vorlix {

class GameObject;
class Scene;
class UIText;

/// The screen's camera "Main Camera", which clears to `background` and never shakes.
void MakeCamera(Scene& s, Color background);

/// A full-screen backdrop under `canvas`: a dark base with a lighter band across the middle.
void Backdrop(Scene& s, GameObject& canvas, Color base, Color band);

/// The coin counter "coins" at the top right of `root`: a capsule with the coin icon "iconCoin" and
/// the total "coinText" (which shows "0" until the screen sets it).
struct CoinCounterParts {
  GameObject* icon = nullptr;
  UIText* text = nullptr;
};
CoinCounterParts BuildCoinCounter(Scene& s, GameObject& root);

}  // namespace vorlix
