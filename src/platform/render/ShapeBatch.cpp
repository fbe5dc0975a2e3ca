/*
 * Turns shapes, strokes, glows and pictures into triangles in shared vertex and index lists, cut
 * into commands where texture, blend or clip changes. An outline usually passes from local_
 * through ToPixels into pixels_, gets normals from MiterNormals and is written by EmitFan or
 * EmitStroke; with stamps in use, many shapes become textured pieces of a ready-made picture
 * instead. Writers call Begin, append, then CloseCommand, which makes the new triangles count.
 * Flush submits the commands in order and clears the batch. The scratch vectors are shared, so one
 * shape must be finished before the next starts.
 */
#include "platform/render/ShapeBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

#include "platform/render/FillMeter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeStamps.h"

namespace vorlix {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFringe = 1.0f;  // pixels of feathering across an edge

// Turns the direction a quarter turn and scales it to length 1: (2, 0) gives (0, -1). A step
// shorter than about a millionth gives a zero vector instead of a division by almost nothing.
Vector2 UnitPerp(Vector2 d) {
  const float l2 = d.x * d.x + d.y * d.y;
  if (l2 < 1e-12f) return {};
  const float inv = 1.f / std::sqrt(l2);
  return {d.y * inv, -d.x * inv};
}

// Outward unit normals of each vertex of a polyline, lengthened at corners so the offset outline
// stays parallel to the edges (capped for sharp corners). `edges` is scratch space.
void MiterNormals(const std::vector<Vector2>& p, bool closed, float orientation, std::vector<Vector2>& edges,
                  std::vector<Vector2>& out) {
  // Needs at least two points when the line is open, because the ends read edges[n - 2]; callers
  // drop repeats and check the count first.
  const std::size_t n = p.size();
  out.resize(n);
  edges.resize(n);
  // edges[i] is the normal of the edge from point i to the next one.
  for (std::size_t i = 0; i + 1 < n; ++i) edges[i] = UnitPerp(p[i + 1] - p[i]) * orientation;
  // A closed outline has one more edge, from the last point back to the first. An open one has
  // none, so the slot repeats the edge before it.
  edges[n - 1] = closed ? UnitPerp(p[0] - p[n - 1]) * orientation : edges[n >= 2 ? n - 2 : 0];
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 nNext = (!closed && i + 1 == n) ? edges[n - 2] : edges[i];
    const Vector2 nPrev = i > 0 ? edges[i - 1] : (closed ? edges[n - 1] : edges[0]);
    Vector2 m = nPrev + nNext;
    const float l2 = m.x * m.x + m.y * m.y;
    // The squared length of two added unit normals is 2 + 2cos(turn), so this catches turns
    // sharper than about 139 degrees, where the averaged direction becomes unreliable.
    if (l2 < 0.5f) {  // a full turn back: use one edge's normal
      out[i] = nNext;
      continue;
    }
    m = m * (1.f / std::sqrt(l2));
    // The offset must grow by 1 / cos(half the turn) to keep the outline parallel. At a right
    // angle the cosine is 0.707, so the normal becomes 1.414 long.
    const float cosHalf = std::max(m.x * nNext.x + m.y * nNext.y, 0.25f);
    out[i] = m * (1.f / cosHalf);
  }
}

// The shoelace sum: (0,0), (1,0), (1,1), (0,1) gives +1 and the reverse order -1. EmitFan uses the
// sign to point normals outward whichever way the outline runs, and the size to reject flat
// outlines.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[i + 1 == n ? 0 : i + 1];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

}  // namespace

// Clearing a vector keeps its memory, so these sizes are paid for once and later frames reuse
// them; a larger frame just grows them.
ShapeBatch::ShapeBatch() {
  vertices_.reserve(16384);
  indices_.reserve(49152);
  commands_.reserve(256);
  sources_.reserve(64);
  rimVertices_.reserve(1024);
  rimCounts_.reserve(128);
  clipStack_.reserve(16);
  local_.reserve(512);
  pixels_.reserve(512);
  normals_.reserve(512);
  edges_.reserve(512);
  colors_.reserve(512);
  heights_.reserve(512);
}

// Picks the step whose chord strays a quarter pixel from the circle: r * (1 - cos(step / 2)) =
// 0.25. A radius of 100 gives a step of about 0.1415 radians and 45 segments. The early return
// keeps tiny radii out of the division and the range of acos.
int ShapeBatch::ArcSegments(float radiusPixels) {
  if (radiusPixels <= 1.f) return 8;
  const float step = 2.f * std::acos(1.f - 0.25f / radiusPixels);
  return std::clamp(static_cast<int>(std::ceil(2.f * kPi / step)), 8, 256);
}

// Returns the drawing state to its defaults along with the geometry, so a clip left pushed or a
// changed blend does not leak into the next frame. The stamps given to UseStamps stay and are
// switched on again.
void ShapeBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  sources_.clear();
  clipStack_.clear();
  rimVertices_.clear();
  rimCounts_.clear();
  solidRun_ = false;
  SetTransform({});
  blend_ = BlendMode::Alpha;
  curveTolerance_ = kDefaultCurveTolerance;
  SetStamping(true);
}

// A mark says which source the indices from here on belong to. A mark at the same position covered
// no triangles and is replaced, and naming the current source again adds nothing. The pointer is
// kept, not the text, so the string must live until Flush.
void ShapeBatch::SetFillSource(const char* source) {
  const int at = static_cast<int>(indices_.size());
  if (!sources_.empty() && sources_.back().firstIndex == at) sources_.pop_back();
  if (sources_.empty() || std::string_view(sources_.back().source) != source)
    sources_.push_back({at, source});
}

// Marks lie in index order, so the binary search finds the first one after the command's start and
// the one before it names the first source. With marks at 0 and 12, a command of indices 0 to 29
// is counted as 0 to 11 for the first and 12 to 29 for the second.
void ShapeBatch::CountFill(const Command& c, FillMeter& meter, PixelSize screen) const {
  const PixelRect whole{0, 0, screen.w, screen.h};
  const PixelRect bounds = c.clipped ? PixelRect::Intersect(c.clip, whole) : whole;
  // The command's indices split where a new source starts.
  const int end = c.firstIndex + c.indexCount;
  auto mark = std::upper_bound(sources_.begin(), sources_.end(), c.firstIndex,
                               [](int at, const SourceMark& m) { return at < m.firstIndex; });
  int from = c.firstIndex;
  while (from < end) {
    const char* source = mark == sources_.begin() ? "other" : std::prev(mark)->source;
    const int to = mark == sources_.end() ? end : std::min(end, mark->firstIndex);
    meter.CountTriangles(source, vertices_.data() + c.firstVertex, indices_.data() + from, to - from,
                         c.texture, c.blend, bounds);
    from = to;
    if (mark != sources_.end() && mark->firstIndex <= from) ++mark;
  }
}

// Pending rims are emitted first, or the last solid shapes would lose their soft edges. Indices
// count from their command's first vertex, so the vertex pointer moves along with them. A command
// whose clip is empty is skipped before it is counted or drawn.
void ShapeBatch::Flush(RenderDevice& device, FillMeter* meter) {
  EmitRims();
  const PixelSize screen = meter ? device.OutputSize() : PixelSize{};
  for (const Command& c : commands_) {
    if (c.clipped && c.clip.Empty()) continue;
    if (meter) CountFill(c, *meter, screen);
    device.DrawGeometry(vertices_.data() + c.firstVertex, c.vertexCount, indices_.data() + c.firstIndex,
                        c.indexCount, c.texture, c.blend, c.clipped ? &c.clip : nullptr);
    if (c.rasterAfter) device.Flush();
  }
  Clear();
}

