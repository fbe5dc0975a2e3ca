#pragma once
// The player's progress in one game context: coins, the selected character and pet, character and
// pet unlocks with their advert counts, upgrade ranks, the story level reached, the quest counters
// and the one-time claims. It alone reads and writes them through the settings store, under the
// keys the game has always used, and raises an event after each change so that screens follow it
// instead of being refreshed by hand. Nothing is cached: every read goes to the store.
#include <string_view>

#include "data/CharacterType.h"
#include "platform/core/Event.h"

namespace vorlix {

class Engine;
class SettingsStore;

class Progress {
 public:
  explicit Progress(Engine& engine) : engine_(engine) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  /// The progress of `engine`'s game context, made on first use.
  static Progress& Of(Engine& engine);

  // ---- coins ----
  /// The coin ("orbs") balance.
  int Coins() const;
  /// Stores the balance, reports it as the user property "current_coin" and raises coinsChanged
  /// (also when it did not change, as the property is sent again).
  void SetCoins(int value);
  /// Adds `amount` coins (negative to spend; spending counts toward "CountUseCoin"). No lower
  /// bound: callers check the balance first.
  void AddCoins(int amount);

  // ---- characters ----
  /// The selected character; `GOKU0` on a fresh install (`Dodoria` in the restricted iOS mode).
  CHARACTER_TYPE CurrentHero() const;
  void SelectHero(CHARACTER_TYPE type);
  /// Whether `type` is unlocked; `GOKU0` and `MAX` always are.
  bool IsHeroUnlocked(CHARACTER_TYPE type) const;
  /// Unlocks `type` and counts it for the achievements (every call counts, even a repeated one).
  void UnlockHero(CHARACTER_TYPE type);
  /// Unlocks `type` as a prize that does not count for the achievements.
  void GiveHero(CHARACTER_TYPE type);
  /// Rewarded adverts watched toward unlocking `type`.
  int HeroAdverts(CHARACTER_TYPE type) const;
  void SetHeroAdverts(CHARACTER_TYPE type, int count);
  /// The upgrade rank bought for `type` (0 before the first).
  int Rank(CHARACTER_TYPE type) const;
  void SetRank(CHARACTER_TYPE type, int rank);

  // ---- story ----
  /// The highest story level won (0 before the first).
  int StoryLevel() const;
  /// Records `level` as won when it is above the stored one; otherwise does nothing.
  void WinStoryLevel(int level);

  // ---- pets ----
  /// The selected pet; `NoPet` on a fresh install.
  PET_TYPE CurrentPet() const;
  void SelectPet(PET_TYPE type);
  /// Whether `type` is unlocked; `Max` always is, `NoPet` only once its key is set.
  bool IsPetUnlocked(PET_TYPE type) const;
  void UnlockPet(PET_TYPE type);
  /// Rewarded adverts watched toward unlocking the pet `type`.
  int PetAdverts(PET_TYPE type) const;
  void SetPetAdverts(PET_TYPE type, int count);

  // ---- counters and claims ----
  /// The integer counter under `key` (0 when missing).
  int Counter(std::string_view key) const;
  /// Adds `amount` to the counter under `key`.
  void AddToCounter(std::string_view key, int amount = 1);
  void SetCounter(std::string_view key, int value);
  /// Whether the one-time reward under `key` was taken.
  bool IsClaimed(std::string_view key) const;
  void SetClaimed(std::string_view key, bool claimed);

  // ---- change events, raised after the store holds the new value ----
  Event<int, int> coinsChanged;        ///< old balance, new balance
  Event<CHARACTER_TYPE> heroUnlocked;  ///< on every unlock call, repeated ones too
  Event<PET_TYPE> petUnlocked;
  Event<CHARACTER_TYPE, int> rankChanged;       ///< character, new rank
  Event<std::string_view, int> counterChanged;  ///< key (valid during the call), new value
  Event<std::string_view, bool> claimChanged;   ///< key (valid during the call), claimed

 private:
  SettingsStore& Store() const;
  Engine& engine_;
};

}  // namespace vorlix
