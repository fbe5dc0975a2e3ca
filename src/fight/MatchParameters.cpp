/*
 * Finds the engine's one match record, or creates and registers it for later callers to share.
 */
#include "fight/MatchParameters.h"

#include "platform/core/Engine.h"

namespace vorlix {

MatchParameters& MatchParameters::Of(Engine& engine) {
  if (auto* p = engine.Find<MatchParameters>()) return *p;
  auto p = std::make_shared<MatchParameters>();
  engine.Provide<MatchParameters>(p);
  return *p;
}

}  // namespace vorlix
