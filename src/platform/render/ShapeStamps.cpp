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
// Room for labels: a fight fills about 450 rows of it; a long walk through the menus starts it
// again now and then. Every row costs the driver 4 KiB for the whole run.
constexpr int kSpareRows = 768;
constexpr float kRingRadius = 64;  // ring stamps' outer radius
constexpr float kRingFirst =
    0.025f;  // the thinnest ring stamp, of its outer radius (the attack button's outline)
constexpr float kRingStep = 1.2f;   // each next one is this much thicker
constexpr float kRingSlack = 0.1f;  // how far a ring's thickness may be from its stamp's

constexpr int kTongueFootRows = 10;  // below the foot line: the round foot (0.6 of the half width)

/// Coverage of a disc of `radius` at `d` texels from its centre (a one-texel soft rim).
float DiscCoverage(float d, float radius) {
  return std::clamp(radius - d + 0.5f, 0.f, 1.f);
}

/// The halo's alpha at `s` = distance / radius: straight between its knots.
float HaloAlpha(float s) {
  float at = 0, alpha = 1;
  for (const HaloKnot& k : kHaloKnots) {
    if (s <= k.at) return alpha + (k.alpha - alpha) * (s - at) / (k.at - at);
    at = k.at, alpha = k.alpha;
  }
  return 0;
}

/// Whether `p` lies inside the closed polygon `poly` (even-odd).
bool Inside(Vector2 p, const Vector2* poly, int n) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) in = !in;
  }
  return in;
}

}  // namespace

int TongueOutline(Vector2 foot, float half, float body, float sway, int footSteps, int sideSteps,
                  Vector2* out, int capacity) {
  int n = 0;
  auto add = [&](Vector2 v) {
    if (n < capacity) out[n++] = v;
  };
  for (int i = 0; i <= footSteps; ++i) {  // the round foot, right to left
    const float a = (-10.f - 160.f * static_cast<float>(i) / static_cast<float>(footSteps)) * kDeg2Rad;
    add({foot.x + half * std::cos(a), foot.y + half * 0.6f * std::sin(a)});
  }
  const float steps = static_cast<float>(sideSteps);
  for (int i = 1; i <= sideSteps; ++i) {  // up the left side, curving toward the tip
    const float k = static_cast<float>(i) / steps;
    add({foot.x - half * (1 - k) * (1 - k * 0.3f) + sway * k * k, foot.y + body * k});
  }
  for (int i = 1; i < sideSteps; ++i) {  // and down the right side
    const float k = 1 - static_cast<float>(i) / steps;
    add({foot.x + half * (1 - k) * (1 - k * 0.3f) + sway * k * k * 0.8f, foot.y + body * k * 0.97f});
  }
  return n;
}

ShapeStamps::ShapeStamps(Painting painting) {
  // Cells: discs of radius 256 down to 2, the halo, the white patch, the rings, the square and the
  // flame tongue.
  auto square = [](int side) { return Cell{0, 0, side, side}; };
  auto roomy = [](int reach, int room) { return Cell{0, 0, 2 * room * reach, 2 * room * reach, room}; };
  for (int i = 0; i < kDiscs; ++i) {
    const int radius = 2 << (kDiscs - 1 - i);
    cells_[static_cast<std::size_t>(i)] =
        radius <= kRoomyUpTo ? roomy(radius + kPad, 2) : square(2 * (radius + kPad));
  }
  cells_[kHaloCell] = square(2 * (static_cast<int>(kHaloRadius) + kPad));
  cells_[kWhiteCell] = square(kWhite);
  for (int i = 0; i < kRings; ++i)
    cells_[static_cast<std::size_t>(kFirstRingCell + i)] = square(2 * (static_cast<int>(kRingRadius) + kPad));
  cells_[kSquareCell] = roomy(kSquareSide / 2 + kPad, 3);
  cells_[kTongueCell] = {0, 0, 2 * (static_cast<int>(kTongueHalf) + kPad),
                         static_cast<int>(kTongueBody) + kTongueFootRows + 2 * kPad};
  int x = 0, y = 0, shelf = 0;
  // Placed tallest first so each shelf's height is its first cell's.
  std::array<std::size_t, kCells> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return cells_[a].h > cells_[b].h; });
  for (std::size_t k : order) {
    Cell& c = cells_[k];
    if (x + c.w > kWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    c.x = x, c.y = y;
    x += c.w;
    shelf = std::max(shelf, c.h);
  }
  width_ = kWidth;
  spare_ = {0, y + shelf, kWidth, kSpareRows};
  height_ = y + shelf + kSpareRows;

  // discs_ runs smallest first; cells were listed largest first.
  for (int i = 0; i < kDiscs; ++i)
    discs_[static_cast<std::size_t>(i)] =
        Centre(cells_[static_cast<std::size_t>(kDiscs - 1 - i)], static_cast<float>(2 << i));
  halo_ = Centre(cells_[kHaloCell], kHaloRadius);
  float thickness = kRingFirst;
  for (std::size_t i = 0; i < rings_.size(); ++i, thickness *= kRingStep) {
    ringThickness_[i] = thickness;
    rings_[i] = Centre(cells_[kFirstRingCell + i], kRingRadius);
    // Clear up to half a texel inside the inner edge; a texel more keeps filtering out of it.
    rings_[i].hole = kRingRadius * (1 - thickness) - 1.5f;
  }
  square_ = Centre(cells_[kSquareCell], kSquareSide * 0.5f);
  {
    const Cell& c = cells_[kTongueCell];
    tongue_.cx = static_cast<float>(c.x) + static_cast<float>(c.w) * 0.5f;
    tongue_.footY = static_cast<float>(c.y + kPad) + kTongueBody;
    tongue_.half = kTongueHalf;
    tongue_.body = kTongueBody;
    tongue_.top = static_cast<float>(c.y);
    tongue_.bottom = static_cast<float>(c.y + c.h);
  }
  const StampDisc white = Centre(cells_[kWhiteCell], 1);
  whiteU_ = white.cx / static_cast<float>(width_);
  whiteV_ = white.cy / static_cast<float>(height_);

  // Everything above is the layout; only the pixels take time.
  if (painting == Painting::InBackground)
    painted_ = std::async(std::launch::async, [this] { pixels_ = Paint(); });
  else
    pixels_ = Paint();
}

