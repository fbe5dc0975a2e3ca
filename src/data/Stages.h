#pragma once
// The stages a fight can be held on (content/stages.json): their numbers in the versus panel's
// order, the string-table key of each name, and the tournament's stage. Read once at start and
// checked; a fault stops start-up with the file, the path inside it and what is wrong.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

class Engine;

struct StageEntry {
  int id = 0;        ///< 1 to Count(): the stage's template is "MapImg<id>"
  std::string name;  ///< the string-table key of its name
};

struct StageList {
  std::vector<StageEntry> stages;
  int tournamentStage = 0;

  /// Reads and checks `file`: ids 1 to N, each once, in any order; the tournament's among them.
  /// Throws ContentError.
  static StageList Load(const std::filesystem::path& file);
  int Count() const { return static_cast<int>(stages.size()); }
  bool Has(int id) const { return id >= 1 && id <= Count(); }
  /// The list of `engine`'s game context (installed with its content).
  static const StageList& Of(Engine& engine);
};

}  // namespace vorlix