// Flags the last command so that Flush asks the device to start rasterising after it. Begin does
// not extend a flagged command, so shapes added later fall behind the raster point. Does nothing
// in an empty batch.
void ShapeBatch::MarkRasterPoint() {
  if (!commands_.empty()) commands_.back().rasterAfter = true;
}

// Stamps without a texture are treated as none, so later code need only test the pointer. The
// stamps are not owned and must outlive their use here.
void ShapeBatch::UseStamps(const ShapeStamps* stamps) {
  given_ = stamps && stamps->texture() != kNoTexture ? stamps : nullptr;
  SetStamping(true);
}

// With stamping on, flat shapes take the stamp texture at its white spot instead of no texture.
// Flat and stamped shapes then share one texture and can join in one command.
void ShapeBatch::SetStamping(bool on) {
  stamps_ = on ? given_ : nullptr;
  flatTexture_ = stamps_ ? stamps_->texture() : kNoTexture;
  flatU_ = stamps_ ? stamps_->whiteU() : 0;
  flatV_ = stamps_ ? stamps_->whiteV() : 0;
}

// Counts from the command's start to the end of the lists, so a shape that joined an earlier
// command extends it. Vertices or indices appended without this call are not drawn with their
// shape.
void ShapeBatch::CloseCommand() {
  Command& cmd = commands_.back();
  cmd.vertexCount = static_cast<int>(vertices_.size()) - cmd.firstVertex;
  cmd.indexCount = static_cast<int>(indices_.size()) - cmd.firstIndex;
}

// Joins two rows of `count` vertices with two triangles per segment. Four points make 3 segments
// and 18 indices when open, 4 segments and 24 indices when closed, where the last segment wraps to
// vertex 0. Both rows must already use indices relative to the command.
void ShapeBatch::Strip(int r0, int r1, int count, bool closed) {
  const int segments = closed ? count : count - 1;
  int* out = AddIndices(static_cast<std::size_t>(6 * std::max(segments, 0)));
  for (int i = 0; i < segments; ++i) {
    const int j = i + 1 == count ? 0 : i + 1;
    out[0] = r0 + i, out[1] = r1 + i, out[2] = r1 + j, out[3] = r0 + i, out[4] = r1 + j, out[5] = r0 + j;
    out += 6;
  }
}

// Takes its texture position in texels and divides by the stamp picture's size, so it may be
// called only while stamps_ is set.
void ShapeBatch::PushStampVertex(Vector2 local, Rgba8 c, float tu, float tv) {
  const Vector3 p = transform_.Apply(Vector3{local.x, local.y, 0});
  Vertex v = Make({p.x, p.y}, c, 1.f);
  v.u = tu / static_cast<float>(stamps_->width());
  v.v = tv / static_cast<float>(stamps_->height());
  vertices_.push_back(v);
}

// A disc's quad reaches kPad texels beyond its edge, so the soft rim is never cut; `reach` is that
// extent in the caller's units for a shape of `radius`.
void ShapeBatch::StampEllipse(Vector2 c, float rx, float ry, Color color, bool halo) {
  // The disc is picked by the longer radius in pixels; StampQuad then squeezes it along the other
  // axis.
  StampQuad(halo ? stamps_->halo() : stamps_->DiscFor(std::max(rx, ry) * pixelScale_), c, rx, ry, color);
}

// Scales the stamp so that its edge, d.radius texels from the centre, lands on rx and ry. If
// d.radius is 16 and t is 18, an rx of 8 reaches out to 9. The branches below differ only in the
// outline drawn around the stamp; position and texel use the same factors, so the picture stays
// undistorted.
void ShapeBatch::StampQuad(const StampDisc& d, Vector2 c, float rx, float ry, Color color) {
  const float t = d.radius + ShapeStamps::kPad;
  const float reachX = rx * t / d.radius, reachY = ry * t / d.radius;
  const int base = Begin(flatTexture_);
  const Rgba8 packed = Pack(color);
  // One triangle over the quad, reaching into the cell's room: a right triangle around a square,
  // the triangle whose sides touch the circle around a disc.
  if (d.room >= 2) {
    // The largest number in a table is the room it needs: 3 for the right triangle, 2 for the
    // other. With less room the corners would read texels beyond the cell.
    static constexpr float kAroundSquare[3][2] = {{-1, -1}, {3, -1}, {-1, 3}};
    static constexpr float kAroundCircle[3][2] = {{0, 2}, {-1.7320508f, -1}, {1.7320508f, -1}};
    const auto& corners = d.room >= 3 ? kAroundSquare : kAroundCircle;
    for (const auto& k : corners)
      PushStampVertex({c.x + k[0] * reachX, c.y + k[1] * reachY}, packed, d.cx + k[0] * t, d.cy + k[1] * t);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    return CloseCommand();
  }
  // A big ring: a band of eight quads between an octagon around the stamp and one inside its clear
  // middle, so the rasteriser skips the middle and the corners (over two thirds of the square).
  if (d.hole * std::min(rx, ry) * pixelScale_ >= kBandedRingHole * d.radius) {
    static constexpr float kCos = 0.92387953f, kSin = 0.38268343f;  // of 22.5 degrees
    static constexpr float kDirs[8][2] = {{kCos, kSin},   {kSin, kCos},   {-kSin, kCos}, {-kCos, kSin},
                                          {-kCos, -kSin}, {-kSin, -kCos}, {kSin, -kCos}, {kCos, -kSin}};
    const float out = 1 / kCos;  // the octagon whose sides touch the circle of the cell's reach
    // Puts the inner octagon's corners exactly d.hole texels from the centre. Its sides then run
    // inside the hole, so no visible part of the ring is cut away.
    const float in = d.hole / t;
    for (const float f : {out, in})
      for (const auto& k : kDirs)
        PushStampVertex({c.x + k[0] * f * reachX, c.y + k[1] * f * reachY}, packed, d.cx + k[0] * f * t,
                        d.cy + k[1] * f * t);
    Strip(base, base + 8, 8, true);
    return CloseCommand();
  }
  // Anything else round: the octagon whose sides touch the circle of the cell's reach, which leaves
  // out the square's four corners (a sixth of its pixels, all of them clear).
  static constexpr float kCos = 0.92387953f, kSin = 0.38268343f;  // of 22.5 degrees
  static constexpr float kCorners[8][2] = {{kCos, kSin},   {kSin, kCos},   {-kSin, kCos}, {-kCos, kSin},
                                           {-kCos, -kSin}, {-kSin, -kCos}, {kSin, -kCos}, {kCos, -kSin}};
  const float out = 1 / kCos;
  for (const auto& k : kCorners)
    PushStampVertex({c.x + k[0] * out * reachX, c.y + k[1] * out * reachY}, packed, d.cx + k[0] * out * t,
                    d.cy + k[1] * out * t);
  // Eight corners make a fan of six triangles, hence 18 indices.
  int* fan = AddIndices(18);
  for (int i = 1; i + 1 < 8; ++i, fan += 3) fan[0] = base, fan[1] = base + i, fan[2] = base + i + 1;
  CloseCommand();
}