ShapeStamps::~ShapeStamps() {
  if (painted_.valid()) painted_.wait();
}

StampDisc ShapeStamps::Centre(const Cell& c, float radius) {
  return StampDisc{radius, static_cast<float>(c.x) + static_cast<float>(c.w) * 0.5f,
                   static_cast<float>(c.y) + static_cast<float>(c.h) * 0.5f, static_cast<float>(c.room)};
}

std::vector<std::uint8_t> ShapeStamps::Paint() const {
  // White everywhere (so filtering never darkens an edge), coverage in alpha.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4, 255);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
  auto alphaAt = [&](int px, int py) -> std::uint8_t& {
    return pixels[(static_cast<std::size_t>(py) * width_ + px) * 4 + 3];
  };
  auto paint = [&](const Cell& c, const StampDisc& d, auto alpha) {
    for (int py = c.y; py < c.y + c.h; ++py)
      for (int px = c.x; px < c.x + c.w; ++px) {
        const float dx = static_cast<float>(px) + 0.5f - d.cx, dy = static_cast<float>(py) + 0.5f - d.cy;
        alphaAt(px, py) = ToByte(alpha(std::sqrt(dx * dx + dy * dy)));
      }
  };
  for (int i = 0; i < kDiscs; ++i) {
    const StampDisc& d = discs_[static_cast<std::size_t>(i)];
    const float radius = d.radius;
    paint(cells_[static_cast<std::size_t>(kDiscs - 1 - i)], d,
          [radius](float r) { return DiscCoverage(r, radius); });
  }
  paint(cells_[kHaloCell], halo_, [](float d) { return HaloAlpha(d / kHaloRadius); });
  for (std::size_t i = 0; i < rings_.size(); ++i) {
    const float inner = kRingRadius * (1 - ringThickness_[i]);
    paint(cells_[kFirstRingCell + i], rings_[i], [inner](float d) {
      return std::min(DiscCoverage(d, kRingRadius), std::clamp(d - inner + 0.5f, 0.f, 1.f));
    });
  }
  {
    const Cell& c = cells_[kSquareCell];
    auto edge = [&c](int i) {  // coverage across one axis, texel i of the cell
      const float fromCentre = std::fabs(static_cast<float>(i) + 0.5f - static_cast<float>(c.w) * 0.5f);
      return std::clamp(kSquareSide * 0.5f - fromCentre + 0.5f, 0.f, 1.f);
    };
    for (int py = 0; py < c.h; ++py)
      for (int px = 0; px < c.w; ++px) alphaAt(c.x + px, c.y + py) = ToByte(edge(px) * edge(py));
  }
  {
    // The tongue, from a finely walked outline, sixteen samples a texel.
    const Cell& c = cells_[kTongueCell];
    Vector2 outline[64];
    const int n = TongueOutline({0, 0}, kTongueHalf, kTongueBody, 0, 16, 24, outline, 64);
    for (int py = c.y; py < c.y + c.h; ++py)
      for (int px = c.x; px < c.x + c.w; ++px) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            // Texel space runs down; the outline's y runs up from the foot line.
            const Vector2 at{static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 4 - tongue_.cx,
                             tongue_.footY - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4)};
            hits += Inside(at, outline, n) ? 1 : 0;
          }
        alphaAt(px, py) = ToByte(static_cast<float>(hits) / 16.f);
      }
  }
  // Opaque in the middle only: filtering at a neighbour's edge never reaches it.
  paint(cells_[kWhiteCell], Centre(cells_[kWhiteCell], 1),
        [](float d) { return d < kWhite * 0.25f ? 1.f : 0.f; });
  return pixels;
}

const std::vector<std::uint8_t>& ShapeStamps::pixels() const {
  if (painted_.valid()) painted_.wait();
  return pixels_;
}

bool ShapeStamps::Upload(RenderDevice& device) {
  if (texture_ != kNoTexture) return true;
  if (painted_.valid()) painted_.get();
  if (pixels_.empty()) pixels_ = Paint();  // forgotten after an earlier upload
  texture_ = device.CreateTexture(width_, height_, pixels_.data());
  return texture_ != kNoTexture;
}

void ShapeStamps::ForgetPixels() {
  if (painted_.valid()) painted_.get();
  std::vector<std::uint8_t>().swap(pixels_);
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
