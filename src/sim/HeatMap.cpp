/*
 * Turns a matrix of win rates into a picture file. DrawHeatMap sizes the canvas from the number of
 * characters, paints labels, cells and grid lines, then adds a colour scale that uses the same
 * Shade function as the cells, so the two agree. Positions go through the order list before names
 * or matrix are read, so neither input has to be sorted.
 */
#include "sim/HeatMap.h"

#include <fmt/core.h>

#include <algorithm>

#include "sim/ChartCanvas.h"

namespace vorlix {

namespace {

// Blue for a losing row, white for even, red for a winning row: readable by most colour-blind eyes.
Color Shade(double rate) {
  // Two blends meet at white: a rate of 0.25 is halfway from blue to white, 0.75 halfway from
  // white to red.
  const Color blue{0.13f, 0.40f, 0.80f, 1}, white{0.97f, 0.97f, 0.97f, 1}, red{0.80f, 0.15f, 0.15f, 1};
  const float t = static_cast<float>(std::clamp(rate, 0.0, 1.0));
  return t < 0.5f ? Color::Lerp(blue, white, t * 2) : Color::Lerp(white, red, (t - 0.5f) * 2);
}

}  // namespace

bool DrawHeatMap(const std::vector<std::string>& names, const std::vector<int>& order,
                 const std::vector<std::vector<double>>& matrix, const std::filesystem::path& file) {
  const int n = static_cast<int>(order.size());
  const int cell = n > 30 ? 16 : n > 10 ? 28 : 48;
  const int label = n > 30 ? 12 : 14;
  const int margin = 20, labelRoom = 110, scaleRoom = 90;
  const int gridX = margin + labelRoom, gridY = margin + 30 + labelRoom;
  // The picture grows with the roster: 40 characters use 16-pixel cells, giving 130 + 640 + 90 +
  // 20 = 880 wide and 160 + 640 + 20 = 820 high.
  const PixelSize size{gridX + n * cell + scaleRoom + margin, gridY + n * cell + margin};
  ChartCanvas c(size);
  if (!c.ready()) return false;
  const Color ink{0.1f, 0.1f, 0.1f, 1}, grey{0.8f, 0.8f, 0.8f, 1};
  c.Text(margin, margin + 8,
         fmt::format("Win rate of the row against the column ({} characters, strongest first)", n), 14, ink);
  for (int r = 0; r < n; ++r) {
    const float y = gridY + r * cell;
    c.Text(gridX - 4, y + cell / 2.0f, names[order[r]], label, ink, true);
    c.Text(gridX + r * cell + cell / 2.0f, gridY - 3, names[order[r]], label, ink, false, true);
    for (int col = 0; col < n; ++col) {
      const double v = matrix[order[r]][order[col]];
      const Rect box{static_cast<float>(gridX + col * cell), y, static_cast<float>(cell),
                     static_cast<float>(cell)};
      // A negative rate has to be caught here, because Shade would clamp it to 0 and paint it as a
      // certain loss.
      c.Fill(box, v < 0 ? grey : Shade(v));
      if (cell >= 28 && v >= 0)
        c.Text(box.x + cell / 2.0f - c.TextWidth(fmt::format("{:.0f}", v * 100), 11) / 2.0f,
               box.y + cell / 2.0f, fmt::format("{:.0f}", v * 100), 11, ink);
    }
  }
  // Faint lines every fifth row help the eye follow a row across a big matrix.
  for (int k = 0; k <= n; k += 5) {
    const float off = static_cast<float>(k * cell);
    c.Line({static_cast<float>(gridX), gridY + off}, {static_cast<float>(gridX + n * cell), gridY + off}, 1,
           {0, 0, 0, 0.25f});
    c.Line({gridX + off, static_cast<float>(gridY)}, {gridX + off, static_cast<float>(gridY + n * cell)}, 1,
           {0, 0, 0, 0.25f});
  }
  // The colour scale: 0% at the bottom, 100% at the top.
  const float sx = static_cast<float>(gridX + n * cell + 24), sh = std::max(120.0f, n * cell * 0.6f);
  const float sy = static_cast<float>(gridY);
  const int steps = 40;
  for (int k = 0; k < steps; ++k) {
    // Each band takes the rate at its middle, from 0.9875 at the top to 0.0125 at the bottom; the
    // extra half pixel of height makes neighbouring bands overlap.
    const double rate = 1.0 - (k + 0.5) / steps;
    c.Fill({sx, sy + sh * k / steps, 18, sh / steps + 0.5f}, Shade(rate));
  }
  for (int pct = 0; pct <= 100; pct += 25)
    c.Text(sx + 24, sy + sh * (1 - pct / 100.0f), fmt::format("{}%", pct), 12, ink);
  return c.Save(file);
}

}  // namespace vorlix
