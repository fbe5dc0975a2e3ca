#pragma once
// Batched, anti-aliased 2D shapes. Every shape becomes triangles in one vertex/index buffer; edges
// get a one-pixel feathered fringe of transparent vertices, glows a wide soft fringe. The batch is
// handed to the device in as few submissions as texture, blend and clip changes allow. Buffers keep
// their capacity between frames, so a warm frame allocates nothing.
#include <algorithm>
#include <span>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/RenderTypes.h"

namespace vorlix {

/// The axis-aligned bounds (pixels) of the rectangle `r` under the map `m`, turned corners included.
Rect TransformedBounds(const Affine2& m, const Rect& r);

class FillMeter;
class RenderDevice;
class ShapeStamps;
struct StampDisc;

class ShapeBatch {
 public:
  /// One device submission: a run of triangles sharing texture, blend and clip.
  struct Command {
    TextureId texture = kNoTexture;
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    PixelRect clip;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  ///< indices are relative to firstVertex
    bool rasterAfter = false;            ///< the device starts rasterising after this command
  };

  ShapeBatch();

  /// Drops everything queued (capacity stays) and resets transform, blend and clip.
  void Clear();
  /// Draws circles, limbs, rounded rectangles and strokes as quads of these pre-drawn discs, and
  /// plain shapes with their white patch (null: everything as feathered triangles, for devices that
  /// do not filter textures). The stamps must outlive the batch or be replaced first.
  void UseStamps(const ShapeStamps* stamps);
  /// Turns the stamps off for large plain areas (a backdrop fills faster without a texture) and
  /// back on; without stamps it changes nothing. Clear turns them back on.
  void SetStamping(bool on);
  /// Sends every queued command to `device`, then clears; with a `meter`, counts the pixels each
  /// command covers under the fill source it was queued with.
  void Flush(RenderDevice& device, FillMeter* meter = nullptr);
  /// Names what the shapes queued from now on are (a string that outlives the frame: "sky",
  /// "fighters", "text"), for a fill meter; it changes no command. Clear sets it to "other".
  void SetFillSource(const char* source);
  /// Has Flush hand what is queued so far to the device's rasteriser before sending the rest (worth
  /// it after a stage's sky, the widest fill of a frame, and after the rest of its backdrop; more
  /// hand-overs cost more than they save). Shapes queued after it start a new command.
  void MarkRasterPoint();

  /// The map from the coordinates given to the shape calls to pixels (default: identity).
  void SetTransform(const Affine2& localToPixel);
  const Affine2& transform() const { return transform_; }
  /// Pixels per local unit under the current transform.
  float PixelScale() const { return pixelScale_; }
  void SetBlend(BlendMode blend) { blend_ = blend; }
  /// How far, in pixels, a drawn curve may stray from the true circle (fewer segments when larger).
  static constexpr float kDefaultCurveTolerance = 0.25f;
  /// Half a pixel of curve error is invisible under the soft edges, and needs 30% fewer
  /// segments than a quarter pixel in every curve a fight and its controls draw.
  static constexpr float kScreenCurveTolerance = 0.5f;
  void SetCurveTolerance(float pixels) { curveTolerance_ = std::max(pixels, 0.05f); }
  float curveTolerance() const { return curveTolerance_; }
  BlendMode blend() const { return blend_; }
  /// Starts a run of shapes that may be drawn in any order among themselves (the blocks of one
  /// stage layer, all of one colour): from now until EndSolidRun, a FillPolygon or FillRect of an
  /// opaque colour with ordinary blending fills its inside without blending, in one submission with
  /// the others, and its one-pixel soft rim is blended after all of them, in another. Anything
  /// else drawn meanwhile first sends the rims queued so far. Filling without blending costs a
  /// software rasteriser less, and the picture is the same: a rim over a neighbour's inside of the
  /// same colour leaves it as it was.
  void BeginSolidRun();
  void EndSolidRun();
  /// Limits drawing to `pixels` (intersected with the clip already pushed) until PopClip.
  void PushClip(PixelRect pixels);
  void PopClip();
  /// Whether everything drawn now would be clipped away.
  bool ClippedOut() const { return !clipStack_.empty() && clipStack_.back().Empty(); }

