#pragma once
// Two scenes to look at the game's art without playing: "Gallery", the whole roster standing in
// rows with their names, and "GalleryFx", every kind of world shape and the four pets
// (`vorlix --scene Gallery`).

namespace vorlix {

class Engine;

/// Registers "Gallery" and "GalleryFx".
void RegisterGalleryScenes(Engine& engine);

}  // namespace vorlix
