#pragma once
// Where a frame's fill goes: the pixels each source of drawing (the sky, the stage, the fighters,
// the effects, the interface, its text...) covers on screen, how many of those blend with what is
// behind them and how many sample a texture. A software rasteriser pays for every covered pixel:
// on Mesa's llvmpipe a blended one costs about a third more than an opaque one and a textured one
// over twice as much (bench BM_WindowFill), so this is the cost a frame asks of it. Counted from
// the triangles handed to the device, clipped to the screen and to their clip rectangle; only a
// frame drawn with a meter attached is counted.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace vorlix {

/// The area, in pixels, of the triangle a-b-c that lies inside `bounds` (either winding).
double CoveredArea(Vector2 a, Vector2 b, Vector2 c, const PixelRect& bounds);

class FillMeter {
 public:
  /// What one source drew over the frames counted.
  struct Share {
    std::string source;
    double pixels = 0;    ///< covered pixels, all frames together
    double blended = 0;   ///< of those, the ones that blend (alpha or additive)
    double textured = 0;  ///< of those, the ones that sample a texture
  };

  /// Counts `indexCount` indices of triangles over `vertices` drawn by `source` with `texture`
  /// (kNoTexture: plain colour) and `blend`, inside `bounds` (the screen, or its intersection with
  /// the clip rectangle).
  void CountTriangles(std::string_view source, const Vertex* vertices, const int* indices, int indexCount,
                      TextureId texture, BlendMode blend, const PixelRect& bounds);
  /// Counts a whole-screen fill of `screen` that blends nothing (a frame's clear), as "clear".
  void CountClear(PixelSize screen);
  /// Ends a counted frame of `screen`.
  void EndFrame(PixelSize screen);
  /// Forgets everything counted.
  void Reset();

  /// Sources in the order they first drew.
  const std::vector<Share>& shares() const { return shares_; }
  /// The share of `source` (zeros when it drew nothing).
  Share ShareOf(std::string_view source) const;
  long long frames() const { return frames_; }
  /// Covered pixels of all sources, all frames together.
  double pixels() const;
  double blended() const;
  double textured() const;
  /// Screens (of the last frame's size) covered per frame on average: `pixels` / frames / screen.
  double ScreensPerFrame(double pixels) const;
  /// One line per source and a total: screens per frame covered, blended and textured.
  std::string Report() const;

 private:
  Share& ShareFor(std::string_view source);

  std::vector<Share> shares_;
  long long frames_ = 0;
  double screenPixels_ = 0;
};

}  // namespace vorlix
