// The map from an object's space to the world through a chain of parents: turned, mirrored by a
// half turn about y (or a turn past a quarter), scaled, moved; worked out here on its own, level by
// level, in doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace vorlix {
namespace {

struct Level {
  Vector3 position, rotation, scale;
};

struct MapCase {
  std::string name;
  std::vector<Level> chain;  // the root first, the object last
  bool mirrored;
};

// One level's map applied to a point: scale (a mirror flips x), turn about z, move.
Vector3 ApplyLevel(const Level& l, Vector3 p) {
  const double pi = std::acos(-1.0);
  const bool mirror = std::cos(l.rotation.y * pi / 180) < -1e-3;
  const double x = p.x * l.scale.x * (mirror ? -1 : 1), y = p.y * l.scale.y;
  const double a = l.rotation.z * pi / 180;
  return {static_cast<float>(std::cos(a) * x - std::sin(a) * y + l.position.x),
          static_cast<float>(std::sin(a) * x + std::cos(a) * y + l.position.y), p.z + l.position.z};
}

Vector3 Expected(const MapCase& c, Vector3 local) {
  for (auto it = c.chain.rbegin(); it != c.chain.rend(); ++it) local = ApplyLevel(*it, local);
  return local;
}

TEST(TransformMap, PointsReachTheWorldThroughEveryKindOfParent) {
  const Vector3 one{1, 1, 1};
  const std::vector<MapCase> cases = {
      {"moved only", {{{2, 1, 0}, {}, one}, {{1, 0.5f, 0.25f}, {}, one}}, false},
      {"a turned parent", {{{2, 1, 0}, {0, 0, 30}, one}, {{1, 0, 0}, {}, one}}, false},
      {"a fighter facing left", {{{-3, 0, 0}, {0, 180, 0}, one}, {{0.5f, 2, 0}, {0, 0, 15}, one}}, true},
      {"a turn of -180 about y", {{{0, 0, 0}, {0, -180, 0}, {2, 1, 1}}, {{1, 1, 0}, {}, one}}, true},
      {"past a quarter turn about y", {{{1, 0, 0}, {0, 100, 0}, one}, {{1, 1, 0}, {}, one}}, true},
      {"short of a quarter turn about y", {{{1, 0, 0}, {0, 80, 0}, one}, {{1, 1, 0}, {}, one}}, false},
      {"two mirrors cancel",
       {{{1, 2, 0}, {0, 180, 0}, one}, {{0, 1, 0}, {0, 180, -20}, one}, {{2, 0, 0}, {}, one}},
       false},
      {"three levels, scaled and turned",
       {{{4, -1, 1}, {0, 0, -45}, {2, 2, 1}},
        {{1, 1, 0}, {0, 180, 10}, {0.5f, 1.5f, 1}},
        {{-1, 2, 0.5f}, {0, 0, 90}, {1, -1, 1}}},
       false},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e(EngineConfig::Headless());
    e.RegisterScene("S", [](Scene&) {});
    e.LoadSceneNow("S");
    GameObject* parent = nullptr;
    for (std::size_t i = 0; i < c.chain.size(); ++i) {
      GameObject& obj = e.activeScene()->Create("level" + std::to_string(i), parent);
      obj.transform().localPosition = c.chain[i].position;
      obj.transform().localRotation = c.chain[i].rotation;
      obj.transform().localScale = c.chain[i].scale;
      parent = &obj;
    }
    const Transform& t = parent->transform();
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-0.5f, 2, 1}}) {
      const Vector3 want = Expected(c, p), got = t.TransformPoint(p);
      EXPECT_NEAR(got.x, want.x, 1e-4);
      EXPECT_NEAR(got.y, want.y, 1e-4);
      EXPECT_NEAR(got.z, want.z, 1e-6);
    }
    EXPECT_EQ(t.IsMirrored(), c.mirrored);
    const Vector3 origin = Expected(c, {});
    EXPECT_NEAR(t.position().x, origin.x, 1e-4);
    EXPECT_NEAR(t.position().y, origin.y, 1e-4);
    // And back: a world point set as the object's position is where it ends up.
    Transform& moved = parent->transform();
    moved.SetPosition({0.25f, -0.75f, 0});
    EXPECT_NEAR(moved.position().x, 0.25f, 1e-4);
    EXPECT_NEAR(moved.position().y, -0.75f, 1e-4);
  }
}

}  // namespace
}  // namespace vorlix
