// Whether two shapes overlap: what the contact of a trigger asks every step for as long as the two
// boxes in the broad phase overlap. Box2D answers with its iterative search for the distance
// between the shapes. Most pairs a fight asks about are plainly apart (a bolt's box runs far
// ahead of it) or plainly inside each other (a bolt flying through its own thrower): those are
// answered here with a margin far beyond the rounding of that search, so the answer is the one
// the search would give; every pair near touching gets Box2D's own search.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace vorlix {

namespace {

/// How far apart, or how deep inside each other, two shapes must be to be answered here: many
/// times the rounding of the search (whose points lie within the shapes' corners), grown a
/// little with the distance from the origin.
float MarginAt(b2Vec2 p) {
  constexpr float kMargin = 0.01f;
  constexpr float kMarginPerUnit = 1e-5f;
  return kMargin + kMarginPerUnit * std::max(std::fabs(p.x), std::fabs(p.y));
}

/// The corners of a circle (its centre) or a polygon; false for the other kinds of shape.
bool CornersOf(const b2Shape* shape, const b2Vec2** points, int32* count) {
  switch (shape->GetType()) {
    case b2Shape::e_circle:
      *points = &static_cast<const b2CircleShape*>(shape)->m_p;
      *count = 1;
      return true;
    case b2Shape::e_polygon: {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      *points = polygon->m_vertices;
      *count = polygon->m_count;
      return polygon->m_count >= 3;
    }
    default:
      return false;
  }
}

/// The world box of the corners, grown by the shape's radius.
b2AABB BoundsOf(const b2Vec2* points, int32 count, float radius, const b2Transform& xf) {
  b2Vec2 low = b2Mul(xf, points[0]), high = low;
  for (int32 i = 1; i < count; ++i) {
    const b2Vec2 p = b2Mul(xf, points[i]);
    low = b2Min(low, p);
    high = b2Max(high, p);
  }
  const b2Vec2 r(radius, radius);
  return {low - r, high + r};
}

enum class Answer { Apart, Overlap, Ask };

/// Whether the world point `centre` lies inside `polygon` by more than `margin` from every side.
bool DeepInside(const b2PolygonShape& polygon, const b2Transform& xf, b2Vec2 centre, float margin) {
  const b2Vec2 local = b2MulT(xf, centre);
  for (int32 i = 0; i < polygon.m_count; ++i)
    if (b2Dot(polygon.m_normals[i], local - polygon.m_vertices[i]) > -margin) return false;
  return true;
}

Answer Judge(const b2Shape* shapeA, const b2Shape* shapeB, const b2Transform& xfA, const b2Transform& xfB) {
  const b2Vec2 *pointsA = nullptr, *pointsB = nullptr;
  int32 countA = 0, countB = 0;
  if (!CornersOf(shapeA, &pointsA, &countA) || !CornersOf(shapeB, &pointsB, &countB)) return Answer::Ask;
  const b2AABB a = BoundsOf(pointsA, countA, shapeA->m_radius, xfA);
  const b2AABB b = BoundsOf(pointsB, countB, shapeB->m_radius, xfB);
  const float margin = std::max(MarginAt(a.lowerBound), MarginAt(a.upperBound));
  const float gap = std::max(std::max(b.lowerBound.x - a.upperBound.x, a.lowerBound.x - b.upperBound.x),
                             std::max(b.lowerBound.y - a.upperBound.y, a.lowerBound.y - b.upperBound.y));
  if (gap > margin) return Answer::Apart;
  if (countA == 1 && countB == 1) {
    // Two circles: their centres closer than the sum of the radii.
    const float reach = shapeA->m_radius + shapeB->m_radius - margin;
    const b2Vec2 d = b2Mul(xfA, pointsA[0]) - b2Mul(xfB, pointsB[0]);
    if (reach > 0 && b2Dot(d, d) < reach * reach) return Answer::Overlap;
  } else if (countA == 1 || countB == 1) {
    // A circle whose centre is well inside a polygon.
    const bool circleA = countA == 1;
    const b2Vec2 centre = circleA ? b2Mul(xfA, pointsA[0]) : b2Mul(xfB, pointsB[0]);
    const auto& polygon = static_cast<const b2PolygonShape&>(circleA ? *shapeB : *shapeA);
    if (DeepInside(polygon, circleA ? xfB : xfA, centre, margin)) return Answer::Overlap;
  }
  return Answer::Ask;
}

}  // namespace

bool ShapesOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                   const b2Transform& xfA, const b2Transform& xfB) {
  switch (Judge(shapeA, shapeB, xfA, xfB)) {
    case Answer::Apart:
      return false;
    case Answer::Overlap:
      return true;
    case Answer::Ask:
      break;
  }
  // What b2TestOverlap asks of the library.
  b2DistanceInput input;
  input.proxyA.Set(shapeA, indexA);
  input.proxyB.Set(shapeB, indexB);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance < 10.0f * b2_epsilon;
}

}  // namespace vorlix