// Three quads: the half discs at both ends and, between them, the disc's middle column stretched
// (with room around the disc, each end is one triangle).
void ShapeBatch::StampCapsule(Vector2 a, Vector2 b, float radius, Color color) {
  // The ends must differ, because the axis is divided by their distance. Capsule and FillRect turn
  // the zero-length case into a disc before coming here.
  const StampDisc& d = stamps_->DiscFor(radius * pixelScale_);
  const float t = d.radius + ShapeStamps::kPad;
  const float reach = radius * t / d.radius;
  const Vector2 axis = (b - a) * (1.f / (b - a).Length());
  // `along` and `across` are the capsule's own axes, each as long as the padded radius, so the
  // same corners serve a limb at any angle.
  const Vector2 along = axis * reach, across = Vector2{-axis.y, axis.x} * reach;
  const int base = Begin(flatTexture_);
  const Rgba8 packed = Pack(color);
  // These four corners form the body. Both ends use the texture column through the disc's centre,
  // so stretching it from a to b changes nothing along the way.
  PushStampVertex(a - across, packed, d.cx, d.cy - t);  // 0
  PushStampVertex(b - across, packed, d.cx, d.cy - t);  // 1
  PushStampVertex(b + across, packed, d.cx, d.cy + t);  // 2
  PushStampVertex(a + across, packed, d.cx, d.cy + t);  // 3
  if (d.room >= 2) {
    // Each round end is one triangle over its half of the disc, reaching into the cell's room.
    PushStampVertex(b - across * 2, packed, d.cx, d.cy - 2 * t);                          // 4
    // In units of reach, this triangle's slanted sides run from (0, 2) and (0, -2) to (2, 0). They
    // pass through (1, 1) and (1, -1), so the padded half disc fits inside.
    PushStampVertex(b + across * 2, packed, d.cx, d.cy + 2 * t);                          // 5
    PushStampVertex(b + along * 2, packed, d.cx + 2 * t, d.cy);                           // 6
    PushStampVertex(a - across * 2, packed, d.cx, d.cy - 2 * t);                          // 7
    PushStampVertex(a + across * 2, packed, d.cx, d.cy + 2 * t);                          // 8
    PushStampVertex(a - along * 2, packed, d.cx - 2 * t, d.cy);                           // 9
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3,  //
                                     base + 4, base + 6, base + 5, base + 7, base + 8, base + 9});
    return CloseCommand();
  }
  // Without spare room the ends stay within the cell as plain quads, at the price of 18 indices
  // instead of 12.
  PushStampVertex(b + along - across, packed, d.cx + t, d.cy - t);                              // 4
  PushStampVertex(b + along + across, packed, d.cx + t, d.cy + t);                              // 5
  PushStampVertex(a - along - across, packed, d.cx - t, d.cy - t);                              // 6
  PushStampVertex(a - along + across, packed, d.cx - t, d.cy + t);                              // 7
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3,          //
                                   base + 1, base + 4, base + 5, base + 1, base + 5, base + 2,  //
                                   base + 6, base, base + 3, base + 6, base + 3, base + 7});
  CloseCommand();
}

// Nine quads over a 4x4 grid: the corners are quarter discs, the sides the disc's middle rows and
// columns stretched, the middle its centre.
void ShapeBatch::StampRoundedRect(const Rect& r, float radius, Color color) {
  // The radius must not exceed half of either side, which FillRect ensures; otherwise the inner
  // grid lines would cross.
  const StampDisc& d = stamps_->DiscFor(radius * pixelScale_);
  const float t = d.radius + ShapeStamps::kPad;
  const float reach = radius * t / d.radius;
  // The outer lines lie beyond the rectangle by the padding, where the stamp fades out; the inner
  // ones pass through the centres of the corner discs.
  const float xs[4] = {r.x + radius - reach, r.x + radius, r.xMax() - radius, r.xMax() - radius + reach};
  const float ys[4] = {r.y + radius - reach, r.y + radius, r.yMax() - radius, r.yMax() - radius + reach};
  const float us[4] = {d.cx - t, d.cx, d.cx, d.cx + t};
  const float vs[4] = {d.cy - t, d.cy, d.cy, d.cy + t};
  // A pill (sides as long as the corners are round) has no straight middle: its empty row or
  // column of quads is left out.
  auto keep = [](const float(&at)[4], int(&kept)[4]) {
    // Keeps a grid line only if it lies past the last kept one. With x 0, width 20 and radius 10
    // the two inner lines both fall on 10, so indices 0, 1, 3 remain. Their texels are equal too,
    // so nothing is lost.
    int n = 0;
    for (int i = 0; i < 4; ++i)
      if (n == 0 || at[i] > at[kept[n - 1]] + 1e-3f) kept[n++] = i;
    return n;
  };
  int cols[4], rows[4];
  const int nc = keep(xs, cols), nr = keep(ys, rows);
  const int base = Begin(flatTexture_);
  const Rgba8 packed = Pack(color);
  for (int j = 0; j < nr; ++j)
    for (int i = 0; i < nc; ++i)
      PushStampVertex({xs[cols[i]], ys[rows[j]]}, packed, us[cols[i]], vs[rows[j]]);
  // A full grid gives three strips of three quads.
  for (int j = 0; j + 1 < nr; ++j) Strip(base + j * nc, base + (j + 1) * nc, nc, false);
  CloseCommand();
}

// A band along the polyline in pixels_ (normals_ ready): two rows of vertices whose texture runs
// across a disc's middle row, so the soft edges come from the stamp instead of extra strips.
void ShapeBatch::StampStroke(float halfWidth, Color color, bool closed) {
  // Hairlines fade rather than vanish.
  const float coverage = std::min(1.f, 2.f * halfWidth);
  // Lengths here are already in pixels. A half width of 0.2 gives a coverage of 0.4 and is then
  // widened to 0.5, so the line is one pixel wide at 40 percent strength instead of falling
  // between pixels.
  halfWidth = std::max(halfWidth, 0.5f);
  const StampDisc& d = stamps_->DiscFor(halfWidth);
  const float t = d.radius + ShapeStamps::kPad;
  const float reach = halfWidth * t / d.radius;
  const int base = Begin(flatTexture_);
  const int in = static_cast<int>(pixels_.size());
  const Rgba8 packed = Pack(color);
  const float invW = 1.f / static_cast<float>(stamps_->width()),
              v = d.cy / static_cast<float>(stamps_->height());
  // Row 0 lies on the side the normals point to and reads the disc's right end, row 1 the left
  // end. The points are already transformed, so they must not go through PushStampVertex.
  for (int row = 0; row < 2; ++row) {
    const float side = row == 0 ? 1.f : -1.f;
    for (int i = 0; i < in; ++i) {
      Vertex vx =
          Make(pixels_[static_cast<std::size_t>(i)] + normals_[static_cast<std::size_t>(i)] * (side * reach),
               packed, coverage);
      vx.u = (d.cx + side * t) * invW;
      vx.v = v;
      vertices_.push_back(vx);
    }
  }
  Strip(base, base + in, in, closed);
  CloseCommand();
}

// Applies to shapes added from now on, since vertices are transformed as they are written. The
// scale is the square root of the area factor: stretching by 2 and by 8 gives 4. The absolute
// value keeps it valid for mirrored transforms.
void ShapeBatch::SetTransform(const Affine2& m) {
  transform_ = m;
  pixelScale_ = std::sqrt(std::fabs(m.Determinant()));
}

