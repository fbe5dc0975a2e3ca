// Shapes drawn as stamped quads must cover the same pixels as the shapes they stand for. The
// checks sample the batch the way a filtering device would: find the triangle under a pixel,
// interpolate its texture coordinates and read the stamp's alpha there (bilinear).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/ShapeStamps.h"

namespace vorlix {
namespace {

// Checks that shapes drawn from a texture of ready-made stamps look like the shapes asked for,
// using no real graphics device. The fixture uploads the stamps, hands them to the batch, and
// after each draw Coverage walks the batch's commands and triangles and reads the stamp's alpha
// through AlphaAt. The upload comes first so that the stamps have a texture for the batch's
// commands to name. The later tests leave the batch aside and look at the stamps themselves: their
// clear margins, which one is picked for a size, painting on a helper thread, and the upload,
// forget and release cycle.
class Stamped : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stamps.Upload(device));
    batch.UseStamps(&stamps);
  }

  // Texel centres lie at half positions, hence the shift by 0.5. At tx = 10.5 the result is texel
  // 10 alone; at tx = 11 it is half of texel 10 and half of texel 11. Floor is used because a
  // plain cast would round a negative x such as -0.3 up to 0 instead of down to -1, giving a
  // negative fraction. The clamp repeats the edge texels, as a device does at the border of a
  // texture.
  float AlphaAt(float tx, float ty) const {  // bilinear, texels
    auto texel = [&](int x, int y) {
      x = std::clamp(x, 0, stamps.width() - 1);
      y = std::clamp(y, 0, stamps.height() - 1);
      return stamps.pixels()[(static_cast<std::size_t>(y) * stamps.width() + x) * 4 + 3] / 255.f;
    };
    const float x = tx - 0.5f, y = ty - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
           (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
  }

  /// The coverage the batch gives the pixel point `p` (0 where no triangle lies).
  float Coverage(Vector2 p) const {
    const auto v = batch.vertices();
    const auto idx = batch.indices();
    // The first triangle that holds the point decides the answer, in drawing order, and nothing is
    // blended. A probe must therefore lie where no earlier piece covers it with a different alpha.
    // The command's texture is not looked at either: plain triangles read the stamps too, and
    // count in full only if their texture coordinates fall on an opaque texel.
    for (const ShapeBatch::Command& c : batch.commands()) {
      for (int k = 0; k + 2 < c.indexCount; k += 3) {
        // Indices count from the command's own first vertex, so that offset is added before the
        // lookup.
        const Vertex& a =
            v[static_cast<std::size_t>(c.firstVertex + idx[static_cast<std::size_t>(c.firstIndex + k)])];
        const Vertex& b =
            v[static_cast<std::size_t>(c.firstVertex + idx[static_cast<std::size_t>(c.firstIndex + k + 1)])];
        const Vertex& d =
            v[static_cast<std::size_t>(c.firstVertex + idx[static_cast<std::size_t>(c.firstIndex + k + 2)])];
        // Twice the triangle's signed area. A triangle with practically none is skipped, since the
        // weights below divide by it.
        const float den = (b.y - d.y) * (a.x - d.x) + (d.x - b.x) * (a.y - d.y);
        if (std::fabs(den) < 1e-9f) continue;
        // The weights say how much each corner contributes at `p` and add up to one; all three are
        // non-negative exactly when the point is inside, whichever way the triangle winds.
        const float w0 = ((b.y - d.y) * (p.x - d.x) + (d.x - b.x) * (p.y - d.y)) / den;
        const float w1 = ((d.y - a.y) * (p.x - d.x) + (a.x - d.x) * (p.y - d.y)) / den;
        const float w2 = 1 - w0 - w1;
        // The small tolerance keeps a point on the edge between two triangles from being lost to
        // rounding and read as uncovered.
        if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
        const float u = (w0 * a.u + w1 * b.u + w2 * d.u) * static_cast<float>(stamps.width());
        const float t = (w0 * a.v + w1 * b.v + w2 * d.v) * static_cast<float>(stamps.height());
        // Texture alpha times vertex alpha, as a device would multiply them. A shape can thus fade
        // through its stamp or through its corners, and both are measured alike.
        const float vertexAlpha = (w0 * a.a + w1 * b.a + w2 * d.a) / 255.f;
        return AlphaAt(u, t) * vertexAlpha;
      }
    }
    return 0;
  }

  // The second argument says that the device filters textures, which the renderer needs before it
  // uses stamps at all.
  HeadlessRenderDevice device{{1280, 720}, true};
  ShapeStamps stamps;
  ShapeBatch batch;
};

