#pragma once
// The game asking to end the run (the menu's quit button): a flag in the engine context that the
// window's frame loop reads after every frame. Nothing else stops; the loop leaves after the frame
// in which the request came.
#include <memory>

#include "platform/core/Engine.h"

namespace vorlix {

struct QuitRequest {
  bool requested = false;

  /// Asks the frame loop of `engine` to stop after the current frame.
  static void Request(Engine& engine) { Of(engine).requested = true; }
  /// Whether the game asked to stop.
  static bool IsRequested(const Engine& engine) {
    const QuitRequest* q = engine.Find<QuitRequest>();
    return q && q->requested;
  }
  /// The flag of `engine`, made on first use.
  static QuitRequest& Of(Engine& engine) {
    if (QuitRequest* q = engine.Find<QuitRequest>()) return *q;
    auto q = std::make_shared<QuitRequest>();
    engine.Provide<QuitRequest>(q);
    return *q;
  }
};

}  // namespace vorlix
