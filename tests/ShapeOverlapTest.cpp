// The overlap test of two shapes that trigger contacts ask every step is answered by the game for
// pairs plainly apart or plainly inside each other: every answer must be the one Box2D's own test
// gives, near touching, far apart, deep inside, turned and far from the origin.
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using OverlapFn = bool (*)(const b2Shape*, int32, const b2Shape*, int32, const b2Transform&,
                           const b2Transform&);

/// Box2D's own b2TestOverlap (the library's, which the program's definition stands in for).
OverlapFn LibraryOverlap() {
  return reinterpret_cast<OverlapFn>(dlsym(RTLD_NEXT, "_Z13b2TestOverlapPK7b2ShapeiS1_iRK11b2TransformS4_"));
}

struct Shape {
  const char* name;
  b2CircleShape circle;
  b2PolygonShape polygon;
  bool round = false;
  float extent = 0;  // the farthest point from the body's origin
  const b2Shape* get() const { return round ? static_cast<const b2Shape*>(&circle) : &polygon; }
};

Shape Circle(const char* name, float radius, b2Vec2 at = {0, 0}) {
  Shape s{name, {}, {}, true, radius + at.Length()};
  s.circle.m_radius = radius;
  s.circle.m_p = at;
  return s;
}

Shape Box(const char* name, float hx, float hy, b2Vec2 at = {0, 0}, float angle = 0) {
  Shape s{name, {}, {}, false, std::hypot(hx, hy) + at.Length()};
  s.polygon.SetAsBox(hx, hy, at, angle);
  return s;
}

TEST(ShapeOverlap, EveryAnswerIsBox2DsOwn) {
  const OverlapFn library = LibraryOverlap();
  ASSERT_NE(library, nullptr);
  // The program's own answer is the one the library's contacts get.
  const OverlapFn program = &b2TestOverlap;
  ASSERT_NE(library, program);
  const Shape shapes[] = {
      Circle("bolt", 0.225f),
      Circle("capsule end", 0.3f, {0, 0.45f}),
      Circle("speck", 0.001f),
      Box("capsule middle", 0.3f, 0.45f),
      Box("hit box", 0.33f, 0.9f, {0.1f, 0}),
      Box("turned beam", 2.f, 0.2f, {0.5f, 0.1f}, 0.4f),
      Box("sliver", 0.001f, 1.f),
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0, 1);
  const float far[] = {0, 30, 2000};  // where the pair stands from the origin
  int overlaps = 0, apart = 0;
  for (const Shape& a : shapes)
    for (const Shape& b : shapes)
      for (const float origin : far) {
        SCOPED_TRACE(std::string(a.name) + " and " + b.name + " at " + std::to_string(origin));
        for (int i = 0; i < 20000; ++i) {
          // The second shape placed from well inside the first to well past touching, most near
          // touching; turned or not.
          const float reach = a.extent + b.extent;
          const float spread = i % 4 == 0 ? 1.5f : 0.1f;
          const float distance =
              reach * (i % 4 == 0 ? unit(random) * spread : 1 + (unit(random) - 0.5f) * spread);
          const float direction = unit(random) * 6.2831853f;
          const bool turned = i % 3 != 0;
          b2Transform xfA, xfB;
          xfA.Set({origin + unit(random), origin - unit(random)}, turned ? unit(random) * 6.2831853f : 0.f);
          xfB.Set(xfA.p + b2Vec2(distance * std::cos(direction), distance * std::sin(direction)),
                  turned ? unit(random) * 6.2831853f : 0.f);
          const bool want = library(a.get(), 0, b.get(), 0, xfA, xfB);
          ASSERT_EQ(b2TestOverlap(a.get(), 0, b.get(), 0, xfA, xfB), want) << "sample " << i;
          (want ? overlaps : apart) += 1;
        }
      }
  EXPECT_GT(overlaps, 100000);
  EXPECT_GT(apart, 100000);
}

TEST(ShapeOverlap, OtherKindsOfShapeGetBox2DsAnswer) {
  const OverlapFn library = LibraryOverlap();
  ASSERT_NE(library, nullptr);
  b2EdgeShape edge;
  edge.SetTwoSided({-1, 0}, {1, 0});
  b2CircleShape circle;
  circle.m_radius = 0.25f;
  for (float y : {-0.3f, -0.25f, 0.f, 0.2499f, 0.26f, 1.f}) {
    b2Transform xfA, xfB;
    xfA.SetIdentity();
    xfB.Set({0.3f, y}, 0);
    EXPECT_EQ(b2TestOverlap(&edge, 0, &circle, 0, xfA, xfB), library(&edge, 0, &circle, 0, xfA, xfB)) << y;
    EXPECT_EQ(b2TestOverlap(&circle, 0, &edge, 0, xfB, xfA), library(&circle, 0, &edge, 0, xfB, xfA)) << y;
  }
}

}  // namespace
