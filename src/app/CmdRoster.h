#pragma once
// `vorlix roster`: the authored roster as a table.
#include <filesystem>
#include <iosfwd>

namespace CLI {
class App;
}

namespace vorlix {

/// Adds the `roster` command to the program's command line.
void AddRosterCommand(CLI::App& app);

/// Prints the roster at `file` to `out`, one line per row in character order; returns 0, or 1
/// after writing the content error to `err`.
int PrintRoster(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace vorlix
