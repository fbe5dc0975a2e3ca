#pragma once
// The four stages "MapImg1" to "MapImg4": floor tagged "ground", walls that keep the fight in
// view, the camera's markers, drifting clouds, the painted backdrop and, on some, obstacles on
// physics layer 11 that stop a teleport.
#include "platform/core/Math.h"

namespace vorlix {

class Engine;

/// A stage's main colours, top to bottom, for the small pictures on the stage buttons.
struct StageSwatch {
  Color skyTop, skyBottom, far, near, floor;
};

/// The height of every stage's floor top.
constexpr float kFloorY = -3.f;
/// How many stages the game draws: "MapImg1" to "MapImg<kStageLooks>".
constexpr int kStageLooks = 4;

void RegisterStageTemplates(Engine& engine);

/// The colours of stage `stage` (1 to 4; others read as 1).
StageSwatch StageSwatchOf(int stage);

}  // namespace vorlix