// Intersects with the clip already in force, so a nested clip can shrink the visible area but not
// widen it. The rectangle is in pixels and ignores the transform.
void ShapeBatch::PushClip(PixelRect pixels) {
  if (!clipStack_.empty()) pixels = PixelRect::Intersect(clipStack_.back(), pixels);
  clipStack_.push_back(pixels);
}

// An extra pop on an empty stack is ignored.
void ShapeBatch::PopClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

// Opens a run in which opaque polygons are drawn without blending while their soft rims wait to be
// drawn together, which saves a blend switch per shape. Rims therefore land on top of bodies added
// later in the run.
void ShapeBatch::BeginSolidRun() {
  EmitRims();
  solidRun_ = true;
}

void ShapeBatch::EndSolidRun() {
  EmitRims();
  solidRun_ = false;
}

// Called by EmitFan with pixels_ and normals_ ready. The flag stops Begin from emitting the
// waiting rims, which would end the run at each shape.
void ShapeBatch::EmitSolidFan(int in, Rgba8 c) {
  emittingSolid_ = true;
  blend_ = BlendMode::Opaque;
  const int base = Begin(flatTexture_);
  // Needs no saved value: EmitFan comes here only when the blend was Alpha.
  blend_ = BlendMode::Alpha;
  const auto n = static_cast<std::size_t>(in);
  for (std::size_t i = 0; i < n; ++i)
    vertices_.push_back(Make(pixels_[i] - normals_[i] * (0.5f * kFringe), c, 1.f));
  int* out = AddIndices(static_cast<std::size_t>(3 * (in - 2)));
  for (int i = 1; i + 1 < in; ++i) {
    *out++ = base;
    *out++ = base + i;
    *out++ = base + i + 1;
  }
  CloseCommand();
  emittingSolid_ = false;
  // The rim waits as two rows, solid half a pixel inside the edge and clear half a pixel outside.
  // rimCounts_ records the points per row so that EmitRims can find each shape again.
  for (int row = 0; row < 2; ++row)
    for (std::size_t i = 0; i < n; ++i)
      rimVertices_.push_back(
          Make(pixels_[i] + normals_[i] * ((row == 0 ? -0.5f : 0.5f) * kFringe), c, row == 0 ? 1.f : 0.f));
  rimCounts_.push_back(in);
}

// Draws the waiting rims as one blended batch and forgets them. Begin calls this itself, so the
// flag must be set first or the two would call each other without end.
void ShapeBatch::EmitRims() {
  if (rimCounts_.empty()) return;
  emittingSolid_ = true;
  const BlendMode saved = blend_;
  blend_ = BlendMode::Alpha;
  int at = Begin(flatTexture_);
  blend_ = saved;
  vertices_.insert(vertices_.end(), rimVertices_.begin(), rimVertices_.end());
  for (const int in : rimCounts_) {
    Strip(at, at + in, in, true);
    // Each shape holds two rows, so its successor starts 2 * in vertices later.
    at += 2 * in;
  }
  CloseCommand();
  emittingSolid_ = false;
  rimVertices_.clear();
  rimCounts_.clear();
}

// Joins the last command when its texture, blend and clip match and no raster point follows it;
// otherwise opens a new one. The result is where the caller's vertices start within that command,
// for instance 24 if it already holds 24. Blend and clip must be set beforehand. Waiting rims go
// first, so a shape outside the run covers them.
int ShapeBatch::Begin(TextureId texture) {
  if (!emittingSolid_) EmitRims();
  const bool clipped = !clipStack_.empty();
  const PixelRect clip = clipped ? clipStack_.back() : PixelRect{};
  if (commands_.empty() || commands_.back().rasterAfter || commands_.back().texture != texture ||
      commands_.back().blend != blend_ || commands_.back().clipped != clipped ||
      (clipped && !(commands_.back().clip == clip))) {
    Command c;
    c.texture = texture;
    c.blend = blend_;
    c.clipped = clipped;
    c.clip = clip;
    c.firstVertex = static_cast<int>(vertices_.size());
    c.firstIndex = static_cast<int>(indices_.size());
    commands_.push_back(c);
  }
  return static_cast<int>(vertices_.size()) - commands_.back().firstVertex;
}

// Fills pixels_ point for point in the order given, which lets colours and heights be matched by
// index until repeats are dropped.
void ShapeBatch::ToPixels(std::span<const Vector2> local) {
  pixels_.clear();
  for (const Vector2& p : local) {
    const Vector3 q = transform_.Apply(Vector3{p.x, p.y, 0});
    pixels_.push_back({q.x, q.y});
  }
}

// The fill is a fan, so the whole outline must be visible from its first point, as it is for a
// convex shape. FillSkyline handles ragged outlines.
void ShapeBatch::FillPolygon(std::span<const Vector2> points, Color color) {
  if (points.size() < 3 || color.a <= 0 || ClippedOut()) return;
  ToPixels(points);
  EmitFan(&color, false, 0);
}

// Needs a colour for each point and ignores extra ones. They are copied because EmitFan drops
// entries in place. There is no early test for alpha, since the points may differ.
void ShapeBatch::FillPolygon(std::span<const Vector2> points, std::span<const Color> colors) {
  if (points.size() < 3 || colors.size() < points.size() || ClippedOut()) return;
  ToPixels(points);
  colors_.assign(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(points.size()));
  EmitFan(colors_.data(), true, 0);
}

// Fills the outline in pixels_ as a fan from its first point, with a feathered fringe (glow == 0)
// or a soft halo `glow` pixels wide.
void ShapeBatch::EmitFan(const Color* colors, bool perPoint, float glow) {
  // Drop repeated points (they have no edge normal); keep the colours in step.
  std::size_t n = 0;
  // With perPoint set, `colors` must point at colors_, because this loop compacts that array and
  // the later code reads the result through `colors`.
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    if (n > 0 && (pixels_[i] - pixels_[n - 1]).SqrLength() < 1e-6f) continue;
    pixels_[n] = pixels_[i];
    if (perPoint) colors_[n] = colors_[i];
    ++n;
  }
  while (n > 1 && (pixels_[n - 1] - pixels_[0]).SqrLength() < 1e-6f) --n;
  pixels_.resize(n);
  if (n < 3) return;
  const float area = SignedArea(pixels_);
  // An outline without area has no inside, so its normals could not be told outward from inward.
  if (std::fabs(area) < 1e-6f) return;
  MiterNormals(pixels_, true, area > 0 ? 1.f : -1.f, edges_, normals_);
  // Only a plain opaque fill may take this path: a glow, varying colours or a translucent colour
  // needs blending across its body.
  if (solidRun_ && glow <= 0 && !perPoint && blend_ == BlendMode::Alpha && Pack(colors[0]).a == 255)
    return EmitSolidFan(static_cast<int>(n), Pack(colors[0]));

  const int rows = glow > 0 ? 3 : 2;
  const int base = Begin(flatTexture_);
  const int in = static_cast<int>(n);
  const Rgba8 single = Pack(colors[0]);
  for (int row = 0; row < rows; ++row) {
    for (std::size_t i = 0; i < n; ++i) {
      const Rgba8 c = perPoint ? Pack(colors[i]) : single;
      Vector2 p;
      float alpha;
      if (glow > 0) {
        // Three rows shape the falloff: a glow 10 pixels wide is full at the edge, 30 percent at 4
        // pixels and gone at 10.
        static constexpr float kOffset[3] = {0.f, 0.4f, 1.f};
        static constexpr float kAlpha[3] = {1.f, 0.3f, 0.f};
        p = pixels_[i] + normals_[i] * (glow * kOffset[row]);
        alpha = kAlpha[row];
      } else {
        // The fringe straddles the true edge, half a pixel to each side, so the shape keeps its
        // apparent size and is half covered on the edge itself.
        p = pixels_[i] + normals_[i] * (row == 0 ? -0.5f * kFringe : 0.5f * kFringe);
        alpha = row == 0 ? 1.f : 0.f;
      }
      vertices_.push_back(Make(p, c, alpha));
    }
  }
  // The fan covers just the innermost row; the strips add the soft part around it. A feathered
  // quad takes 6 + 24 indices.
  int* out = AddIndices(static_cast<std::size_t>(3 * (in - 2)));
  for (int i = 1; i + 1 < in; ++i) {
    *out++ = base;
    *out++ = base + i;
    *out++ = base + i + 1;
  }
  for (int row = 0; row + 1 < rows; ++row) Strip(base + row * in, base + (row + 1) * in, in, true);
  CloseCommand();
}

