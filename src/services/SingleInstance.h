#pragma once
// The single instance of a game component within one engine context. The context holds the slot,
// so two engines (two tests) never see each other's instance, and nothing outlives its engine.
#include <memory>

#include "platform/core/Engine.h"

namespace vorlix {

template <typename T>
struct InstanceSlot {
  T* instance = nullptr;
};

/// The claimed instance of T in `engine`, or nullptr.
template <typename T>
T* CurrentInstance(const Engine& engine) {
  auto* slot = engine.Find<InstanceSlot<T>>();
  return slot ? slot->instance : nullptr;
}

/// Makes `self` the instance of T unless another one holds the slot; returns whether `self` is it.
template <typename T>
bool ClaimInstance(Engine& engine, T* self) {
  auto* slot = engine.Find<InstanceSlot<T>>();
  if (!slot) {
    auto made = std::make_shared<InstanceSlot<T>>();
    slot = made.get();
    engine.Provide(std::move(made));
  }
  if (slot->instance && slot->instance != self) return false;
  slot->instance = self;
  return true;
}

/// Empties the slot when `self` holds it (its object is going away).
template <typename T>
void ReleaseInstance(const Engine& engine, const T* self) {
  if (auto* slot = engine.Find<InstanceSlot<T>>(); slot && slot->instance == self) slot->instance = nullptr;
}

}  // namespace vorlix
