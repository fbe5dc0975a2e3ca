#pragma once
// The balance simulator's win-rate matrix as a picture: rows and columns sorted by strength, a
// cell per pair coloured from blue (row loses) through white to red (row wins), with a scale.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

/// Draws `matrix` (row against column, -1 for no games) with its rows and columns in `order`;
/// false when the picture could not be made or written.
bool DrawHeatMap(const std::vector<std::string>& names, const std::vector<int>& order,
                 const std::vector<std::vector<double>>& matrix, const std::filesystem::path& file);

}  // namespace vorlix