// The tolerance means that an edge expected at 0.5 passes from 0.3 to 0.7, while full cover must
// reach 0.8 and clear ground must stay at or below 0.2.
struct Probe {
  Vector2 at;
  float coverage;  // expected, within 0.2
};

// `triangles` is an exact figure, not a limit: drawing a shape with more or fewer fails even if
// every probe is right.
struct StampCase {
  std::string name;
  std::function<void(ShapeBatch&)> draw;
  std::size_t triangles;
  std::vector<Probe> probes;
};

TEST_F(Stamped, ShapesCoverWhatTheyDescribeWithFewTriangles) {
  // The limb runs from (50, 50) to (150, 90), so `axis` points along it, about (0.93, 0.37), and
  // `across` is the same vector turned a quarter. `mid` is its middle point. Probes written with
  // them stay correct in the slanted direction.
  const Vector2 axis = Vector2{100, 40}.Normalized(), across{-axis.y, axis.x};
  const Vector2 mid{100, 70};
  const std::vector<StampCase> cases = {
      {"circle",
       [](ShapeBatch& b) {
         // An octagon splits into 8 - 2 = 6 triangles. The probe at 114.1 is on the rim
         // diagonally: 20 times 0.707 is 14.1 along both x and y.
         b.FillCircle({100, 100}, 20, {1, 1, 1, 1});
       },
       6,
       {{{100, 100}, 1},
        {{117, 100}, 1},
        {{120, 100}, 0.5f},
        {{114.1f, 114.1f}, 0.5f},
        {{123, 100}, 0},
        {{100, 77}, 0}}},
      // Small stamps are one triangle reaching into their cell's spare room.
      {"tiny circle",
       [](ShapeBatch& b) {
         b.FillCircle({50, 50}, 3, {1, 1, 1, 1});
       },
       1,
       {{{50, 50}, 1}, {{52, 50}, 1}, {{50, 47}, 0.5f}, {{55, 50}, 0}, {{54, 54}, 0}, {{45, 45}, 0}}},
      {"limb",
       [](ShapeBatch& b) {
         // The diagonal probes divide by the square root of 2 because axis plus across has that
         // length. They thus lie 6 and 10 from the end's centre, inside and outside the radius of
         // 8.
         b.Capsule({50, 50}, {150, 90}, 8, {1, 1, 1, 1});
       },
       4,
       {{mid, 1},
        {mid + across * 6, 1},
        {mid + across * 8, 0.5f},
        {mid - across * 11, 0},
        {Vector2{150, 90} + axis * 6, 1},
        {Vector2{150, 90} + axis * 11, 0},
        {Vector2{50, 50} - axis * 6, 1},
        {Vector2{50, 50} - axis * 11, 0},
        {Vector2{150, 90} + (axis + across) * (6 / std::sqrt(2.f)), 1},  // the round end, off the axis
        {Vector2{150, 90} + (axis - across) * (10 / std::sqrt(2.f)), 0},
        {Vector2{150, 90} + across * 13, 0}}},
      {"rounded panel",
       [](ShapeBatch& b) {
         // Eighteen triangles make nine quads. The corner's circle is centred at (55, 55) with
         // radius 15: (47, 47) is 11.3 away and covered, (43, 43) is 17 away and clear.
         b.FillRect({40, 40, 120, 60}, {1, 1, 1, 1}, 15);
       },
       18,
       {{{100, 70}, 1},
        {{100, 42}, 1},
        {{100, 40}, 0.5f},
        {{100, 37}, 0},
        {{47, 47}, 1},
        {{43, 43}, 0},
        {{158, 98}, 0}}},
      {"pill",
       [](ShapeBatch& b) {
         // The radius is half the height, so the ends are full half circles and no straight side
         // is left there. (44, 44) is 15.6 from the centre (55, 55), just outside.
         b.FillRect({40, 40, 120, 30}, {1, 1, 1, 1}, 15);
       },
       4,
       {{{100, 55}, 1},
        {{100, 41}, 1},
        {{100, 40}, 0.5f},
        {{100, 37}, 0},
        {{42, 55}, 1},
        {{40, 55}, 0.5f},
        {{37, 55}, 0},
        {{44, 44}, 0},
        {{158, 55}, 1},
        {{163, 55}, 0}}},
      {"standing pill",
       [](ShapeBatch& b) {
         // A radius of 30 is more than a rectangle 20 wide can hold, and the probes expect it to
         // act as 10: (42, 42) is 11.3 from the end's centre (50, 50), so it must be clear.
         b.FillRect({40, 40, 20, 60}, {1, 1, 1, 1}, 30);
       },
       4,
       {{{50, 70}, 1},
        {{50, 98}, 1},
        {{50, 100}, 0.5f},
        {{50, 103}, 0},
        {{40, 70}, 0.5f},
        {{37, 70}, 0},
        {{42, 42}, 0},
        {{50, 41}, 1}}},
      {"small rectangle",
       [](ShapeBatch& b) {
         // One triangle around a rectangle has to reach well beyond it. The probes at (36, 18) and
         // (20, 30) check that nothing shows out there.
         b.FillRect({10, 10, 20, 12}, {1, 1, 1, 1});
       },
       1,
       {{{20, 16}, 1},
        {{11, 11}, 1},
        {{10, 16}, 0.5f},
        {{8.5f, 16}, 0},
        {{29, 16}, 1},
        {{31.5f, 16}, 0},
        {{20, 23.5f}, 0},
        {{29, 21}, 1},
        {{36, 18}, 0},
        {{20, 30}, 0}}},
      {"ring",
       [](ShapeBatch& b) {
         // The radius is that of the band's middle line: with a thickness of 3 the ring covers
         // 18.5 to 21.5 from the centre, so 16 and 24 are clear.
         b.Ring({200, 200}, 20, 3, {1, 1, 1, 1});
       },
       6,
       {{{220, 200}, 1}, {{200, 180}, 1}, {{200, 200}, 0}, {{216, 200}, 0}, {{224, 200}, 0}}},
      // A big ring leaves out its middle and corners: a band of eight quads that still covers all of it.
      {"big ring",
       [](ShapeBatch& b) {
         // Thickness 4 around radius 70 covers 68 to 72, which is why 72 is expected at one half
         // and 65 and 75 at nothing.
         b.Ring({300, 300}, 70, 4, {1, 1, 1, 1});
       },
       16,
       [] {
         std::vector<Probe> probes = {{{300, 300}, 0}, {{228, 228}, 0}};
         // Steps of 7.5 degrees include each multiple of 22.5, where the corners and the middles
         // of an octagon's sides fall.
         for (float deg = 0; deg < 360; deg += 7.5f) {  // the octagons' corners included
           const Vector2 dir{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
           for (auto [radius, coverage] :
                {std::pair{70.f, 1.f}, {71.f, 1.f}, {69.f, 1.f}, {72.f, 0.5f}, {75.f, 0.f}, {65.f, 0.f}})
             probes.push_back({Vector2{300, 300} + dir * radius, coverage});
         }
         return probes;
       }()},
      // A big disc is an octagon around its stamp, which leaves out the square's clear corners.
      {"big circle",
       [](ShapeBatch& b) {
         b.FillCircle({300, 300}, 60, {1, 1, 1, 1});
       },
       6,
       [] {
         std::vector<Probe> probes = {{{300, 300}, 1}, {{360, 360}, 0}, {{242, 242}, 0}};
         for (float deg = 0; deg < 360; deg += 7.5f) {  // the octagon's corners included
           const Vector2 dir{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
           for (auto [radius, coverage] : {std::pair{58.f, 1.f}, {60.f, 0.5f}, {62.f, 0.f}})
             probes.push_back({Vector2{300, 300} + dir * radius, coverage});
         }
         return probes;
       }()},
      {"oval",
       [](ShapeBatch& b) {
         b.FillEllipse({100, 100}, 30, 10, {1, 1, 1, 1});
       },
       6,
       {{{125, 100}, 1}, {{135, 100}, 0}, {{100, 108}, 1}, {{100, 113}, 0}}},
      {"stroke",
       [](ShapeBatch& b) {
         // The width is the full one, so a stroke of 6 covers 3 on either side of y = 20 and its
         // edge is at 23.
         const Vector2 line[2] = {{20, 20}, {120, 20}};
         b.StrokePolyline(line, 6, {1, 1, 1, 1}, false);
       },
       2,
       {{{70, 20}, 1}, {{70, 22}, 1}, {{70, 23}, 0.5f}, {{70, 25}, 0}}},
      // A tongue 20 wide on a foot at y 100, its tip at y 20 leaning 10 to the right (y runs down
      // here, so the tip is "below" the foot in these coordinates).
      {"flame tongue",
       [](ShapeBatch& b) {
         // The pairs of clear probes follow the lean as the tongue narrows: at y 110 the clear
         // points are 88 and 112, at y 150 they are 97.5 and 109, with 103.5 covered between them.
         b.Tongue(100, 100, 180, 10, 10, {1, 1, 1, 1});
       },
       6,
       {{{100, 110}, 1},
        {{91, 106}, 1},
        {{100, 96.5f}, 0},
        {{112, 110}, 0},
        {{88, 110}, 0},
        {{101, 140}, 1},
        {{108, 140}, 0},
        {{94, 140}, 0},
        {{103.5f, 150}, 1},
        {{109, 150}, 0},
        {{97.5f, 150}, 0},
        {{109, 184}, 0}}},
      {"turned and zoomed",
       [](ShapeBatch& b) {
         // The matrix doubles lengths, so the half axes 10 and 5 become 20 and 10. The probes
         // therefore go to 17 and 23 along the turned long axis, and to 8 and 12 along the short
         // one.
         Affine2 m;  // 2x, turned 30 degrees, moved to (300, 300)
         const float c = 2 * std::cos(0.5236f), s = 2 * std::sin(0.5236f);
         m.a = c, m.b = s, m.c = -s, m.d = c, m.tx = 300, m.ty = 300;
         b.SetTransform(m);
         b.FillEllipse({0, 0}, 10, 5, {1, 1, 1, 1});
       },
       6,
       {{{300, 300}, 1},
        {Vector2{300, 300} + Vector2{std::cos(0.5236f), std::sin(0.5236f)} * 17, 1},
        {Vector2{300, 300} + Vector2{std::cos(0.5236f), std::sin(0.5236f)} * 23, 0},
        {Vector2{300, 300} + Vector2{-std::sin(0.5236f), std::cos(0.5236f)} * 8, 1},
        {Vector2{300, 300} + Vector2{-std::sin(0.5236f), std::cos(0.5236f)} * 12, 0}}},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.name);
    batch.Clear();
    c.draw(batch);
    // Stops the case if the shape was split into several commands or drew none, because the next
    // line reads the first one.
    ASSERT_EQ(batch.commands().size(), 1u);
    EXPECT_EQ(batch.commands()[0].texture, stamps.texture());
    EXPECT_EQ(batch.indices().size(), 3 * c.triangles);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << "at " << p.at.x << "," << p.at.y);
      EXPECT_NEAR(Coverage(p.at), p.coverage, 0.2f);
    }
  }
}

