#pragma once
// Pieces shared by the scenes around the fight: the camera, the full-screen backdrop, the logo, the
// coin counter and the stand that shows a fighter model on a glowing disc.
#include "platform/core/Math.h"

namespace vorlix {

class Animator;
class GameObject;
class Scene;
class StickSkeleton;
class UIText;
struct GameContent;

/// The scene's camera: ten world units high, centred one unit up, never shaken.
void MakeCamera(Scene& s, Color background);
/// A full-screen backdrop under `canvas`: a dark base with a lighter band across the middle.
void Backdrop(Scene& s, GameObject& canvas, Color base, Color band);
/// The game's name in gold, `size` canvas units high, at `pos` from the canvas centre.
UIText& Logo(Scene& s, GameObject& canvas, Vector2 pos, float size);
/// The coin counter "coins" at the top right of `root`: a capsule with the coin icon "iconCoin" and
/// the total "coinText" (which shows "0" until the screen sets it).
struct CoinCounterParts {
  GameObject* icon = nullptr;
  UIText* text = nullptr;
};
CoinCounterParts BuildCoinCounter(Scene& s, GameObject& root);
/// An Animator on `o` playing the content's controller `controller`.
Animator& AnimatorWith(GameObject& o, const GameContent& content, const char* controller);
/// A stand at world `at`, hidden: a glowing disc, its change-in ring and beam ("Change" of the
/// returned animator), and a fighter model on top (`model`), facing left when `facesLeft`, drawn
/// `modelScale` times its fight size.
Animator& Stand(Scene& s, const GameContent& content, const char* name, Vector2 at, bool facesLeft,
                Color glow, StickSkeleton*& model, float modelScale = 1);

}  // namespace vorlix
