#pragma once
// Pre-drawn anti-aliased discs, rings and a flame tongue in one texture, so that a device which
// filters textures can draw a circle as one quad (a small one as one triangle), a round-capped limb
// as three quads (a thin one as a quad and two triangles), a rounded panel as nine and a flame as
// three, instead of dozens of feathered triangles each. The texture also holds a white patch: plain
// shapes sample it, so plain and stamped shapes share one texture and stay in one submission.
#include <array>
#include <cstdint>
#include <future>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

class RenderDevice;

/// One stamp: its centre and radius in texels. Every stamp has ShapeStamps::kPad texels of room
/// around it.
struct StampDisc {
  float radius = 0;
  float cx = 0, cy = 0;
  /// How far the stamp's cell reaches on every side of its centre, in stamp extents (the radius
  /// plus ShapeStamps::kPad), when that is more than one: a small stamp then needs fewer triangles,
  /// for a few more transparent pixels. With room 2 a disc is one triangle and a limb's round end
  /// one; with room 3 a square is one.
  float room = 1;
  /// The radius of the clear middle of a ring stamp (texels; 0 for a disc): a big ring is drawn as
  /// a band of quads around it, not over it.
  float hole = 0;
};

/// The flame tongue's cell: the centre of its foot line (cx, footY), half its width and the height
/// of its body above the foot line, in texels. Rows run down, so the tip is at footY - body.
struct StampTongue {
  float cx = 0, footY = 0, half = 0, body = 0;
  float top = 0, bottom = 0;  ///< the cell's first and last rows (room for the soft rim included)
};

/// The outline of a flame tongue: a round foot `half` wide whose middle is at `foot`, narrowing to
/// a tip `body` above it that leans `sway` to the side (the curve bends more toward the tip).
/// `footSteps` and `sideSteps` set how finely the foot and each side are walked. Writes at most
/// `capacity` points to `out`, returns how many.
int TongueOutline(Vector2 foot, float half, float body, float sway, int footSteps, int sideSteps,
                  Vector2* out, int capacity);

/// The halo's profile: full from the middle out to the first knot's share of its radius, then
/// straight from knot to knot (share, alpha), down to nothing at the rim.
struct HaloKnot {
  float at, alpha;
};
inline constexpr HaloKnot kHaloKnots[] = {{0.5f, 1}, {0.7f, 0.3f}, {1, 0}};

class ShapeStamps {
 public:
  static constexpr int kPad = 2;
  static constexpr int kDiscs = 8;
  static constexpr int kRings = 13;
  /// Discs up to this radius (texels) have room 2 around them, and the square room 3.
  static constexpr int kRoomyUpTo = 16;

  /// When the pixels are painted: before the constructor returns, or on a helper thread while the
  /// caller goes on (a window's renderer takes as long to make); pixels() and Upload wait for them.
  enum class Painting { Now, InBackground };

  /// Lays out and paints the stamps (no device needed: tests read the pixels).
  explicit ShapeStamps(Painting painting = Painting::Now);
  /// Waits for a painting still under way.
  ~ShapeStamps();
  ShapeStamps(const ShapeStamps&) = delete;
  ShapeStamps& operator=(const ShapeStamps&) = delete;

  /// Makes the texture on `device` (painting the pixels again if they were forgotten); false (and
  /// no stamps) when it cannot.
  bool Upload(RenderDevice& device);
  /// Frees the pixels kept in memory once the texture holds them (7.8 MB).
  void ForgetPixels();
  /// Frees the texture.
  void Release(RenderDevice& device);

  TextureId texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Rows below the stamps left free for others to pack pictures into (labels), so they share the
  /// stamps' texture and submissions.
  PixelRect spareArea() const { return spare_; }
  /// RGBA, rows top to bottom; empty once forgotten.
  const std::vector<std::uint8_t>& pixels() const;

  /// The smallest disc at least `radiusPixels` across (the largest one when none is).
  const StampDisc& DiscFor(float radiusPixels) const;
  /// A soft halo: full over the inner half of its radius, a third at seven tenths, fading to
  /// nothing at the rim.
  const StampDisc& halo() const { return halo_; }
  /// A square with soft edges: `radius` is half its side (texels); rectangles up to kSquareUpTo
  /// pixels on a side are drawn as one quad of it.
  const StampDisc& square() const { return square_; }
  static constexpr float kSquareUpTo = 48;
  /// A ring stamp for a ring `outerPixels` across its outside whose thickness is `thickness` of
  /// that radius, when one draws it within a tenth of that thickness and without blurring (null:
  /// draw it as a band). A ring stamp's `radius` is its outer radius.
  const StampDisc* RingFor(float outerPixels, float thickness) const;
  /// A flame tongue without lean, kTongueHalf texels wide on each side and kTongueBody tall.
  const StampTongue& tongue() const { return tongue_; }
  static constexpr float kTongueHalf = 16, kTongueBody = 96;
  /// Texture coordinates of the white patch.
  float whiteU() const { return whiteU_; }
  float whiteV() const { return whiteV_; }

 private:
  struct Cell {
    int x = 0, y = 0, w = 0, h = 0;
    int room = 1;  // see StampDisc::room; the stamp sits in the middle of its cell
  };
  static constexpr std::size_t kHaloCell = kDiscs, kWhiteCell = kDiscs + 1, kFirstRingCell = kDiscs + 2;
  static constexpr std::size_t kSquareCell = kFirstRingCell + kRings, kTongueCell = kSquareCell + 1;
  static constexpr std::size_t kCells = kTongueCell + 1;

  static StampDisc Centre(const Cell& c, float radius);
  /// The texture's pixels for the laid-out cells; reads only the layout, so it may run on any thread.
  std::vector<std::uint8_t> Paint() const;

  std::array<Cell, kCells> cells_{};
  std::array<StampDisc, kDiscs> discs_{};
  StampDisc halo_;
  StampDisc square_;
  StampTongue tongue_;
  std::array<StampDisc, kRings> rings_{};
  std::array<float, kRings> ringThickness_{};  // of the outer radius
  std::vector<std::uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  PixelRect spare_;
  float whiteU_ = 0, whiteV_ = 0;
  TextureId texture_ = kNoTexture;
  std::future<void> painted_;  ///< the helper thread's painting; last, so it ends before the rest goes
};

}  // namespace vorlix