// Strokes the polyline in pixels_: four rows of vertices (outer fringe, outer edge, inner edge,
// inner fringe) joined by three strips.
void ShapeBatch::EmitStroke(float halfWidth, Color color, bool closed) {
  // Repeats are dropped because an edge without length has no normal. A closed line also loses
  // trailing points that equal the first.
  std::size_t n = 0;
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    if (n > 0 && (pixels_[i] - pixels_[n - 1]).SqrLength() < 1e-6f) continue;
    pixels_[n++] = pixels_[i];
  }
  if (closed)
    while (n > 1 && (pixels_[n - 1] - pixels_[0]).SqrLength() < 1e-6f) --n;
  pixels_.resize(n);
  // A closed outline of two points would run back over itself, so it is not drawn.
  if (n < 2 || (closed && n < 3)) return;
  MiterNormals(pixels_, closed, 1.f, edges_, normals_);
  if (stamps_) return StampStroke(halfWidth, color, closed);

  // A half width of 2 puts the rows at 2.5, 1.5, -1.5 and -2.5. Below half a pixel the solid core
  // shrinks to nothing and coverage dims the line instead.
  const float solid = std::max(halfWidth - 0.5f * kFringe, 0.f);
  const float edge = halfWidth + 0.5f * kFringe;
  const float coverage = std::min(1.f, 2.f * halfWidth);  // hairlines fade rather than vanish
  const float offsets[4] = {edge, solid, -solid, -edge};
  const float alphas[4] = {0.f, coverage, coverage, 0.f};
  const int base = Begin(flatTexture_);
  const int in = static_cast<int>(n);
  const Rgba8 packed = Pack(color);
  for (int row = 0; row < 4; ++row)
    for (std::size_t i = 0; i < n; ++i)
      vertices_.push_back(Make(pixels_[i] + normals_[i] * offsets[row], packed, alphas[row]));
  for (int row = 0; row < 3; ++row) Strip(base + row * in, base + (row + 1) * in, in, closed);
  CloseCommand();
}

// Appends to local_ without clearing it, so several arcs can form one outline and callers clear it
// first. `segments` must be above zero. Eight segments give 9 points with the end and 8 without;
// full circles leave it out because it repeats the start.
void ShapeBatch::ArcPoints(Vector2 c, float radius, float startRad, float sweepRad, int segments,
                           bool includeEnd) {
  const int last = includeEnd ? segments : segments - 1;
  // Turn a unit vector step by step instead of a sine and cosine per point.
  const float step = sweepRad / static_cast<float>(segments);
  const float cs = std::cos(step), sn = std::sin(step);
  float dx = std::cos(startRad), dy = std::sin(startRad);
  for (int i = 0; i <= last; ++i) {
    local_.push_back({c.x + dx * radius, c.y + dy * radius});
    // Kept aside because the next line still needs the old dx; overwriting it early would bend the
    // rotation.
    const float nx = dx * cs - dy * sn;
    dy = dx * sn + dy * cs;
    dx = nx;
  }
}

void ShapeBatch::FillCircle(Vector2 center, float radius, Color color) {
  FillEllipse(center, radius, radius, color);
}

// Without stamps, a unit circle is made first and then stretched, with enough segments for the
// longer radius.
void ShapeBatch::FillEllipse(Vector2 center, float rx, float ry, Color color) {
  if (rx <= 0 || ry <= 0 || color.a <= 0 || ClippedOut()) return;
  if (stamps_) return StampEllipse(center, rx, ry, color, false);
  local_.clear();
  ArcPoints({0, 0}, 1, 0, 2 * kPi, Segments(std::max(rx, ry) * pixelScale_), false);
  for (Vector2& p : local_) p = {center.x + p.x * rx, center.y + p.y * ry};
  ToPixels(local_);
  EmitFan(&color, false, 0);
}

// Adds light around the ellipse in one of three ways: rings of vertices for a large halo, the halo
// stamp for a smaller one, or a widened fan without stamps. The first two take the outer size,
// radius plus glow, while the fan starts at the ellipse's own edge. The caller's blend is restored
// at the end.
void ShapeBatch::GlowEllipse(Vector2 center, float rx, float ry, float glowWidth, Color color) {
  if (rx <= 0 || ry <= 0 || color.a <= 0 || ClippedOut()) return;
  const BlendMode saved = blend_;
  blend_ = BlendMode::Additive;
  if (stamps_ && (std::max(rx, ry) + glowWidth) * pixelScale_ >= kShadedHaloFrom) {
    HaloFan(center, rx + glowWidth, ry + glowWidth, color);
  } else if (stamps_) {
    StampEllipse(center, rx + glowWidth, ry + glowWidth, color, true);
  } else {
    local_.clear();
    ArcPoints({0, 0}, 1, 0, 2 * kPi, Segments((std::max(rx, ry) + glowWidth) * pixelScale_), false);
    for (Vector2& p : local_) p = {center.x + p.x * rx, center.y + p.y * ry};
    ToPixels(local_);
    // A glow narrower than a pixel is widened to one, since a width of zero would make EmitFan
    // draw a plain fill.
    EmitFan(&color, false, std::max(glowWidth * pixelScale_, kFringe));
  }
  blend_ = saved;
}

void ShapeBatch::HaloFan(Vector2 center, float rx, float ry, Color color) {
  // The halo's profile is straight between its knots, so rings of vertices at the knots shade it
  // exactly; its soft rim hides a coarse polygon.
  const int n = ArcSegments(std::max(rx, ry) * pixelScale_ * kDefaultCurveTolerance / kHaloCurveTolerance);
  const Rgba8 packed = Pack(color);
  // Shaded by vertex colours alone, so this asks for no texture and opens its own command after
  // stamped shapes.
  const int base = Begin(kNoTexture);
  const Vector3 mid = transform_.Apply(Vector3{center.x, center.y, 0});
  // The centre takes the first knot's strength, so the halo is even from the middle out to the
  // first ring.
  vertices_.push_back(Make({mid.x, mid.y}, packed, kHaloKnots[0].alpha));
  for (const HaloKnot& k : kHaloKnots) {
    local_.clear();
    ArcPoints({0, 0}, k.at, 0, 2 * kPi, n, false);
    for (const Vector2& p : local_) {
      const Vector3 q = transform_.Apply(Vector3{center.x + p.x * rx, center.y + p.y * ry, 0});
      vertices_.push_back(Make({q.x, q.y}, packed, k.alpha));
    }
  }
  int* out = AddIndices(static_cast<std::size_t>(3 * n));
  // Triangles from the centre to the first ring, with the modulo closing the circle; the strips
  // then join ring to ring. Vertex i of ring r is base + 1 + r * n + i.
  for (int i = 0; i < n; ++i, out += 3) out[0] = base, out[1] = base + 1 + i, out[2] = base + 1 + (i + 1) % n;
  for (int r = 0; r + 1 < static_cast<int>(std::size(kHaloKnots)); ++r)
    Strip(base + 1 + r * n, base + 1 + (r + 1) * n, n, true);
  CloseCommand();
}

