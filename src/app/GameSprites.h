#pragma once
// The game's named sprites, drawn from its data and baked into textures once: each character's
// avatar (named as its CHARACTER_TYPE member, "char_default" for none), country flags
// ("flag_us", and the bare code the global manager looks flags up by), the ultimate icons of the
// HUD ("ult1_KAME" ... "ult2_EXPLOSION") and the skill and control icons ("icon_skill1" ...).
namespace vorlix {

class Engine;

/// Bakes every game sprite into the engine's SpriteAtlas and lets the global manager look up
/// avatars and flags there. Needs a display (the atlas) and the skins; logs and skips what
/// cannot be drawn. Returns the number of sprites registered.
int RegisterGameSprites(Engine& engine);

}  // namespace vorlix