TEST_F(Stamped, AWideHaloIsShadedFromItsVerticesWithTheStampedProfile) {
  const Vector2 c{400, 360};
  auto coverageAt = [&](float outer, float share, float deg) {
    return Coverage(c + Vector2{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)} * (outer * share));
  };
  // The radii add up: 30 + 50 gives 80 here and 60 + 100 gives 160 below. Both have the same ratio
  // of core to fade, so coverage can be compared at equal shares of the radius.
  batch.Glow(c, 30, 50, {1, 1, 1, 1});  // 80 pixels across its radius: stamped
  ASSERT_EQ(batch.commands().size(), 1u);
  ASSERT_EQ(batch.commands()[0].texture, stamps.texture());
  std::vector<float> stamped;
  // Shares run a little past 1 so that the clear ground outside the halo is compared too. The loop
  // further down steps in the same way, which keeps index `i` at the same share.
  for (float share = 0; share <= 1.1f; share += 0.05f) stamped.push_back(coverageAt(80, share, 10));

  batch.Clear();
  batch.Glow(c, 60, 100, {1, 1, 1, 1});  // 160 across: a fan of plain triangles
  ASSERT_EQ(batch.commands().size(), 1u);
  EXPECT_EQ(batch.commands()[0].texture, kNoTexture);
  EXPECT_EQ(batch.commands()[0].blend, BlendMode::Additive);
  EXPECT_LT(batch.indices().size(), 3u * 200);
  // Several directions are tried because a fan's flat pieces could stray from the round profile at
  // some angles and not at others.
  for (float deg : {10.f, 100.f, 222.5f, 300.f}) {
    std::size_t i = 0;
    for (float share = 0; share <= 1.1f; share += 0.05f, ++i) {
      SCOPED_TRACE(testing::Message() << share << " of the radius at " << deg << " degrees");
      EXPECT_NEAR(coverageAt(160, share, deg), stamped[i], 0.05f);
    }
  }
}

