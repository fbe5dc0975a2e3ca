#pragma once
// Scenes to look at the game's art without playing: "Gallery", the whole roster standing in rows
// with their names, "GalleryFx", every kind of world shape and the four pets, and "UiDemo", the
// interface kit at work (`vorlix --scene Gallery`).

namespace vorlix {

class Engine;

/// Registers "Gallery", "GalleryFx" and "UiDemo".
void RegisterGalleryScenes(Engine& engine);

}  // namespace vorlix
