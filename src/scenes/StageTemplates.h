#pragma once
// The four stages "MapImg1" to "MapImg4": floor tagged "ground", walls that keep the fight in
// view, the camera's markers, drifting clouds, the painted backdrop and, on some, obstacles on
// physics layer 11 that stop a teleport.
namespace vorlix {

class Engine;

/// The height of every stage's floor top.
constexpr float kFloorY = -3.f;

void RegisterStageTemplates(Engine& engine);

}  // namespace vorlix