// A red circle, a green polygon and a blue capsule fit in one command, since colour travels with
// the vertices and all three use the one texture. Switching stamping off breaks the run, as the
// plain shape has no texture, and the switch lasts only until Clear.
TEST_F(Stamped, PlainShapesShareTheStampTextureUnlessStampingIsOff) {
  const Vector2 tri[3] = {{0, 0}, {40, 0}, {0, 40}};
  batch.FillCircle({10, 10}, 5, {1, 0, 0, 1});
  batch.FillPolygon(tri, {0, 1, 0, 1});
  batch.Capsule({0, 0}, {30, 30}, 3, {0, 0, 1, 1});
  ASSERT_EQ(batch.commands().size(), 1u);
  // The point is inside the triangle because 30 + 5 is less than 40, and it is well clear of the
  // circle drawn before it.
  EXPECT_NEAR(Coverage({30, 5}), 1.f, 0.01f);  // the polygon samples the white patch

  batch.SetStamping(false);
  batch.FillCircle({100, 100}, 20, {1, 1, 1, 1});
  ASSERT_EQ(batch.commands().size(), 2u);
  EXPECT_EQ(batch.commands()[1].texture, kNoTexture);
  EXPECT_GT(batch.commands()[1].indexCount, 30);  // back to a feathered fan
  batch.Clear();                                  // a new frame stamps again
  batch.FillCircle({100, 100}, 20, {1, 1, 1, 1});
  EXPECT_EQ(batch.commands()[0].texture, stamps.texture());
}