  // ---- shapes, in the coordinates of the current transform ----
  /// A convex polygon (or one every point of which is visible from `points[0]`), one colour.
  void FillPolygon(std::span<const Vector2> points, Color color);
  /// The same with one colour per point (gradients).
  void FillPolygon(std::span<const Vector2> points, std::span<const Color> colors);
  void FillCircle(Vector2 center, float radius, Color color);
  /// An axis-aligned ellipse (in the caller's coordinates) with radii `rx` and `ry`.
  void FillEllipse(Vector2 center, float rx, float ry, Color color);
  /// A circle outline whose middle line lies at `radius`.
  void Ring(Vector2 center, float radius, float thickness, Color color);
  /// A filled pie slice: from `startDeg` (0 = +x, 90 = +y) turning `sweepDeg` (negative = clockwise).
  void FillPie(Vector2 center, float radius, float startDeg, float sweepDeg, Color color);
  /// A thick segment with round caps: every point within `radius` of segment a-b.
  void Capsule(Vector2 a, Vector2 b, float radius, Color color);
  /// A line of `width` with round caps.
  void Line(Vector2 a, Vector2 b, float width, Color color) { Capsule(a, b, width * 0.5f, color); }
  /// A rectangle, with round corners of `cornerRadius` when above 0.
  void FillRect(const Rect& r, Color color, float cornerRadius = 0);
  /// A rectangle with a colour at each corner (bottom-left, bottom-right, top-right, top-left).
  void FillRectGradient(const Rect& r, Color bl, Color br, Color tr, Color tl);
  /// The part of `r` swept by a radial fill of `amount` (0..1) from `startDeg`, clockwise or not.
  void FillRectRadial(const Rect& r, float amount, float startDeg, bool clockwise, Color color);
  /// An open arc `thickness` wide along the circle of `radius`, from `startDeg` turning `sweepDeg`.
  void Arc(Vector2 center, float radius, float startDeg, float sweepDeg, float thickness, Color color);
  /// A rectangle's outline, `thickness` wide, centred on its border.
  void StrokeRect(const Rect& r, float thickness, Color color, float cornerRadius = 0);
  /// A polyline `thickness` wide (closed joins the last point to the first).
  void StrokePolyline(std::span<const Vector2> points, float thickness, Color color, bool closed);
  /// The area between a polyline `top` (left to right) and the horizontal line y = `baseY`, one
  /// colour, feathered along the top only: a skyline that is one piece, without seams.
  /// `bottoms`, when given (one per point of `top`), move the body's lower edge at each point from
  /// `baseY` toward the outline, up to that height (stopping at the outline): where something solid
  /// will stand in front of the skyline's foot, its body need not be filled there.
  void FillSkyline(std::span<const Vector2> top, float baseY, Color color,
                   std::span<const float> bottoms = {});
  /// Horizontal bands from x0 to x1 between rising rows `ys`, each row its colour in `colors`: a
  /// gradient of many stops without feathering, for wide backdrops whose edges lie off the screen
  /// or under other shapes. Two triangles a band.
  void FillRows(float x0, float x1, std::span<const float> ys, std::span<const Color> colors);
  /// A flame tongue: a round foot `half` wide on each side of x = `x` standing on y = `base`,
  /// narrowing to a tip at y = `top` that leans `sway` to the side. Stamped, it is six triangles.
  void Tongue(float x, float base, float top, float half, float sway, Color color);
  /// A soft halo: a core disc of `radius` fading out over `glowWidth`, blended additively.
  void Glow(Vector2 center, float radius, float glowWidth, Color color);
  /// A soft oval halo out to `rx + glowWidth` by `ry + glowWidth`, brightest over its inner half,
  /// blended additively.
  void GlowEllipse(Vector2 center, float rx, float ry, float glowWidth, Color color);
  /// A convex polygon fading out over `glowWidth` beyond its edges, blended additively.
  void GlowPolygon(std::span<const Vector2> points, float glowWidth, Color color);
  /// A textured quad: `corners` bottom-left, bottom-right, top-right, top-left, with texture
  /// coordinates `uvs` for each (v = 0 is the top row of the texture).
  void TexturedQuad(TextureId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color);
  /// A textured polygon fanned from its first point, texture coordinates taken from where each
  /// point lies in `uvRect` (no feathering: a picture's own edges are its border).
  void TexturedPolygon(TextureId texture, std::span<const Vector2> points, const Rect& uvRect, Color color);
  /// The outline of the part of `r` swept by a radial fill (the centre first), as FillRectRadial draws.
  static void RadialRectOutline(const Rect& r, float amount, float startDeg, bool clockwise,
                                std::vector<Vector2>& out);
  /// A texture over `r` whose picture is shifted by `offset` texture sizes, repeating
  /// (offset y up, as reel strips scroll).
  void TexturedRectScrolled(TextureId texture, const Rect& r, Vector2 offset, Color color);

  /// Segments used for a full circle of `radiusPixels` (about a quarter pixel from the true curve).
  static int ArcSegments(float radiusPixels);
  /// The same at the batch's current curve tolerance.
  int Segments(float radiusPixels) const {
    return ArcSegments(radiusPixels * kDefaultCurveTolerance / curveTolerance_);
  }

