/*
 * Reads and writes the player's saved progress straight in the engine's settings store: coins, the
 * selected hero and pet, unlocks, advert counts and the story level. Values kept per character or
 * pet live under a prefix joined with the member name. Setters store what they are given, so the
 * getters of the selected hero and pet check the range on the way out. Spending coins and
 * unlocking heroes also raise quest counters, whose keys come from the GameParameter tables.
 * ProgressHooks is optional: wherever it is used, a missing one just skips the report or the
 * special default.
 */
#include "data/Constant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/GameParameter.h"
#include "data/ProgressHooks.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace vorlix {
namespace {

// These strings are the keys of existing saves. Changing one makes its getter miss the stored
// value and return the default, as on a fresh install.
constexpr std::string_view kCurrentCoin = "CurrentVang";
constexpr std::string_view kCurrentHero = "CurrentHero";
constexpr std::string_view kCurrentPet = "CurrentPet";
constexpr std::string_view kCurrentLevel = "currentLevel";
// Completed by a member name, as in "UnlockHero_Vegeta", so renaming an enumerator loses its saved
// state just as changing the prefix would.
constexpr std::string_view kUnlockHero = "UnlockHero_";
constexpr std::string_view kAdsCount = "AdsCount_";
constexpr std::string_view kUnlockPet = "UnlockPet_";
constexpr std::string_view kAdsCountPet = "AdsCountPet_";
constexpr std::string_view kMenuScene = "Menu";

// Indices into the quest counter tables.
constexpr int kAchievementUnlockCharacter = 2;
// Entries 4 and 5 of the table hold the same key, so one increment through index 4 moves both
// quests.
constexpr int kAchievementUnlockRare = 4;
constexpr int kAchievementWinStory = 8;
constexpr int kDailyUseCoin = 9;

SettingsStore& Store(Engine& engine) {
  return engine.Get<SettingsStore>();
}

// A type outside its enumeration has an empty name, which leaves the bare prefix as the key.
std::string Key(std::string_view prefix, std::string_view name) {
  std::string key;
  key.reserve(prefix.size() + name.size());
  key.append(prefix).append(name);
  return key;
}

}  // namespace

