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

/// Stops the game's time while `holder` (an advert card, a prompt, the help panel) covers it, and
/// lets it run again once no holder is left. While held, SetTimeScale only records the scale the
/// game gives itself (a fight that loads behind an advert), which is what time comes back to.
/// Holding twice or letting go of a hold never taken changes nothing.
void HoldTimeFor(Engine& engine, const void* holder, bool hold);
/// Whether anything holds the game's time now.
bool TimeHeld(Engine& engine);

}  // namespace vorlix
