#include "data/Constant.h"

#include <cmath>

#include "data/Progress.h"

namespace vorlix {

void Constant::AddToCounter(Engine& engine, std::string_view key, int amount) {
  Progress::Of(engine).AddToCounter(key, amount);
}

int Constant::GetCurrentCoin(Engine& engine) {
  return Progress::Of(engine).Coins();
}

void Constant::SetCurrentCoin(Engine& engine, int value) {
  Progress::Of(engine).SetCoins(value);
}

void Constant::AddCoin(Engine& engine, int value) {
  Progress::Of(engine).AddCoins(value);
}

CHARACTER_TYPE Constant::GetCurrentHero(Engine& engine) {
  return Progress::Of(engine).CurrentHero();
}

void Constant::SetCurrentHero(Engine& engine, CHARACTER_TYPE type) {
  Progress::Of(engine).SelectHero(type);
}

bool Constant::IsUnlockHero(Engine& engine, CHARACTER_TYPE type) {
  return Progress::Of(engine).IsHeroUnlocked(type);
}

void Constant::UnlockHero(Engine& engine, CHARACTER_TYPE type) {
  Progress::Of(engine).UnlockHero(type);
}

int Constant::GetAdsCount(Engine& engine, CHARACTER_TYPE type) {
  return Progress::Of(engine).HeroAdverts(type);
}

void Constant::SetAdsCount(Engine& engine, CHARACTER_TYPE type, int count) {
  Progress::Of(engine).SetHeroAdverts(type, count);
}

int Constant::GetCurrentLevel(Engine& engine) {
  return Progress::Of(engine).StoryLevel();
}

void Constant::UnlockLevel(Engine& engine, int level) {
  Progress::Of(engine).WinStoryLevel(level);
}

PET_TYPE Constant::GetCurrentPet(Engine& engine) {
  return Progress::Of(engine).CurrentPet();
}

void Constant::SetCurrentPet(Engine& engine, PET_TYPE type) {
  Progress::Of(engine).SelectPet(type);
}

bool Constant::IsUnlockPet(Engine& engine, PET_TYPE type) {
  return Progress::Of(engine).IsPetUnlocked(type);
}

void Constant::UnlockPet(Engine& engine, PET_TYPE type) {
  Progress::Of(engine).UnlockPet(type);
}

int Constant::GetAdsCountPet(Engine& engine, PET_TYPE type) {
  return Progress::Of(engine).PetAdverts(type);
}

void Constant::SetAdsCountPet(Engine& engine, PET_TYPE type, int count) {
  Progress::Of(engine).SetPetAdverts(type, count);
}

Vector2 Constant::Rotate(Vector2 v, float delta) {
  const float r = delta * 0.017453292f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace vorlix
