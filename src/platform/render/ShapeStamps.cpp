#include "platform/render/ShapeStamps.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderDevice.h"

namespace vorlix {

namespace {

constexpr int kWidth = 1024;  // texels; shelves are filled left to right
constexpr int kWhite = 8;     // the white patch's cell side (opaque over its middle)
constexpr float kHaloRadius = 64;
constexpr int kSquareSide = 32;
constexpr int kSpareRows = 1024;  // room for a few hundred labels
constexpr float kRingRadius = 64;     // ring stamps' outer radius
constexpr float kRingFirst = 0.03f;   // the thinnest ring stamp, of its outer radius
constexpr float kRingStep = 1.2f;     // each next one is this much thicker
constexpr float kRingSlack = 0.1f;    // how far a ring's thickness may be from its stamp's

/// Coverage of a disc of `radius` at `d` texels from its centre (a one-texel soft rim).
float DiscCoverage(float d, float radius) { return std::clamp(radius - d + 0.5f, 0.f, 1.f); }

/// The halo's alpha at `s` = distance / radius.
float HaloAlpha(float s) {
  if (s <= 0.5f) return 1;
  if (s <= 0.7f) return 1 - 0.7f * (s - 0.5f) / 0.2f;
  return std::max(0.f, 0.3f * (1 - s) / 0.3f);
}

}  // namespace

ShapeStamps::ShapeStamps() {
  // Cells: discs of radius 256 down to 2, the halo, the white patch, the rings.
  struct Cell {
    int x, y, size;
  };
  constexpr std::size_t kCells = kDiscs + 2 + kRings + 1;
  std::array<int, kCells> sizes{};
  for (int i = 0; i < kDiscs; ++i) sizes[static_cast<std::size_t>(i)] = 2 * ((2 << (kDiscs - 1 - i)) + kPad);
  sizes[kDiscs] = 2 * (static_cast<int>(kHaloRadius) + kPad);
  sizes[kDiscs + 1] = kWhite;
  for (int i = 0; i < kRings; ++i) sizes[static_cast<std::size_t>(kDiscs + 2 + i)] = 2 * (static_cast<int>(kRingRadius) + kPad);
  sizes[kCells - 1] = kSquareSide + 2 * kPad;
  std::array<Cell, kCells> cells{};
  int x = 0, y = 0, shelf = 0;
  // Placed in size order so each shelf's height is its first cell's.
  std::array<std::size_t, kCells> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  for (std::size_t k : order) {
    const int size = sizes[k];
    if (x + size > kWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    cells[k] = {x, y, size};
    x += size;
    shelf = std::max(shelf, size);
  }
  width_ = kWidth;
  spare_ = {0, y + shelf, kWidth, kSpareRows};
  height_ = y + shelf + kSpareRows;

  // White everywhere (so filtering never darkens an edge), coverage in alpha.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 255);
  for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 0;
  auto paint = [&](const Cell& c, StampDisc& d, float radius, auto alpha) {
    d = {radius, static_cast<float>(c.x) + static_cast<float>(c.size) * 0.5f,
         static_cast<float>(c.y) + static_cast<float>(c.size) * 0.5f};
    for (int py = c.y; py < c.y + c.size; ++py)
      for (int px = c.x; px < c.x + c.size; ++px) {
        const float dx = static_cast<float>(px) + 0.5f - d.cx, dy = static_cast<float>(py) + 0.5f - d.cy;
        pixels_[(static_cast<std::size_t>(py) * width_ + px) * 4 + 3] = ToByte(alpha(std::sqrt(dx * dx + dy * dy)));
      }
  };
  // discs_ runs smallest first; cells were listed largest first.
  for (int i = 0; i < kDiscs; ++i) {
    const float radius = static_cast<float>(2 << i);
    paint(cells[static_cast<std::size_t>(kDiscs - 1 - i)], discs_[static_cast<std::size_t>(i)], radius,
          [radius](float d) { return DiscCoverage(d, radius); });
  }
  paint(cells[kDiscs], halo_, kHaloRadius, [](float d) { return HaloAlpha(d / kHaloRadius); });
  float thickness = kRingFirst;
  for (std::size_t i = 0; i < rings_.size(); ++i, thickness *= kRingStep) {
    const float inner = kRingRadius * (1 - thickness);
    ringThickness_[i] = thickness;
    paint(cells[kDiscs + 2 + i], rings_[i], kRingRadius,
          [inner](float d) { return std::min(DiscCoverage(d, kRingRadius), std::clamp(d - inner + 0.5f, 0.f, 1.f)); });
  }
  {
    const Cell& c = cells[kCells - 1];
    square_ = {kSquareSide * 0.5f, static_cast<float>(c.x) + static_cast<float>(c.size) * 0.5f,
               static_cast<float>(c.y) + static_cast<float>(c.size) * 0.5f};
    auto edge = [](int i) {  // coverage across one axis, texel i of the cell
      const float t = static_cast<float>(i) + 0.5f;
      return std::clamp(std::min(t - kPad, static_cast<float>(kPad + kSquareSide) - t) + 0.5f, 0.f, 1.f);
    };
    for (int py = 0; py < c.size; ++py)
      for (int px = 0; px < c.size; ++px)
        pixels_[(static_cast<std::size_t>(c.y + py) * width_ + c.x + px) * 4 + 3] = ToByte(edge(px) * edge(py));
  }
  // Opaque in the middle only: filtering at a neighbour's edge never reaches it.
  StampDisc white;
  paint(cells[kDiscs + 1], white, 1, [](float d) { return d < kWhite * 0.25f ? 1.f : 0.f; });
  whiteU_ = white.cx / static_cast<float>(width_);
  whiteV_ = white.cy / static_cast<float>(height_);
}

bool ShapeStamps::Upload(RenderDevice& device) {
  if (texture_ == kNoTexture) texture_ = device.CreateTexture(width_, height_, pixels_.data());
  return texture_ != kNoTexture;
}

void ShapeStamps::Release(RenderDevice& device) {
  if (texture_ != kNoTexture) device.DestroyTexture(texture_);
  texture_ = kNoTexture;
}

const StampDisc* ShapeStamps::RingFor(float outerPixels, float thickness) const {
  if (outerPixels > kRingRadius * 1.25f || thickness <= 0) return nullptr;
  for (std::size_t i = 0; i < rings_.size(); ++i)
    if (std::fabs(ringThickness_[i] - thickness) <= kRingSlack * thickness) return &rings_[i];
  return nullptr;
}

const StampDisc& ShapeStamps::DiscFor(float radiusPixels) const {
  for (const StampDisc& d : discs_)
    if (d.radius >= radiusPixels) return d;
  return discs_.back();
}

}  // namespace vorlix