// An opaque colour gives two commands, the body without blending and then the soft rim with it.
// Coverage one half at (50, 40) is the peak of the outline itself. With alpha 0.5 the body has to
// blend as well, so everything fits in one command.
TEST_F(Stamped, ASolidSkylineFillsItsBodyUnblendedAndBlendsOnlyItsRim) {
  const Vector2 top[3] = {{0, 50}, {50, 40}, {100, 50}};
  batch.FillSkyline(top, 100, {0.4f, 0.3f, 0.5f, 1});
  ASSERT_EQ(batch.commands().size(), 2u);
  EXPECT_EQ(batch.commands()[0].blend, BlendMode::Opaque);
  EXPECT_EQ(batch.commands()[1].blend, BlendMode::Alpha);
  EXPECT_NEAR(Coverage({50, 70}), 1.f, 0.01f);
  EXPECT_NEAR(Coverage({50, 99}), 1.f, 0.01f);
  EXPECT_NEAR(Coverage({50, 40}), 0.5f, 0.1f);
  EXPECT_NEAR(Coverage({50, 38}), 0.f, 0.01f);

  batch.Clear();  // see-through: one ordinary run
  batch.FillSkyline(top, 100, {0.4f, 0.3f, 0.5f, 0.5f});
  ASSERT_EQ(batch.commands().size(), 1u);
  EXPECT_EQ(batch.commands()[0].blend, BlendMode::Alpha);
}

