#pragma once
// `vorlix economy`: the economy simulator's command.
namespace CLI {
class App;
}

namespace vorlix {

void AddEconomyCommand(CLI::App& app);

}  // namespace vorlix