// The line is centred on `radius`: radius 10 and thickness 4 reach out to 12. A ring stamp is
// chosen by that outer size and the ratio 4 / 12; where none is returned, the circle is stroked.
void ShapeBatch::Ring(Vector2 center, float radius, float thickness, Color color) {
  if (radius <= 0 || thickness <= 0 || color.a <= 0 || ClippedOut()) return;
  const float outer = radius + thickness * 0.5f;
  if (stamps_) {
    if (const StampDisc* ring = stamps_->RingFor(outer * pixelScale_, thickness / outer))
      return StampQuad(*ring, center, outer, outer, color);
  }
  local_.clear();
  ArcPoints(center, radius, 0, 2 * kPi, Segments(outer * pixelScale_), false);
  ToPixels(local_);
  EmitStroke(thickness * 0.5f * pixelScale_, color, true);
}

// The centre is the first point, so the fan stays valid for sweeps beyond half a turn. A negative
// sweep runs the other way. Segments follow the share of the circle: if a full one takes 45, a
// quarter takes 12.
void ShapeBatch::FillPie(Vector2 center, float radius, float startDeg, float sweepDeg, Color color) {
  if (radius <= 0 || color.a <= 0 || sweepDeg == 0 || ClippedOut()) return;
  // The first and last point of a full turn would meet and leave a soft seam along the radius.
  if (std::fabs(sweepDeg) >= 359.99f) return FillCircle(center, radius, color);
  const int full = Segments(radius * pixelScale_);
  const int segments = std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweepDeg) / 360.f)));
  local_.clear();
  local_.push_back(center);
  ArcPoints(center, radius, startDeg * kDeg2Rad, sweepDeg * kDeg2Rad, segments, true);
  ToPixels(local_);
  EmitFan(&color, false, 0);
}

void ShapeBatch::Capsule(Vector2 a, Vector2 b, float radius, Color color) {
  if (radius <= 0 || color.a <= 0 || ClippedOut()) return;
  const Vector2 d = b - a;
  if (d.SqrLength() < 1e-12f) return FillCircle(a, radius, color);
  if (stamps_) return StampCapsule(a, b, radius, color);
  const float angle = std::atan2(d.y, d.x);
  // At least four segments keep the ends of very small limbs round.
  const int half = std::max(4, Segments(radius * pixelScale_) / 2);
  local_.clear();
  // Half a turn around b and then half a turn around a form one convex outline; the straight sides
  // are the gaps between the two arcs.
  ArcPoints(b, radius, angle - kPi / 2, kPi, half, true);
  ArcPoints(a, radius, angle + kPi / 2, kPi, half, true);
  ToPixels(local_);
  EmitFan(&color, false, 0);
}

// Replaces local_ with the outline, running from corner to corner in one direction. The radius is
// limited to half the shorter side, and without one the four plain corners are used.
void ShapeBatch::RoundedRectPoints(const Rect& r, float radius) {
  local_.clear();
  radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
  if (radius <= 0) {
    local_.insert(local_.end(), {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}});
    return;
  }
  const int quarter = std::max(2, Segments(radius * pixelScale_) / 4);
  ArcPoints({r.xMax() - radius, r.y + radius}, radius, -kPi / 2, kPi / 2, quarter, true);
  ArcPoints({r.xMax() - radius, r.yMax() - radius}, radius, 0, kPi / 2, quarter, true);
  ArcPoints({r.x + radius, r.yMax() - radius}, radius, kPi / 2, kPi / 2, quarter, true);
  ArcPoints({r.x + radius, r.y + radius}, radius, kPi, kPi / 2, quarter, true);
}

void ShapeBatch::FillRect(const Rect& r, Color color, float cornerRadius) {
  if (r.w <= 0 || r.h <= 0 || color.a <= 0 || ClippedOut()) return;
  const float radius = std::min({cornerRadius, r.w * 0.5f, r.h * 0.5f});
  // Corners under one pixel are not worth a disc stamp and fall through to the cases below.
  if (stamps_ && radius * pixelScale_ >= 1.f) {
    // A pill (a bar with round ends) is a limb lying along its length: a third of the triangles.
    if (radius >= std::min(r.w, r.h) * 0.5f) {
      const Vector2 c = r.center();
      // The offset from the centre to each round end: a bar of 20 by 6 with radius 3 gives (7, 0).
      // It is zero when both sides are equal, which makes the bar a disc.
      const Vector2 half = r.w >= r.h ? Vector2{r.w * 0.5f - radius, 0} : Vector2{0, r.h * 0.5f - radius};
      return half.SqrLength() > 0 ? StampCapsule(c - half, c + half, radius, color)
                                  : StampEllipse(c, radius, radius, color, false);
    }
    return StampRoundedRect(r, radius, color);
  }
  if (stamps_ && std::max(r.w, r.h) * pixelScale_ <= ShapeStamps::kSquareUpTo) {
    // A small rectangle (a lit window, a mark on the ground): one quad of the soft square.
    const StampDisc& sq = stamps_->square();
    return StampQuad(sq, r.center(), r.w * 0.5f, r.h * 0.5f, color);
  }
  // What is left is drawn as an outline: everything when stamps are off, and large rectangles with
  // sharp or nearly sharp corners.
  RoundedRectPoints(r, cornerRadius);
  ToPixels(local_);
  EmitFan(&color, false, 0);
}

// The colours follow the corners in the order given. The fan splits the rectangle along the
// diagonal from `bl` to `tr`, so points on that line mix just those two colours.
void ShapeBatch::FillRectGradient(const Rect& r, Color bl, Color br, Color tr, Color tl) {
  if (r.w <= 0 || r.h <= 0 || ClippedOut()) return;
  const std::array<Vector2, 4> pts{{{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}}};
  const std::array<Color, 4> cols{bl, br, tr, tl};
  FillPolygon(pts, cols);
}