TEST_F(Stamped, RingsWithoutAFittingStampAreBandsOfTheDiscProfile) {
  // Too wide to stamp without blurring, and too thin a ring for any stamp.
  for (auto [radius, thickness] : {std::pair{150.f, 3.f}, std::pair{40.f, 0.5f}}) {
    SCOPED_TRACE(radius);
    batch.Clear();
    batch.Ring({400, 300}, radius, thickness, {1, 1, 1, 1});
    ASSERT_EQ(batch.commands().size(), 1u);
    EXPECT_GT(batch.indices().size(), 6u);
    // A ring thinner than a pixel cannot cover one fully: thickness 0.5 is expected to give 0.5,
    // while 3 is capped at 1.
    EXPECT_NEAR(Coverage({400 + radius, 300}), std::min(1.f, thickness), 0.2f);
    // A point 1.5 beyond the outer edge, which is half a thickness outside the radius: 400 + 150 +
    // 1.5 + 1.5 = 553 for the first ring.
    EXPECT_NEAR(Coverage({400 + radius + thickness * 0.5f + 1.5f, 300}), 0.f, 0.05f);
    EXPECT_NEAR(Coverage({400, 300}), 0.f, 0.01f);
  }
}

// A round stamp drawn as an octagon whose sides touch the circle of its reach (its radius and the
// padding): every texel a pixel outside that circle could sample, a texel's filtering included,
// must be clear, or the octagon would cut off part of the picture its square showed.
TEST(ShapeStamps, RoundStampsAreClearOutsideTheCircleOfTheirReach) {
  const ShapeStamps stamps;
  std::vector<std::pair<std::string, StampDisc>> round = {{"halo", stamps.halo()}};
  for (const float r : {20.f, 40.f, 80.f, 160.f, 300.f})
    round.emplace_back("disc " + std::to_string(r), stamps.DiscFor(r));
  // RingFor returns null where no ring stamp suits, so only the combinations that have one are
  // added.
  for (const float outer : {40.f, 64.f, 100.f})
    for (const float thickness : {0.03f, 0.1f, 0.3f})
      if (const StampDisc* ring = stamps.RingFor(outer, thickness)) round.emplace_back("ring", *ring);
  ASSERT_GE(round.size(), 7u) << "the halo, five discs and a ring at least";
  for (const auto& [name, d] : round) {
    SCOPED_TRACE(name);
    if (d.room >= 2) continue;  // a roomy stamp is one triangle, not an octagon
    const float reach = d.radius + ShapeStamps::kPad;
    int clearTexels = 0;
    for (int y = static_cast<int>(d.cy - reach); y < static_cast<int>(d.cy + reach); ++y)
      for (int x = static_cast<int>(d.cx - reach); x < static_cast<int>(d.cx + reach); ++x) {
        const float dx = static_cast<float>(x) + 0.5f - d.cx, dy = static_cast<float>(y) + 0.5f - d.cy;
        // Filtering at a point reads texels whose centres are less than one texel away in x and in
        // y, so at most 1.41 in a straight line. Leaving out just those closer than reach - 1.5
        // therefore checks each texel that a point outside the circle can touch.
        if (std::sqrt(dx * dx + dy * dy) < reach - 1.5f) continue;
        const int alpha = stamps.pixels()[(static_cast<std::size_t>(y) * stamps.width() + x) * 4 + 3];
        EXPECT_EQ(alpha, 0) << "texel " << x << "," << y;
        ++clearTexels;
      }
    // Without this a loop that skipped all of its texels would pass unnoticed.
    EXPECT_GT(clearTexels, 0);
  }
}

