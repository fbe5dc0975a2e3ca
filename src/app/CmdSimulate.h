#pragma once
// `vorlix simulate`: the balance simulator's command.
namespace CLI {
class App;
}

namespace vorlix {

void AddSimulateCommand(CLI::App& app);

}  // namespace vorlix
