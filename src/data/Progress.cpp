/*
 * Reads and writes the player's progress as single values in the settings store. Nothing is
 * cached, so a read sees the latest stored value. Setters that announce a change store it first
 * and raise their event afterwards, so a listener reading back gets the new value. Spending coins,
 * unlocking a character and winning a story level also feed the quest counters, which all go
 * through SetCounter. The hooks are optional, and progress is stored the same without them.
 */
#include "data/Progress.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "data/GameParameter.h"
#include "data/ProgressHooks.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

// Stored numbers can be anything a player or a tool wrote: a sum stops at the ends of the int range
// instead of overflowing.
int ClampedSum(int a, long long b) {
  // Widening first keeps the addition itself from overflowing; the clamp then brings it back into
  // int range.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// These strings name data already saved on players' devices. Changing one makes the old value
// unreachable, and reads fall back to the default.
constexpr std::string_view kCurrentCoin = "CurrentVang";
constexpr std::string_view kCurrentHero = "CurrentHero";
constexpr std::string_view kCurrentPet = "CurrentPet";
constexpr std::string_view kCurrentLevel = "currentLevel";
constexpr std::string_view kUnlockHero = "UnlockHero_";
constexpr std::string_view kAdsCount = "AdsCount_";
constexpr std::string_view kUnlockPet = "UnlockPet_";
constexpr std::string_view kAdsCountPet = "AdsCountPet_";
constexpr std::string_view kRank = "rank_";
constexpr std::string_view kMenuScene = "Menu";

// Indices into the quest counter tables.
constexpr int kAchievementUnlockCharacter = 2;
constexpr int kAchievementUnlockRare = 4;
constexpr int kAchievementWinStory = 8;
constexpr int kDailyUseCoin = 9;

// Builds the per-character and per-pet keys, such as "rank_" plus the character's name, so
// renaming a member also loses its stored values.
std::string Key(std::string_view prefix, std::string_view name) {
  std::string key;
  key.reserve(prefix.size() + name.size());
  key.append(prefix).append(name);
  return key;
}

}  // namespace

// Creates the object on first use and registers it with the engine, so later callers share one
// instance and its events.
Progress& Progress::Of(Engine& engine) {
  if (Progress* p = engine.Find<Progress>()) return *p;
  auto made = std::make_shared<Progress>(engine);
  engine.Provide<Progress>(made);
  return *made;
}

SettingsStore& Progress::Store() const {
  return engine_.Get<SettingsStore>();
}

// ---- coins ----

int Progress::Coins() const {
  return Store().GetInt(kCurrentCoin, 0);
}

// Stores any value as given and raises the event even when the balance is unchanged. Coins lowered
// through here do not count towards the spending quest; AddCoins does that.
void Progress::SetCoins(int value) {
  const int old = Coins();
  Store().SetInt(kCurrentCoin, value);
  if (auto* hooks = engine_.Find<ProgressHooks>())
    hooks->SetUserProperty("current_coin", std::to_string(value));
  coinsChanged.Invoke(old, value);
}

void Progress::AddCoins(int amount) {
  SetCoins(ClampedSum(Coins(), amount));
  // Spending counts as a positive amount: -100 on a balance of 250 leaves 150 and adds 100 to the
  // quest. The negation is done in long long because the smallest int has no positive counterpart;
  // the sum then stops at the largest int.
  if (amount < 0)
    AddToCounter(GameParameter::DAILYQUEST[kDailyUseCoin], ClampedSum(0, -static_cast<long long>(amount)));
}

// ---- characters ----

CHARACTER_TYPE Progress::CurrentHero() const {
  const auto* hooks = engine_.Find<ProgressHooks>();
  // Without hooks the platform counts as unrestricted and the default is GOKU0.
  const CHARACTER_TYPE def = hooks && hooks->IsRestrictedIos() ? Dodoria : GOKU0;
  const int stored = Store().GetInt(kCurrentHero, def);
  if (stored < GOKU0 || stored >= MAX) {
    // Not a character: keep the stored value untouched but play with the default.
    engine_.log().Warn("stored \"{}\" = {} is not a character; using {}", kCurrentHero, stored,
                       CharacterName(def));
    return def;
  }
  return static_cast<CHARACTER_TYPE>(stored);
}

void Progress::SelectHero(CHARACTER_TYPE type) {
  Store().SetInt(kCurrentHero, type);
}

bool Progress::IsHeroUnlocked(CHARACTER_TYPE type) const {
  // These two need no stored flag. For the others only a stored 1 counts as unlocked.
  if (type == GOKU0 || type == MAX) return true;
  return Store().GetInt(Key(kUnlockHero, CharacterName(type)), 0) == 1;
}