// A size goes to the smallest disc that is at least as large: 20 gets 32, and 32 gets 32 itself,
// so the limit is inclusive. Below the range the smallest serves, above it the largest. Rings are
// stricter and give null when too thin, too thick or too wide, and callers must check for that.
TEST(ShapeStamps, PicksTheSmallestDiscAndOnlyRingsItDrawsTrue) {
  const ShapeStamps s;
  EXPECT_EQ(s.DiscFor(0.3f).radius, 2.f);
  EXPECT_EQ(s.DiscFor(20).radius, 32.f);
  EXPECT_EQ(s.DiscFor(32).radius, 32.f);
  EXPECT_EQ(s.DiscFor(5000).radius, 256.f);  // the largest, scaled up
  for (float t : {0.026f, 0.03f, 0.05f, 0.095f, 0.2f, 0.24f}) {
    const StampDisc* ring = s.RingFor(50, t);
    ASSERT_NE(ring, nullptr) << t;
  }
  EXPECT_EQ(s.RingFor(50, 0.01f), nullptr);
  EXPECT_EQ(s.RingFor(50, 0.6f), nullptr);
  EXPECT_EQ(s.RingFor(200, 0.1f), nullptr);
  // The white patch is opaque, and a disc's rim falls between two texels, so filtering halves it
  // exactly at the radius.
  const auto alpha = [&](float x, float y) {
    // The cast drops the fraction and picks the texel containing the point, with no filtering, so
    // this reads the stored bytes themselves.
    return s.pixels()[(static_cast<std::size_t>(y) * s.width() + static_cast<std::size_t>(x)) * 4 + 3];
  };
  EXPECT_EQ(alpha(s.whiteU() * s.width(), s.whiteV() * s.height()), 255);
  const StampDisc& d = s.DiscFor(64);
  EXPECT_EQ(alpha(d.cx, d.cy), 255);
  EXPECT_GE(alpha(d.cx + d.radius - 1, d.cy), 250);
  EXPECT_EQ(alpha(d.cx + d.radius, d.cy), 0);
}

TEST(ShapeStamps, RendererStampsOnlyOnDevicesThatFilter) {
  for (bool filters : {false, true}) {
    SCOPED_TRACE(filters);
    Engine engine;
    HeadlessRenderDevice device({640, 360}, filters);
    {
      // The inner block ends the renderer before the textures are counted again, while the device
      // lives on.
      Renderer renderer(engine, device, nullptr, nullptr, nullptr);
      EXPECT_EQ(device.LiveTextures(), filters ? 1 : 0);
    }
    EXPECT_EQ(device.LiveTextures(), 0);  // the stamps go with the renderer
  }
}