void ShapeBatch::RadialRectOutline(const Rect& r, float amount, float startDeg, bool clockwise,
                                   std::vector<Vector2>& out) {
  out.clear();
  amount = Clamp01(amount);
  const Vector2 c = r.center();
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  const float dir = clockwise ? -1.f : 1.f;
  const float sweep = amount * 360.f;
  auto boundary = [&](float deg) {
    const float a = deg * kDeg2Rad;
    const float dx = std::cos(a), dy = std::sin(a);
    // How far the ray goes before it meets a vertical side. A ray running parallel gets a huge
    // distance, so the other side wins below.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return Vector2{c.x + dx * t, c.y + dy * t};
  };
  // The corners swept, in the order the fill reaches them.
  std::array<std::pair<float, Vector2>, 4> corners;
  const Vector2 pts[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  for (int i = 0; i < 4; ++i) {
    const float deg = std::atan2(pts[i].y - c.y, pts[i].x - c.x) / kDeg2Rad;
    // The angle from the start to the corner in the fill's direction, brought into 0 to 360.
    // Starting at 90 and going clockwise, a corner at 45 degrees is reached after 45 and one at
    // 135 after 315.
    float t = std::fmod((deg - startDeg) * dir, 360.f);
    if (t < 0) t += 360.f;
    corners[static_cast<std::size_t>(i)] = {t, pts[i]};
  }
  std::sort(corners.begin(), corners.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
  // Starting at the centre keeps the fan valid when the fill covers more than half of the
  // rectangle.
  out.push_back(c);
  out.push_back(boundary(startDeg));
  for (const auto& [t, p] : corners)
    if (t > 1e-3f && t < sweep - 1e-3f) out.push_back(p);
  out.push_back(boundary(startDeg + dir * sweep));
}

// The empty and full cases are settled first, because at both the start and end points coincide.
void ShapeBatch::FillRectRadial(const Rect& r, float amount, float startDeg, bool clockwise, Color color) {
  amount = Clamp01(amount);
  if (amount <= 0 || r.w <= 0 || r.h <= 0 || ClippedOut()) return;
  if (amount >= 1) return FillRect(r, color);
  RadialRectOutline(r, amount, startDeg, clockwise, local_);
  ToPixels(local_);
  EmitFan(&color, false, 0);
}

void ShapeBatch::Arc(Vector2 center, float radius, float startDeg, float sweepDeg, float thickness,
                     Color color) {
  if (radius <= 0 || thickness <= 0 || color.a <= 0 || sweepDeg == 0 || ClippedOut()) return;
  // An open stroke around a full circle would leave its two ends unjoined.
  if (std::fabs(sweepDeg) >= 359.99f) return Ring(center, radius, thickness, color);
  // Segments are counted for the outer edge, where straight pieces show most.
  const int full = Segments((radius + thickness * 0.5f) * pixelScale_);
  const int segments = std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweepDeg) / 360.f)));
  local_.clear();
  ArcPoints(center, radius, startDeg * kDeg2Rad, sweepDeg * kDeg2Rad, segments, true);
  ToPixels(local_);
  EmitStroke(thickness * 0.5f * pixelScale_, color, false);
}

// Texture coordinates come from the untransformed points, so the picture moves and turns with the
// shape. Rows run downward while y runs up: a point at the bottom of uvRect gets v = 1. The edges
// have no feathering.
void ShapeBatch::TexturedPolygon(TextureId texture, std::span<const Vector2> points, const Rect& uvRect,
                                 Color color) {
  if (texture == kNoTexture || points.size() < 3 || uvRect.w <= 0 || uvRect.h <= 0 || color.a <= 0 ||
      ClippedOut())
    return;
  const int base = Begin(texture);
  const Rgba8 packed = Pack(color);
  for (const Vector2& p : points) {
    const Vector3 q = transform_.Apply(Vector3{p.x, p.y, 0});
    Vertex v = Make({q.x, q.y}, packed, 1.f);
    v.u = (p.x - uvRect.x) / uvRect.w;
    v.v = 1.f - (p.y - uvRect.y) / uvRect.h;
    vertices_.push_back(v);
  }
  const int n = static_cast<int>(points.size());
  for (int i = 1; i + 1 < n; ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  CloseCommand();
}

// The line is centred on the rectangle's border, so half of the thickness lies outside it.
void ShapeBatch::StrokeRect(const Rect& r, float thickness, Color color, float cornerRadius) {
  if (r.w <= 0 || r.h <= 0 || thickness <= 0 || color.a <= 0 || ClippedOut()) return;
  RoundedRectPoints(r, cornerRadius);
  ToPixels(local_);
  EmitStroke(thickness * 0.5f * pixelScale_, color, true);
}

// Thickness is in local units and scaled to pixels; a closed line needs three distinct points or
// EmitStroke drops it.
void ShapeBatch::StrokePolyline(std::span<const Vector2> points, float thickness, Color color, bool closed) {
  if (points.size() < 2 || thickness <= 0 || color.a <= 0 || ClippedOut()) return;
  ToPixels(points);
  EmitStroke(thickness * 0.5f * pixelScale_, color, closed);
}

// Fills between an outline and a base as a strip of upright slices, so peaks and valleys are fine
// where a fan would fail. `bottoms` counts only if it has one value per top point; otherwise the
// slices reach down to baseY.
void ShapeBatch::FillSkyline(std::span<const Vector2> top, float baseY, Color color,
                             std::span<const float> bottoms) {
  if (top.size() < 2 || color.a <= 0 || ClippedOut()) return;
  const bool raised = bottoms.size() == top.size();
  const bool rising = top[0].y >= baseY;  // whether the outline lies above the base in these coordinates
  local_.clear();
  heights_.clear();
  for (std::size_t i = 0; i < top.size(); ++i) {
    const Vector2& p = top[i];
    if (!local_.empty() && (p - local_.back()).SqrLength() <= 1e-12f) continue;
    local_.push_back(p);
    // Pushed together with its point, so heights_ stays in step when repeats are skipped. A lower
    // edge beyond the base is held at the base, on whichever side that lies.
    heights_.push_back(!raised ? baseY : rising ? std::max(bottoms[i], baseY) : std::min(bottoms[i], baseY));
  }
  const std::size_t n = local_.size();
  if (n < 2) return;
  ToPixels(local_);
  MiterNormals(pixels_, false, 1.f, edges_, normals_);
  const Vector3 base0 = transform_.Apply(Vector3{local_[0].x, baseY, 0});
  // The first point decides for the whole line: if its normal looks toward the base, the normals
  // are turned round.
  if (Vector2::Dot(normals_[0], pixels_[0] - Vector2{base0.x, base0.y}) < 0)
    for (Vector2& v : normals_) v = -v;  // the fringe goes away from the base
  const int in = static_cast<int>(n);
  const Rgba8 packed = Pack(color);
  // The body from the base up to just inside the outline: a solid colour needs no blending, which
  // fills faster; the soft rim above it blends as usual.
  const BlendMode saved = blend_;
  if (color.a >= 0.999f && blend_ == BlendMode::Alpha) blend_ = BlendMode::Opaque;
  int base = Begin(flatTexture_);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 inner = pixels_[i] - normals_[i] * (0.5f * kFringe);
    const Vector3 p = transform_.Apply(Vector3{local_[i].x, heights_[i], 0});
    // A lower edge raised past the outline meets it there: the body is empty at that point.
    const bool past = raised && Vector2::Dot(Vector2{p.x, p.y} - inner, normals_[i]) >= 0;
    // Row 0 is the lower edge and the next row the line half a pixel inside the outline. Without
    // the swap, a raised lower edge would fold the slice over and fill above the roofline.
    vertices_.push_back(Make(past ? inner : Vector2{p.x, p.y}, packed, 1.f));
  }
  for (std::size_t i = 0; i < n; ++i)
    vertices_.push_back(Make(pixels_[i] - normals_[i] * (0.5f * kFringe), packed, 1.f));
  Strip(base, base + in, in, false);
  CloseCommand();
  blend_ = saved;
  // Asked for again because the blend may have changed and opened a new command. The inner row is
  // repeated below for the same reason: indices cannot reach into another command.
  base = Begin(flatTexture_);
  for (std::size_t i = 0; i < n; ++i)
    vertices_.push_back(Make(pixels_[i] - normals_[i] * (0.5f * kFringe), packed, 1.f));
  for (std::size_t i = 0; i < n; ++i)
    vertices_.push_back(Make(pixels_[i] + normals_[i] * (0.5f * kFringe), packed, 0.f));
  Strip(base, base + in, in, false);
  CloseCommand();
}