// Every call counts towards the achievements, even for a character already unlocked, so call it
// once per character. Use GiveHero to unlock without counting.
void Progress::UnlockHero(CHARACTER_TYPE type) {
  Store().SetInt(Key(kUnlockHero, CharacterName(type)), 1);
  AddToCounter(GameParameter::ACHIEVEMENT[kAchievementUnlockCharacter]);
  // These three raise both counters, the general one above and this one.
  if (type == Beezus || type == Whis || type == Goku_Blue)
    AddToCounter(GameParameter::ACHIEVEMENT[kAchievementUnlockRare]);
  // Runs after the counters are stored, so the recheck sees this unlock; in other scenes it is
  // skipped.
  const Scene* scene = engine_.activeScene();
  if (scene && scene->name() == kMenuScene)
    if (auto* hooks = engine_.Find<ProgressHooks>()) hooks->RecheckAchievements();
  heroUnlocked.Invoke(type);
}

void Progress::GiveHero(CHARACTER_TYPE type) {
  Store().SetInt(Key(kUnlockHero, CharacterName(type)), 1);
  heroUnlocked.Invoke(type);
}

int Progress::HeroAdverts(CHARACTER_TYPE type) const {
  return Store().GetInt(Key(kAdsCount, CharacterName(type)), 0);
}

void Progress::SetHeroAdverts(CHARACTER_TYPE type, int count) {
  Store().SetInt(Key(kAdsCount, CharacterName(type)), count);
}

int Progress::Rank(CHARACTER_TYPE type) const {
  return Store().GetInt(Key(kRank, CharacterName(type)), 0);
}

void Progress::SetRank(CHARACTER_TYPE type, int rank) {
  Store().SetInt(Key(kRank, CharacterName(type)), rank);
  rankChanged.Invoke(type, rank);
}

// ---- story ----

int Progress::StoryLevel() const {
  return Store().GetInt(kCurrentLevel, 0);
}

void Progress::WinStoryLevel(int level) {
  // Replaying an earlier level changes nothing: with 7 stored, winning 5 or 7 returns here, while
  // 8 is recorded.
  if (level <= StoryLevel()) return;
  Store().SetInt(kCurrentLevel, level);
  if (auto* hooks = engine_.Find<ProgressHooks>()) hooks->SetUserProperty("level", std::to_string(level));
  // The story achievement holds the level reached, not a count.
  SetCounter(GameParameter::ACHIEVEMENT[kAchievementWinStory], level);
}

// ---- pets ----

PET_TYPE Progress::CurrentPet() const {
  const int stored = Store().GetInt(kCurrentPet, NoPet);
  // `Max` itself is refused too. The stored value is left as it is, so the warning repeats on each
  // read until a pet is selected.
  if (stored < NoPet || stored >= Max) {
    engine_.log().Warn("stored \"{}\" = {} is not a pet; using {}", kCurrentPet, stored, PetName(NoPet));
    return NoPet;
  }
  return static_cast<PET_TYPE>(stored);
}

void Progress::SelectPet(PET_TYPE type) {
  Store().SetInt(kCurrentPet, type);
}

bool Progress::IsPetUnlocked(PET_TYPE type) const {
  if (type == Max) return true;
  return Store().GetInt(Key(kUnlockPet, PetName(type)), 0) == 1;
}

// Unlike UnlockHero, this touches no quest counter.
void Progress::UnlockPet(PET_TYPE type) {
  Store().SetInt(Key(kUnlockPet, PetName(type)), 1);
  petUnlocked.Invoke(type);
}

int Progress::PetAdverts(PET_TYPE type) const {
  return Store().GetInt(Key(kAdsCountPet, PetName(type)), 0);
}

void Progress::SetPetAdverts(PET_TYPE type, int count) {
  Store().SetInt(Key(kAdsCountPet, PetName(type)), count);
}

// ---- counters and claims ----

int Progress::Counter(std::string_view key) const {
  return Store().GetInt(key, 0);
}

// A negative `amount` lowers the counter, which has no floor at zero.
void Progress::AddToCounter(std::string_view key, int amount) {
  SetCounter(key, ClampedSum(Counter(key), amount));
}

// Every counter change in this class ends here, so one `counterChanged` listener sees them all.
void Progress::SetCounter(std::string_view key, int value) {
  Store().SetInt(key, value);
  counterChanged.Invoke(key, value);
}

bool Progress::IsClaimed(std::string_view key) const {
  // Any nonzero value counts as claimed, unlike the unlock flags, which must be exactly 1.
  return Store().GetInt(key, 0) != 0;
}

void Progress::SetClaimed(std::string_view key, bool claimed) {
  Store().SetInt(key, claimed ? 1 : 0);
  claimChanged.Invoke(key, claimed);
}

}  // namespace vorlix