/// Keeps the pixels of every texture it is given.
class UploadRecorder : public HeadlessRenderDevice {
 public:
  // Made as a filtering device, otherwise the renderer would upload no stamps and there would be
  // nothing to record.
  UploadRecorder() : HeadlessRenderDevice({640, 360}, true) {}
  // The bytes are copied before the call is passed on, four for each pixel, so the record stays
  // valid after the stamps drop theirs. A texture created without pixels is not recorded.
  TextureId CreateTexture(int w, int h, const std::uint8_t* rgba) override {
    if (rgba) uploads.emplace_back(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
    return HeadlessRenderDevice::CreateTexture(w, h, rgba);
  }
  std::vector<std::vector<std::uint8_t>> uploads;
};

/// Every stamp where `b` has it.
void ExpectSameLayout(const ShapeStamps& a, const ShapeStamps& b) {
  auto same = [](const StampDisc& x, const StampDisc& y) {
    EXPECT_EQ(x.radius, y.radius);
    EXPECT_EQ(x.cx, y.cx);
    EXPECT_EQ(x.cy, y.cy);
    EXPECT_EQ(x.room, y.room);
    EXPECT_EQ(x.hole, y.hole);
  };
  for (float r : {1.f, 5.f, 17.f, 100.f, 300.f}) same(a.DiscFor(r), b.DiscFor(r));
  // Dereferenced without a check because these thicknesses are among those for which a ring at 50
  // is known to exist; others could give null.
  for (float t : {0.026f, 0.05f, 0.2f}) same(*a.RingFor(50, t), *b.RingFor(50, t));
  same(a.halo(), b.halo());
  same(a.square(), b.square());
  EXPECT_EQ(a.tongue().cx, b.tongue().cx);
  EXPECT_EQ(a.tongue().footY, b.tongue().footY);
  EXPECT_EQ(a.whiteU(), b.whiteU());
  EXPECT_EQ(a.whiteV(), b.whiteV());
  EXPECT_EQ(a.spareArea().y, b.spareArea().y);
}

// Painting in the background must not change the result. The layout is compared before the pixels
// are asked for, and asking for them must then give the finished picture, not a half-painted one.
// Several rounds give the two threads a chance to meet in different orders.
TEST(ShapeStamps, PaintedOnAHelperThreadAsAtOnce) {
  const ShapeStamps atOnce;
  ASSERT_EQ(atOnce.pixels().size(), static_cast<std::size_t>(atOnce.width()) * atOnce.height() * 4);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const ShapeStamps behind(ShapeStamps::Painting::InBackground);
    ExpectSameLayout(behind, atOnce);  // the layout is there before the pixels
    EXPECT_TRUE(behind.pixels() == atOnce.pixels());
  }
  // Dropped while still painting: the painting ends before the stamps go.
  for (int round = 0; round < 3; ++round) ShapeStamps dropped(ShapeStamps::Painting::InBackground);
}

TEST(ShapeStamps, UploadedPixelsAreForgottenAndPaintedAgainWhenNeeded) {
  const ShapeStamps reference;
  UploadRecorder device;
  ShapeStamps stamps(ShapeStamps::Painting::InBackground);
  ASSERT_TRUE(stamps.Upload(device));
  // Frees the copy in memory after the upload; from here on pixels() is empty, and only another
  // upload brings the picture back.
  stamps.ForgetPixels();
  EXPECT_TRUE(stamps.pixels().empty());
  EXPECT_NE(stamps.texture(), kNoTexture);  // the texture keeps them
  stamps.Release(device);
  // The second upload has no pixels left to send, so it must paint them anew, and both recorded
  // uploads have to match the reference byte for byte.
  ASSERT_TRUE(stamps.Upload(device));  // a new device, say: painted again
  ASSERT_EQ(device.uploads.size(), 2u);
  EXPECT_TRUE(device.uploads[0] == reference.pixels());
  EXPECT_TRUE(device.uploads[1] == reference.pixels());
  stamps.Release(device);
}

// The stamps may be handed to the renderer, still being painted, or left out as null, in which
// case it makes its own. Either way there is a single upload with the same pixels, and the texture
// is gone once the renderer is.
TEST(ShapeStamps, RendererUploadsStampsPaintedBeforehand) {
  const ShapeStamps reference;
  for (bool given : {false, true}) {
    SCOPED_TRACE(given);
    Engine engine;
    UploadRecorder device;
    {
      Renderer renderer(engine, device, nullptr, nullptr, nullptr,
                        given ? std::make_unique<ShapeStamps>(ShapeStamps::Painting::InBackground) : nullptr);
      EXPECT_EQ(device.LiveTextures(), 1);
    }
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_TRUE(device.uploads[0] == reference.pixels());
    EXPECT_EQ(device.LiveTextures(), 0);
  }
}

}  // namespace
}  // namespace vorlix