// Paints a band whose colour changes from row to row, blended evenly between neighbours. Spare
// heights or colours are ignored. The sides are hard, without a fringe.
void ShapeBatch::FillRows(float x0, float x1, std::span<const float> ys, std::span<const Color> colors) {
  const std::size_t rows = std::min(ys.size(), colors.size());
  if (rows < 2 || x1 <= x0 || ClippedOut()) return;
  const int base = Begin(flatTexture_);
  for (std::size_t i = 0; i < rows; ++i) {
    const Rgba8 c = Pack(colors[i]);
    for (const float x : {x0, x1}) {
      const Vector3 p = transform_.Apply(Vector3{x, ys[i], 0});
      vertices_.push_back(Make({p.x, p.y}, c, 1.f));
    }
  }
  int* out = AddIndices(6 * (rows - 1));
  for (int i = 0; i + 1 < static_cast<int>(rows); ++i, out += 6) {
    // Each row has its left vertex first, so row i starts at base + 2 * i and the next row two
    // later.
    const int l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    out[0] = l0, out[1] = r0, out[2] = r1, out[3] = l0, out[4] = r1, out[5] = l1;
  }
  CloseCommand();
}

// The foot sits 0.6 of the half width above `base`, and the body fills the rest up to `top`: base
// 0, top 50 and half 10 give a foot at 6 and a body of 44. A top that is too low still leaves a
// small body, so the shape does not turn over.
void ShapeBatch::Tongue(float x, float base, float top, float half, float sway, Color color) {
  if (half <= 0 || color.a <= 0 || ClippedOut()) return;
  const Vector2 foot{x, base + half * 0.6f};
  const float body = std::max(top - foot.y, half * 0.1f);
  if (!stamps_) {
    Vector2 outline[10];
    const int n = TongueOutline(foot, half, body, sway, 2, 4, outline, 10);
    return FillPolygon(std::span<const Vector2>(outline, static_cast<std::size_t>(n)), color);
  }
  // The stamp in three rows of quads: the foot keeps its shape, the body stretches to the tip, and
  // the rows shift sideways so the tongue bends (the outline leans by the square of the height).
  const StampTongue& t = stamps_->tongue();
  // Below the foot both directions use sx, so the round part keeps its proportions; above it the
  // height uses sy.
  const float sx = half / t.half, sy = body / t.body;
  const float reach = (t.half + ShapeStamps::kPad) * sx;
  const float lean = sway * 0.9f;  // between the left side's lean and the right side's
  struct Row {
    float y, shift, v;
  };
  // From bottom to tip, while the texture rows count downward. Halfway up the shift is a quarter
  // of the lean, the square of one half, which makes the bend curve.
  const Row rows[4] = {{foot.y - (t.bottom - t.footY) * sx, 0, t.bottom},
                       {foot.y, 0, t.footY},
                       {foot.y + body * 0.5f, lean * 0.25f, t.footY - t.body * 0.5f},
                       {foot.y + (t.footY - t.top) * sy, lean, t.top}};
  const int base0 = Begin(flatTexture_);
  const Rgba8 packed = Pack(color);
  for (const Row& r : rows) {
    PushStampVertex({x + r.shift - reach, r.y}, packed, t.cx - t.half - ShapeStamps::kPad, r.v);
    PushStampVertex({x + r.shift + reach, r.y}, packed, t.cx + t.half + ShapeStamps::kPad, r.v);
  }
  for (int r = 0; r < 3; ++r) Strip(base0 + 2 * r, base0 + 2 * r + 2, 2, false);
  CloseCommand();
}

void ShapeBatch::Glow(Vector2 center, float radius, float glowWidth, Color color) {
  GlowEllipse(center, radius, radius, glowWidth, color);
}

// Fills the polygon with added light and lets it fade outward over glowWidth, at least one pixel.
// The outline obeys the same fan rule as FillPolygon.
void ShapeBatch::GlowPolygon(std::span<const Vector2> points, float glowWidth, Color color) {
  if (points.size() < 3 || color.a <= 0 || ClippedOut()) return;
  const BlendMode saved = blend_;
  blend_ = BlendMode::Additive;
  ToPixels(points);
  EmitFan(&color, false, std::max(glowWidth * pixelScale_, kFringe));
  blend_ = saved;
}

// Corners must go around the quad, because the two triangles share the line from corner 0 to
// corner 2. Coordinates are used as given, and the edges are not feathered.
void ShapeBatch::TexturedQuad(TextureId texture, const Vector2 corners[4], const Vector2 uvs[4],
                              Color color) {
  if (texture == kNoTexture || color.a <= 0 || ClippedOut()) return;
  const int base = Begin(texture);
  const Rgba8 packed = Pack(color);
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = transform_.Apply(Vector3{corners[i].x, corners[i].y, 0});
    Vertex v = Make({p.x, p.y}, packed, 1.f);
    v.u = uvs[i].x;
    v.v = uvs[i].y;
    vertices_.push_back(v);
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  CloseCommand();
}

// Wraps the picture by cutting the rectangle, so texture coordinates stay within 0 to 1. Shifted
// along both axes it takes four quads.
void ShapeBatch::TexturedRectScrolled(TextureId texture, const Rect& r, Vector2 offset, Color color) {
  // Along each axis the shifted picture wraps once inside the rectangle: at most two pieces.
  struct Piece {
    float s0, s1, t0, t1;  // span of the rectangle (0..1) and of the texture (0..1, y up)
  };
  auto split = [](float off, Piece out[2]) {
    // Keeps the fraction, also for negative offsets: -0.25 becomes 0.75. With 0.25 the first piece
    // covers 0 to 0.75 of the rectangle from texture 0.25 to 1, and the second covers the rest
    // from 0 to 0.25.
    const float f = off - std::floor(off);
    if (f < 1e-6f) {
      out[0] = {0, 1, 0, 1};
      return 1;
    }
    out[0] = {0, 1 - f, f, 1};
    out[1] = {1 - f, 1, 0, f};
    return 2;
  };
  Piece px[2], py[2];
  const int nx = split(offset.x, px), ny = split(offset.y, py);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const float x0 = r.x + r.w * px[i].s0, x1 = r.x + r.w * px[i].s1;
      const float y0 = r.y + r.h * py[j].s0, y1 = r.y + r.h * py[j].s1;
      const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      // Texture rows run top to bottom, the offset runs bottom to top.
      const float v0 = 1 - py[j].t0, v1 = 1 - py[j].t1;
      const Vector2 uvs[4] = {{px[i].t0, v0}, {px[i].t1, v0}, {px[i].t1, v1}, {px[i].t0, v1}};
      TexturedQuad(texture, corners, uvs, color);
    }
}

// The smallest upright rectangle around the four moved corners. It takes all four because a turn
// can make any of them the outermost: a unit square turned by 45 degrees gives sides of about
// 1.41.
Rect TransformedBounds(const Affine2& m, const Rect& r) {
  const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector2& c : corners) {
    const Vector3 p = m.Apply(Vector3{c.x, c.y, 0});
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace vorlix
