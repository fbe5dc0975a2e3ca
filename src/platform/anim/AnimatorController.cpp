/*
 * Finds parameters and states by linear scans over the controller's own tables, by name or by
 * hash, and computes those hashes. Nothing here changes the controller, and the first match wins
 * when entries share a name or a hash.
 */
#include "platform/anim/AnimatorController.h"

#include <cstdint>

namespace vorlix {

int StateNameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char ch : name) {
    // Going through unsigned char keeps bytes above 127 from sign-extending into the upper bits,
    // so the hash doesn't depend on whether char is signed.
    h ^= static_cast<unsigned char>(ch);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

int AnimatorController::ParamIndex(std::string_view paramName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == paramName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::StateIndex(int layer, std::string_view stateName) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::StateIndexByHash(int layer, int hash) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

}  // namespace vorlix