namespace {
// Stored numbers can be anything a player or a tool wrote: a sum stops at the ends of the int range
// instead of overflowing.
int ClampedSum(int a, long long b) {
  // Widened before adding: 2147483647 + 1 is held exactly here and then clamped back to
  // 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void Constant::AddToCounter(Engine& engine, std::string_view key, int amount) {
  SettingsStore& store = Store(engine);
  store.SetInt(key, ClampedSum(store.GetInt(key, 0), amount));
}

int Constant::GetCurrentCoin(Engine& engine) {
  return Store(engine).GetInt(kCurrentCoin, 0);
}

void Constant::SetCurrentCoin(Engine& engine, int value) {
  Store(engine).SetInt(kCurrentCoin, value);
  if (auto* hooks = engine.Find<ProgressHooks>())
    hooks->SetUserProperty("current_coin", std::to_string(value));
}

void Constant::AddCoin(Engine& engine, int value) {
  SetCurrentCoin(engine, ClampedSum(GetCurrentCoin(engine), value));
  // With -500 the balance drops by 500 and the use counter rises by 500. The negation is done in
  // long long because the lowest int has no positive int counterpart.
  if (value < 0)
    AddToCounter(engine, GameParameter::DAILYQUEST[kDailyUseCoin],
                 ClampedSum(0, -static_cast<long long>(value)));
}

CHARACTER_TYPE Constant::GetCurrentHero(Engine& engine) {
  const auto* hooks = engine.Find<ProgressHooks>();
  const CHARACTER_TYPE def = hooks && hooks->IsRestrictedIos() ? Dodoria : GOKU0;
  // The same default serves a missing key here and an out-of-range value below.
  const int stored = Store(engine).GetInt(kCurrentHero, def);
  if (stored < GOKU0 || stored >= MAX) {
    // Not a character: keep the stored value untouched but play with the default.
    engine.log().Warn("stored \"{}\" = {} is not a character; using {}", kCurrentHero, stored,
                      CharacterName(def));
    return def;
  }
  return static_cast<CHARACTER_TYPE>(stored);
}

void Constant::SetCurrentHero(Engine& engine, CHARACTER_TYPE type) {
  Store(engine).SetInt(kCurrentHero, type);
}

bool Constant::IsUnlockHero(Engine& engine, CHARACTER_TYPE type) {
  if (type == GOKU0 || type == MAX) return true;
  return Store(engine).GetInt(Key(kUnlockHero, CharacterName(type)), 0) == 1;
}

void Constant::UnlockHero(Engine& engine, CHARACTER_TYPE type) {
  Store(engine).SetInt(Key(kUnlockHero, CharacterName(type)), 1);
  // Both counters are raised before the recheck below, so the achievements are judged with this
  // unlock included.
  AddToCounter(engine, GameParameter::ACHIEVEMENT[kAchievementUnlockCharacter]);
  if (type == Beezus || type == Whis || type == Goku_Blue)
    AddToCounter(engine, GameParameter::ACHIEVEMENT[kAchievementUnlockRare]);
  const Scene* scene = engine.activeScene();
  if (scene && scene->name() == kMenuScene)
    if (auto* hooks = engine.Find<ProgressHooks>()) hooks->RecheckAchievements();
}

int Constant::GetUnlockPrice(CHARACTER_TYPE /*type*/) {
  return 5000;
}

int Constant::GetUnlockAds(CHARACTER_TYPE /*type*/) {
  return 2;
}

int Constant::GetAdsCount(Engine& engine, CHARACTER_TYPE type) {
  return Store(engine).GetInt(Key(kAdsCount, CharacterName(type)), 0);
}

void Constant::SetAdsCount(Engine& engine, CHARACTER_TYPE type, int count) {
  Store(engine).SetInt(Key(kAdsCount, CharacterName(type)), count);
}

int Constant::GetCurrentLevel(Engine& engine) {
  return Store(engine).GetInt(kCurrentLevel, 0);
}

void Constant::UnlockLevel(Engine& engine, int level) {
  // The stored level only rises: with 7 stored, a replayed level 5 returns here and leaves the
  // user property and the achievement alone as well.
  if (level <= GetCurrentLevel(engine)) return;
  Store(engine).SetInt(kCurrentLevel, level);
  if (auto* hooks = engine.Find<ProgressHooks>()) hooks->SetUserProperty("level", std::to_string(level));
  // The story achievement holds the level reached, not a count.
  Store(engine).SetInt(GameParameter::ACHIEVEMENT[kAchievementWinStory], level);
}

PET_TYPE Constant::GetCurrentPet(Engine& engine) {
  const int stored = Store(engine).GetInt(kCurrentPet, NoPet);
  if (stored < NoPet || stored >= Max) {
    engine.log().Warn("stored \"{}\" = {} is not a pet; using {}", kCurrentPet, stored, PetName(NoPet));
    return NoPet;
  }
  return static_cast<PET_TYPE>(stored);
}

void Constant::SetCurrentPet(Engine& engine, PET_TYPE type) {
  Store(engine).SetInt(kCurrentPet, type);
}

bool Constant::IsUnlockPet(Engine& engine, PET_TYPE type) {
  if (type == Max) return true;
  return Store(engine).GetInt(Key(kUnlockPet, PetName(type)), 0) == 1;
}

// Unlike UnlockHero, this raises no quest counter and triggers no recheck.
void Constant::UnlockPet(Engine& engine, PET_TYPE type) {
  Store(engine).SetInt(Key(kUnlockPet, PetName(type)), 1);
}

int Constant::GetAdsCountPet(Engine& engine, PET_TYPE type) {
  return Store(engine).GetInt(Key(kAdsCountPet, PetName(type)), 0);
}

void Constant::SetAdsCountPet(Engine& engine, PET_TYPE type, int count) {
  Store(engine).SetInt(Key(kAdsCountPet, PetName(type)), count);
}

Vector2 Constant::Rotate(Vector2 v, float delta) {
  // The factor is pi / 180, degrees to radians. Turning (1, 0) by 90 gives (0, 1), up to float
  // rounding.
  const float r = delta * 0.017453292f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace vorlix
