/*
 * Turns a table of stage looks into fight stages. RegisterStageTemplates registers one template
 * per look, and each, when instantiated, builds a root with a painted backdrop, solid bounds,
 * named marker points, clouds and, where the look asks for them, pillars. The bounds are the same
 * for each stage; colours, silhouettes, stars and pillars come from the table. StageSwatchOf reads
 * that same table to give a stage's main colours without building it.
 */
#include "scenes/StageTemplates.h"

#include <string>

#include "art/StageBackdrop.h"
#include "art/WorldShape.h"
#include "fight/PhysicsLayers.h"
#include "fight/SmallEffects.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"

namespace vorlix {

namespace {

// The part of a stage that varies. The table below fills it by position, so a field added or moved
// here must be added or moved in each row too.
struct StageLook {
  Color skyTop, skyBottom;
  Silhouette far;
  Color farColor;
  Silhouette near;
  Color nearColor;
  Color floorTop, floorBottom;
  Color cloud;
  bool stars;
  int obstacles;  // pillars on layer 11
  Color obstacleColor;
};

// Stage numbers start at 1 and rows at 0, so stage 3 is kStages[2]. A look without pillars still
// gives an empty obstacle colour, which is not read.
const StageLook kStages[kStageLooks] = {
    // 1: grass plains at sunset
    {{0.95f, 0.55f, 0.35f, 1},
     {1.0f, 0.85f, 0.6f, 1},
     Silhouette::Mountains,
     {0.55f, 0.38f, 0.5f, 1},
     Silhouette::Hills,
     {0.3f, 0.5f, 0.28f, 1},
     {0.42f, 0.68f, 0.3f, 1},
     {0.22f, 0.4f, 0.18f, 1},
     {1, 0.92f, 0.85f, 0.8f},
     false,
     0,
     {}},
    // 2: green-skied wasteland with rock spires
    {{0.35f, 0.7f, 0.55f, 1},
     {0.75f, 0.95f, 0.8f, 1},
     Silhouette::Spires,
     {0.3f, 0.5f, 0.45f, 1},
     Silhouette::Dunes,
     {0.45f, 0.6f, 0.4f, 1},
     {0.55f, 0.7f, 0.45f, 1},
     {0.3f, 0.42f, 0.3f, 1},
     {0.9f, 1, 0.95f, 0.7f},
     false,
     2,
     {0.45f, 0.4f, 0.35f, 1}},
    // 3: the tournament arena under a blue sky
    {{0.25f, 0.5f, 0.9f, 1},
     {0.7f, 0.85f, 1, 1},
     Silhouette::Temple,
     {0.75f, 0.7f, 0.6f, 1},
     Silhouette::Hills,
     {0.35f, 0.55f, 0.4f, 1},
     {0.82f, 0.8f, 0.74f, 1},
     {0.55f, 0.52f, 0.48f, 1},
     {1, 1, 1, 0.85f},
     false,
     2,
     {0.7f, 0.66f, 0.6f, 1}},
    // 4: a ruined city at night
    {{0.05f, 0.06f, 0.18f, 1},
     {0.25f, 0.2f, 0.4f, 1},
     Silhouette::City,
     {0.14f, 0.13f, 0.25f, 1},
     Silhouette::City,
     {0.08f, 0.08f, 0.14f, 1},
     {0.3f, 0.3f, 0.35f, 1},
     {0.15f, 0.15f, 0.2f, 1},
     {0.7f, 0.7f, 0.85f, 0.35f},
     true,
     0,
     {}},
};

// An empty child that only marks a position under a known name.
void Marker(Scene& s, GameObject& root, const char* name, Vector3 at) {
  s.Create(name, &root).transform().localPosition = at;
}

void Solid(Scene& s, GameObject& root, const char* name, Vector2 center, Vector2 size,
           const char* tag = "Untagged") {
  GameObject& o = s.Create(name, &root);
  o.tag = tag;
  o.transform().localPosition = Vector3(center);
  o.AddComponent<BoxCollider2D>().size = size;
}

// `index` counts from 1 and is not checked, so it must lie between 1 and kStageLooks.
GameObject& BuildStage(Scene& s, int index) {
  const StageLook& look = kStages[index - 1];
  GameObject& root = s.Create("MapImg" + std::to_string(index));

  auto& backdrop = root.AddComponent<StageBackdrop>();
  backdrop.skyTop = look.skyTop;
  backdrop.skyBottom = look.skyBottom;
  backdrop.far = look.far;
  backdrop.farColor = look.farColor;
  backdrop.near = look.near;
  backdrop.nearColor = look.nearColor;
  backdrop.floorY = kFloorY;
  backdrop.floorTop = look.floorTop;
  backdrop.floorBottom = look.floorBottom;
  backdrop.stars = look.stars;
  // Different for each stage but the same every time that stage is built.
  backdrop.seed = index * 7919;

  // The box is 4 high with its centre 2 below kFloorY, so its upper face lies exactly on the floor
  // line.
  Solid(s, root, "ground", {0, kFloorY - 2}, {60, 4}, "ground");
  // Centred at 17 and 2 thick, the walls have their inner faces at x = -16 and 16, which leaves 32
  // units between them. The ceiling's underside is at 10.5 - 1 = 9.5.
  Solid(s, root, "wallLeft", {-17, 3}, {2, 30});
  Solid(s, root, "wallRight", {17, 3}, {2, 30});
  Solid(s, root, "ceiling", {0, 10.5f}, {40, 2});
  Marker(s, root, "top", {0, 10, 0});
  Marker(s, root, "down", {0, kFloorY - 1.5f, 0});
  // The side markers lie half a unit inside the walls, beyond the space a body can reach.
  Marker(s, root, "left", {-16.5f, 0, 0});
  Marker(s, root, "right", {16.5f, 0, 0});

  for (int i = 0; i < 5; ++i) {
    GameObject& cloud = s.Create("Cloud" + std::to_string(i), &root);
    // Clouds start 8 apart from -16 to 16. The remainder staggers their heights without
    // randomness: 5.5, 6.5, 7.5, 8.5 and 5.5 again.
    cloud.transform().localPosition = {-16.f + 8.f * static_cast<float>(i),
                                       5.5f + static_cast<float>((i * 37) % 4), 0};
    cloud.AddComponent<Cloud>();
    auto& shape = cloud.AddComponent<WorldShape>();
    shape.kind = ShapeKind::Cloud;
    shape.color = look.cloud;
    shape.size = {3.2f + static_cast<float>(i % 3), 1.1f};
    shape.order = -5;
    shape.glow = 0.3f;
  }

  for (int i = 0; i < look.obstacles; ++i) {
    GameObject& rock = s.Create("Obstacle" + std::to_string(i), &root);
    rock.layer = kObstacleLayer;
    // The first pillar goes left and any other goes right, so a count above 2 would stack pillars
    // on the same spot.
    const float x = i == 0 ? -9.f : 9.f;
    // Raised by half its height of 3.2, so the pillar stands on the floor. The shape drawn below
    // has the same size as the collider, and the two should change together.
    rock.transform().localPosition = {x, kFloorY + 1.6f, 0};
    rock.AddComponent<BoxCollider2D>().size = {0.9f, 3.2f};
    auto& shape = rock.AddComponent<WorldShape>();
    shape.kind = ShapeKind::Rect;
    shape.color = look.obstacleColor;
    shape.size = {0.9f, 3.2f};
    shape.order = 2;
    shape.glow = 0;
  }
  return root;
}

}  // namespace

StageSwatch StageSwatchOf(int stage) {
  // A number outside the table falls back to the first stage, so a swatch can be asked for with
  // any value, unlike BuildStage.
  const StageLook& look = kStages[stage >= 1 && stage <= kStageLooks ? stage - 1 : 0];
  return {look.skyTop, look.skyBottom, look.farColor, look.nearColor, look.floorTop};
}

void RegisterStageTemplates(Engine& engine) {
  // The lambda copies `i`; it runs after the loop has ended, when a reference to the counter would
  // dangle.
  for (int i = 1; i <= kStageLooks; ++i)
    engine.RegisterTemplate("MapImg" + std::to_string(i),
                            [i](Scene& s) -> GameObject& { return BuildStage(s, i); });
}

}  // namespace vorlix
