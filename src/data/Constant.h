#pragma once
// The progress operations by their long-standing names: each forwards to the game context's
// `Progress` (data/Progress.h), which owns the store keys and raises the change events.
#include <string_view>

#include "data/CharacterType.h"
#include "platform/core/Math.h"

namespace vorlix {

class Engine;

class Constant {
 public:
  Constant() = delete;

  /// The coin ("orbs") balance.
  static int GetCurrentCoin(Engine& engine);
  /// Stores the balance and reports it as the user property "current_coin".
  static void SetCurrentCoin(Engine& engine, int value);
  /// Adds `value` coins (negative to spend; spending counts toward "CountUseCoin"). No lower bound:
  /// callers check the balance first.
  static void AddCoin(Engine& engine, int value);

  /// The selected character; `GOKU0` on a fresh install (`Dodoria` in the restricted iOS mode).
  static CHARACTER_TYPE GetCurrentHero(Engine& engine);
  /// Selects `type`.
  static void SetCurrentHero(Engine& engine, CHARACTER_TYPE type);

  /// Whether `type` is unlocked; `GOKU0` and `MAX` always are.
  static bool IsUnlockHero(Engine& engine, CHARACTER_TYPE type);
  /// Unlocks `type` and counts it for the achievements (every call counts, even a repeated one).
  static void UnlockHero(Engine& engine, CHARACTER_TYPE type);
  /// Rewarded adverts watched toward unlocking `type`.
  static int GetAdsCount(Engine& engine, CHARACTER_TYPE type);
  static void SetAdsCount(Engine& engine, CHARACTER_TYPE type, int count);

  /// The highest story level won (0 before the first).
  static int GetCurrentLevel(Engine& engine);
  /// Records `level` as won when it is above the stored one; otherwise does nothing.
  static void UnlockLevel(Engine& engine, int level);

  /// The selected pet; `NoPet` on a fresh install.
  static PET_TYPE GetCurrentPet(Engine& engine);
  static void SetCurrentPet(Engine& engine, PET_TYPE type);
  /// Whether `type` is unlocked; `Max` always is, `NoPet` only once its key is set.
  static bool IsUnlockPet(Engine& engine, PET_TYPE type);
  static void UnlockPet(Engine& engine, PET_TYPE type);
  /// Rewarded adverts watched toward unlocking the pet `type`.
  static int GetAdsCountPet(Engine& engine, PET_TYPE type);
  static void SetAdsCountPet(Engine& engine, PET_TYPE type, int count);

  /// `v` turned counter-clockwise by `delta` degrees.
  static Vector2 Rotate(Vector2 v, float delta);

  /// Adds `amount` to the integer under `key` (missing counts as 0); the quest counters use it.
  static void AddToCounter(Engine& engine, std::string_view key, int amount = 1);
};

}  // namespace vorlix
