#pragma once
// Small doors from fight code to the engine's services, each harmless when the service is absent
// (a bare test fixture has no sound and no camera).
#include <string_view>

namespace vorlix {

class Engine;

/// Plays a sound effect by name when the game has sound.
void PlaySound(Engine& engine, std::string_view name);
void StopSound(Engine& engine, std::string_view name);
void PlayMusic(Engine& engine, std::string_view name);

/// Writes the global time scale. Every slow motion and pause of the game goes through here, so a
/// hit-stop can tell whether somebody else took control of time while it ran.
void SetTimeScale(Engine& engine, float scale);
/// How many times SetTimeScale has been called in `engine`.
unsigned TimeScaleEpoch(Engine& engine);
/// The scale the game runs at, a hit-stop's blink aside: what a pause should save and give back.
float BaseTimeScale(Engine& engine);
/// A hit-stop's blink: stops time without taking control of it (BaseTimeScale is unchanged).
void HoldTime(Engine& engine);
/// Ends a blink begun at `epoch`: back to BaseTimeScale, unless somebody set a scale since.
void ReleaseTime(Engine& engine, unsigned epoch);

}  // namespace vorlix