  std::span<const Vertex> vertices() const { return vertices_; }
  std::span<const int> indices() const { return indices_; }
  std::span<const Command> commands() const { return commands_; }

 private:
  int Begin(TextureId texture);
  void ToPixels(std::span<const Vector2> local);
  void EmitFan(const Color* colors, bool perPoint, float glow);
  void EmitStroke(float halfWidth, Color color, bool closed);
  void ArcPoints(Vector2 center, float radius, float startRad, float sweepRad, int segments, bool includeEnd);
  void RoundedRectPoints(const Rect& r, float radius);
  struct Rgba8 {
    std::uint8_t r, g, b, a;
  };
  static Rgba8 Pack(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
  Vertex Make(Vector2 p, Rgba8 c, float alphaScale) const {
    Vertex v;
    v.x = p.x;
    v.y = p.y;
    v.u = flatU_;
    v.v = flatV_;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * alphaScale + 0.5f);
    return v;
  }
  // Stamped shapes (only with stamps).
  void StampEllipse(Vector2 center, float rx, float ry, Color color, bool halo);
  /// A ring whose clear middle is at least this many pixels across its radius is drawn around it.
  static constexpr float kBandedRingHole = 32;
  /// A halo this many pixels across its radius or more is shaded from its vertices rather than
  /// stamped: a wide textured quad costs the rasteriser more than the hundred triangles of a fan.
  static constexpr float kShadedHaloFrom = 128;
  /// How far, in pixels, a shaded halo's rings may stray from the true ellipse.
  static constexpr float kHaloCurveTolerance = 2;
  /// The halo stamp's profile over the ellipse of radii `rx`, `ry`, untextured.
  void HaloFan(Vector2 center, float rx, float ry, Color color);
  /// One stamp over the ellipse of radii `rx`, `ry` (its rim on the stamp's radius).
  void StampQuad(const StampDisc& disc, Vector2 center, float rx, float ry, Color color);
  void StampCapsule(Vector2 a, Vector2 b, float radius, Color color);
  void StampRoundedRect(const Rect& r, float radius, Color color);
  void StampStroke(float halfWidth, Color color, bool closed);
  /// Appends a vertex at `local` (current transform) with texture coordinates in texels.
  void PushStampVertex(Vector2 local, Rgba8 c, float tu, float tv);
  /// The inside of the outline in pixels_ (normals_ ready, `in` points of colour `c`) without
  /// blending, its rim kept for EmitRims.
  void EmitSolidFan(int in, Rgba8 c);
  /// Sends the rims of a solid run queued so far, blended.
  void EmitRims();
  /// Counts the pixels of one command, each part under its fill source.
  void CountFill(const Command& c, FillMeter& meter, PixelSize screen) const;
  /// Ends the current command at the vertices and indices queued so far.
  void CloseCommand();
  /// Quads joining two rows of `count` vertices starting at `r0` and `r1` (the last back to the
  /// first when `closed`).
  void Strip(int r0, int r1, int count, bool closed);
  /// Room for `count` more indices; returns where to write them.
  int* AddIndices(std::size_t count) {
    const std::size_t at = indices_.size();
    indices_.resize(at + count);
    return indices_.data() + at;
  }

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Command> commands_;
  /// Where each fill source starts among the indices, in rising order.
  struct SourceMark {
    int firstIndex;
    const char* source;
  };
  std::vector<SourceMark> sources_;
  std::vector<PixelRect> clipStack_;
  std::vector<Vertex> rimVertices_;  // a solid run's rims: two rows of `count` vertices each
  std::vector<int> rimCounts_;
  bool solidRun_ = false;
  bool emittingSolid_ = false;   // the commands being started belong to the solid run
  std::vector<Vector2> local_;   // scratch: outline in the caller's coordinates
  std::vector<Vector2> pixels_;  // scratch: outline in pixels
  std::vector<Vector2> normals_;
  std::vector<Vector2> edges_;
  std::vector<Color> colors_;
  std::vector<float> heights_;  // scratch: a skyline body's lower edge at each point
  Affine2 transform_;
  float pixelScale_ = 1;
  float curveTolerance_ = kDefaultCurveTolerance;
  BlendMode blend_ = BlendMode::Alpha;
  const ShapeStamps* stamps_ = nullptr;  // in use now
  const ShapeStamps* given_ = nullptr;   // set by UseStamps
  TextureId flatTexture_ = kNoTexture;   // what plain shapes are drawn with
  float flatU_ = 0, flatV_ = 0;
};

}  // namespace vorlix
