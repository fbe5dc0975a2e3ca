/*
 * Reads the stage list from JSON, checks it and hands it out from the engine context.
 */
#include "data/Stages.h"

#include <algorithm>

#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"

namespace vorlix {

StageList StageList::Load(const std::filesystem::path& file) {
  const ContentNode root = ContentNode::Load(file);
  root.AllowOnly({"stages", "tournamentStage"});
  const ContentNode list = root.Child("stages");
  if (list.Size() == 0) list.Fail("there must be at least one stage");
  StageList out;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const ContentNode stage = list.At(i);
    stage.AllowOnly({"id", "name"});
    // The range and the repeat check together force the ids to be exactly 1 to N: with three rows,
    // 2, 3, 1 passes, 4 is out of range and a second 2 is refused. Has relies on this.
    StageEntry e{stage.IntIn("id", 1, static_cast<int>(list.Size())), stage.String("name")};
    if (std::any_of(out.stages.begin(), out.stages.end(), [&](const StageEntry& s) { return s.id == e.id; }))
      stage.FailAt("id", "stage " + std::to_string(e.id) + " is listed twice");
    if (e.name.empty()) stage.FailAt("name", "a stage needs the string-table key of its name");
    out.stages.push_back(std::move(e));
  }
  // Read after the loop, when Count() covers every stage.
  out.tournamentStage = root.IntIn("tournamentStage", 1, out.Count());
  return out;
}

const StageList& StageList::Of(Engine& engine) {
  return engine.Get<StageList>();
}

}  // namespace vorlix
