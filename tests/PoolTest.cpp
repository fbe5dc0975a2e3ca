/*
 * Checks the object pool from spawn to return, and the declarations that fill it. The pool tests
 * mostly go through MyPool, which reaches a pool by its name in the engine's PoolRegistry, and
 * read the counts straight from the Pool. Instances move between the waiting set under the pool's
 * root and the scene, while a small component records which handlers ran and where the object
 * stood at that moment. The content tests read pool declarations from the game's pools.json or
 * from inline text, and check the defaults, the pool built from them and the error messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/MyPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/pool/PoolContent.h"
#include "platform/pool/PoolRegistry.h"

namespace vorlix {
namespace {

/// A projectile stand-in: counts its handlers and keeps a field a user sets.
struct Shot : Component {
  // Awake runs once per instance but OnEnable once per spawn, so separate counters tell a reused
  // instance from a new one.
  int awakes = 0, enables = 0, disables = 0;
  float speed = 0;
  // Copied inside OnEnable, since reading the transform after the spawn returns could not show
  // whether placement came before or after activation.
  Vector3 positionOnEnable{};
  Transform* parentOnEnable = nullptr;
  void Awake() override { ++awakes; }
  void OnEnable() override {
    ++enables;
    positionOnEnable = transform().position();
    parentOnEnable = transform().parent();
  }
  void OnDisable() override { ++disables; }
};

class PoolTest : public ::testing::Test {
 protected:
  // The order matters: the template must be registered before AddItem names it, and a scene must
  // be active before CreatePool receives it. Log capture starts before the pool exists, so the
  // tests can search its messages.
  PoolTest() : engine(EngineConfig::Headless()) {
    engine.RegisterTemplate("Shot", [](Scene& s) -> GameObject& {
      GameObject& o = s.Create("Shot");
      // Position and scale differ from the usual defaults, so a test can tell restored template
      // values from a plain reset.
      o.transform().localPosition = {0, 1, 0};
      o.transform().localScale = {2, 2, 1};
      o.AddComponent<Shot>();
      return o;
    });
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    engine.log().StartCapture();
    pool = &PoolRegistry::Of(engine).CreatePool(*engine.activeScene(), "Goku");
    pool->AddItem("Bolt", "Shot", 2);
  }

  Transform& Spawn() {
    Transform* t = MyPool::SpawnObj(engine, "Goku", "Bolt");
    EXPECT_NE(t, nullptr);
    return *t;
  }
  static Shot& ShotOf(Transform& t) { return *t.gameObject().GetComponent<Shot>(); }

  Engine engine;
  // Borrowed from the registry. Tests that remove the pool or reload the scene look it up again or
  // create a new one instead of using this pointer afterwards.
  Pool* pool = nullptr;
};

TEST_F(PoolTest, PreloadedInstancesWaitInactiveWithoutRunningHandlers) {
  EXPECT_EQ(pool->InstanceCount("Bolt"), 2);
  EXPECT_EQ(pool->ReadyCount("Bolt"), 2);
  ASSERT_EQ(pool->root().childCount(), 2);
  for (Transform* t : pool->root().children()) {
    EXPECT_FALSE(t->gameObject().activeInHierarchy());
    // The template has already added the component, yet its Awake waits for the first spawn.
    EXPECT_EQ(ShotOf(*t).awakes, 0);
    EXPECT_EQ(ShotOf(*t).enables, 0);
  }
}

TEST_F(PoolTest, NeverSpawnedObjectIsOnlyDeactivated) {
  GameObject& stranger = engine.activeScene()->Create("Stranger");
  GameObject& holder = engine.activeScene()->Create("Holder");
  // With a parent in place, a wrong move under the pool's root would show up as a changed parent.
  stranger.transform().SetParent(&holder.transform());

  Pool& other = PoolRegistry::Of(engine).CreatePool(*engine.activeScene(), "Other");
  other.AddItem("Bolt", "Shot", 1);
  // The item has the same name as the one in "Goku", so ownership has to be decided by instance
  // and not by item name.
  Transform* foreign = other.Spawn("Bolt");
  ASSERT_NE(foreign, nullptr);

  for (Transform* t : {&stranger.transform(), foreign}) {
    Transform* parentBefore = t->parent();
    MyPool::DespawnObj(engine, "Goku", *t);
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_EQ(t->parent(), parentBefore);
    EXPECT_FALSE(pool->IsSpawned(*t));
  }
  EXPECT_EQ(pool->InstanceCount("Bolt"), 2);
  EXPECT_EQ(pool->ReadyCount("Bolt"), 2);
  EXPECT_EQ(pool->root().childCount(), 2);
  EXPECT_TRUE(other.IsSpawned(*foreign));  // its own pool still counts it as out
}

TEST_F(PoolTest, TwoSpawnsGiveDistinctActiveInstances) {
  Transform& a = Spawn();
  Transform& b = Spawn();
  EXPECT_NE(&a, &b);
  EXPECT_TRUE(a.gameObject().activeInHierarchy());
  EXPECT_TRUE(b.gameObject().activeInHierarchy());
  EXPECT_TRUE(pool->IsSpawned(a));
  EXPECT_TRUE(pool->IsSpawned(b));
  EXPECT_EQ(pool->SpawnedCount("Bolt"), 2);
  // Both preloaded instances are out, so a third spawn would have to grow the pool.
  EXPECT_EQ(pool->ReadyCount("Bolt"), 0);
}

TEST_F(PoolTest, ReusedInstanceKeepsItsFieldsAndRunsOnEnableAgain) {
  Transform& first = Spawn();
  ShotOf(first).speed = 7;
  MyPool::DespawnObj(engine, "Goku", first);
  EXPECT_EQ(ShotOf(first).disables, 1);
  // Returning moves the instance back under the pool's root, away from whatever parent it had
  // while in use.
  EXPECT_EQ(first.parent(), &pool->root());

  Transform& again = Spawn();
  // The instance returned last is handed out first, even though the second preloaded one is still
  // waiting.
  EXPECT_EQ(&again, &first);
  // The pool does not reset component fields: the 7 set during the first use is still there, so
  // whoever spawns must set every field that matters to it.
  EXPECT_EQ(ShotOf(again).speed, 7);
  EXPECT_EQ(ShotOf(again).enables, 2);
  EXPECT_EQ(ShotOf(again).awakes, 1);
}

TEST_F(PoolTest, DryPoolGrowsAndLogs) {
  Transform& a = Spawn();
  Transform& b = Spawn();
  Transform& c = Spawn();
  EXPECT_NE(&c, &a);
  EXPECT_NE(&c, &b);
  EXPECT_EQ(pool->InstanceCount("Bolt"), 3);
  EXPECT_EQ(pool->SpawnedCount("Bolt"), 3);
  // The number in the message is the new total: two preloaded instances plus this one.
  EXPECT_TRUE(engine.log().Contains("pool \"Goku\" ran out of \"Bolt\": made instance 3"));
  MyPool::DespawnObj(engine, "Goku", c);
  // The grown instance is kept for reuse. The other two are still out, so it is the only one
  // waiting.
  EXPECT_EQ(pool->ReadyCount("Bolt"), 1);
}

TEST_F(PoolTest, DespawningTwiceIsHarmless) {
  Transform& a = Spawn();
  MyPool::DespawnObj(engine, "Goku", a);
  MyPool::DespawnObj(engine, "Goku", a);
  EXPECT_EQ(pool->ReadyCount("Bolt"), 2);
  EXPECT_EQ(pool->SpawnedCount("Bolt"), 0);
  // The second call must not run OnDisable again, or cleanup done there would happen twice for one
  // use.
  EXPECT_EQ(ShotOf(a).disables, 1);
  // Had it been stacked twice, these two would be the same object.
  Transform& x = Spawn();
  Transform& y = Spawn();
  EXPECT_NE(&x, &y);
  EXPECT_EQ(pool->InstanceCount("Bolt"), 2);
}

TEST_F(PoolTest, EachSpawnFormPlacesTheInstanceBeforeItsOnEnable) {
  GameObject& hand = engine.activeScene()->Create("Hand");
  // Under this parent the template's local position (0, 1, 0) gives the world position (5, 4, 0)
  // expected below.
  hand.transform().localPosition = {5, 3, 0};
  struct Case {
    const char* form;
    std::function<Transform*()> spawn;
    Transform* parent;
    Vector3 position;
    Vector3 rotation;
  } cases[] = {
      {"own placement", [&] { return MyPool::SpawnObj(engine, "Goku", "Bolt"); }, nullptr, {0, 1, 0}, {}},
      {"under a parent",
       [&] { return MyPool::SpawnObj(engine, "Goku", "Bolt", hand.transform()); },
       &hand.transform(),
       {5, 4, 0},
       {}},
      {"at a position",
       [&] {
         // The explicit position replaces the template's own (0, 1, 0) instead of being added to
         // it.
         return MyPool::SpawnObj(engine, "Goku", "Bolt", Vector3{-2, 0.5f, 0}, Vector3{0, 180, 30});
       },
       nullptr,
       {-2, 0.5f, 0},
       {0, 180, 30}},
  };
  // Each case ends by returning its instance, so the next one starts with a full pool and never
  // needs to grow.
  for (const Case& c : cases) {
    // Leave the instance somewhere odd first: every form must put it right again.
    Transform* t = c.spawn();
    ASSERT_NE(t, nullptr) << c.form;
    t->SetParent(&hand.transform());
    t->localScale = {9, 9, 9};
    MyPool::DespawnObj(engine, "Goku", *t);
    Transform* again = c.spawn();
    // The checks below read through t, so they prove a reset only if the second spawn handed out
    // the very instance that was disturbed.
    ASSERT_EQ(again, t) << c.form;
    EXPECT_EQ(t->parent(), c.parent) << c.form;
    EXPECT_EQ(t->position(), c.position) << c.form;
    EXPECT_EQ(t->rotation(), c.rotation) << c.form;
    EXPECT_EQ(t->localScale, (Vector3{2, 2, 1})) << c.form;
    // These two values were captured in OnEnable, so they match only if parent and position were
    // set before the object became active.
    EXPECT_EQ(ShotOf(*t).positionOnEnable, c.position) << c.form;
    EXPECT_EQ(ShotOf(*t).parentOnEnable, c.parent) << c.form;
    MyPool::DespawnObj(engine, "Goku", *t);
  }
}

TEST_F(PoolTest, InstanceDestroyedByOthersLeavesThePool) {
  GameObject& fighter = engine.activeScene()->Create("Fighter");
  Transform* aura = MyPool::SpawnObj(engine, "Goku", "Bolt", fighter.transform());
  ASSERT_NE(aura, nullptr);
  // The spawned instance is a child of the fighter and is destroyed with it, without ever passing
  // through DespawnObj.
  engine.activeScene()->Destroy(fighter);
  engine.StepFrames(1);
  // One of the two preloaded instances is gone from the total as well as from the spawned count.
  EXPECT_EQ(pool->InstanceCount("Bolt"), 1);
  EXPECT_EQ(pool->SpawnedCount("Bolt"), 0);
  // The waiting instance is destroyed too: a later spawn grows instead of handing out a dead one.
  engine.activeScene()->Destroy(pool->root().GetChild(0)->gameObject());
  // No frame runs between the Destroy above and this spawn, so the pool must notice the destroyed
  // mark itself and cannot wait for the object to be cleared away.
  Transform& fresh = Spawn();
  EXPECT_FALSE(fresh.gameObject().destroyed());
  EXPECT_TRUE(fresh.gameObject().activeInHierarchy());
}

TEST_F(PoolTest, RemovePoolDropsWaitingInstancesAndLeavesSpawnedOnes) {
  Transform& out = Spawn();
  MyPool::RemovePool(engine, "Goku");
  EXPECT_EQ(PoolRegistry::Of(engine).FindPool("Goku"), nullptr);
  // A frame passes first, so that any destruction requested by the removal has taken effect before
  // the spawned instance is checked.
  engine.StepFrames(1);
  EXPECT_FALSE(out.gameObject().destroyed());
  EXPECT_TRUE(out.gameObject().activeInHierarchy());

  EXPECT_EQ(MyPool::SpawnObj(engine, "Goku", "Bolt"), nullptr);
  EXPECT_TRUE(engine.log().Contains("no object pool named \"Goku\""));
  // With no pool of that name left, despawning still deactivates the object, so a projectile in
  // flight can end normally.
  MyPool::DespawnObj(engine, "Goku", out);
  EXPECT_FALSE(out.gameObject().activeSelf());

  // The name is free again.
  Pool& again = PoolRegistry::Of(engine).CreatePool(*engine.activeScene(), "Goku");
  // The new pool starts empty and does not adopt the instance that its namesake had handed out.
  EXPECT_EQ(again.InstanceCount("Bolt"), 0);
}

TEST_F(PoolTest, PoolLeavesTheRegistryWithItsScene) {
  Spawn();
  // Loading the same scene again still replaces the active one, and the pool must go with it even
  // while an instance is out.
  engine.LoadSceneNow("S");
  EXPECT_EQ(PoolRegistry::Of(engine).FindPool("Goku"), nullptr);
  EXPECT_EQ(PoolRegistry::Of(engine).poolCount(), 0);
  Pool& fresh = PoolRegistry::Of(engine).CreatePool(*engine.activeScene(), "Goku");
  fresh.AddItem("Bolt", "Shot", 1);
  EXPECT_NE(fresh.Spawn("Bolt"), nullptr);

  // A scene builder may also empty the registry itself.
  PoolRegistry::Of(engine).CreatePool(*engine.activeScene(), "Pets");
  PoolRegistry::Of(engine).Clear();
  EXPECT_EQ(PoolRegistry::Of(engine).poolCount(), 0);
  engine.StepFrames(1);
  // Searching backwards from index 0 can match only at the start, so this rejects names that begin
  // with "Pool " and not those that merely contain it.
  for (const auto& obj : engine.activeScene()->objects())
    EXPECT_EQ(obj->name.rfind("Pool ", 0), std::string::npos);
}

TEST_F(PoolTest, BadNamesAreReported) {
  // A wrong name at spawn time gives null and a log line, so play goes on; the setup mistakes
  // below throw instead.
  EXPECT_EQ(MyPool::SpawnObj(engine, "Goku", "Nope"), nullptr);
  EXPECT_TRUE(engine.log().Contains("pool \"Goku\" has no item \"Nope\""));
  Scene& scene = *engine.activeScene();
  struct Case {
    std::function<void()> act;
    std::string message;
  } cases[] = {
      {[&] { pool->AddItem("Kame", "Missing", 1); },
       "pool \"Goku\": item \"Kame\": template \"Missing\" is not registered"},
      {[&] { pool->AddItem("Bolt", "Shot", 1); }, "pool \"Goku\": item \"Bolt\" exists already"},
      {[&] { PoolRegistry::Of(engine).CreatePool(scene, "Goku"); }, "pool \"Goku\" exists already"},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const std::invalid_argument& e) {
      // The whole message is compared, so a change of wording in the pool must be made here too.
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // The refused AddItem calls left nothing behind: "Bolt" is still the only item.
  EXPECT_EQ(pool->itemCount(), 1);
}

// ---------------------------------------------------------------- content

TEST(PoolContent, GameContentDeclaresEveryItemTheSkillsSpawn) {
  // Reads the game's real content, so renaming or dropping an item in pools.json fails here rather
  // than in a fight.
  const PoolContent content = PoolContent::Load(ContentDir() / "pools.json");
  const PoolDef* goku = content.FindPool("Goku");
  ASSERT_NE(goku, nullptr);
  const char* spawned[] = {"Goku_Bullet2",
                           "Goku_Bullet2_Yellow",
                           "Goku_Bullet2_Purple",
                           "Goku_Bullet4",
                           "Goku_Bullet4_Yellow",
                           "Goku_Bullet4_Purple",
                           "Goku_Bullet1_Blue",
                           "Goku_Bullet1_Yellow",
                           "Goku_Bullet1_Purple",
                           "Kame",
                           "Piccolo_Skill4",
                           "Kame_Purple",
                           "Flash",
                           "SpiritBomb",
                           "Fx_SS_3",
                           "Fx_SS_4",
                           "Fx_SS_5",
                           "Piccolo_Bullet1",
                           "Fx_SS7",
                           "Fx_Exp_SS7",
                           "Aura_Blue",
                           "Aura_Purple",
                           "Aura_Energy"};
  for (const char* name : spawned) {
    const PoolItemDef* item = goku->FindItem(name);
    ASSERT_NE(item, nullptr) << name;
    // A preload of 0 is a legal declaration, but such an item would have to grow the pool on its
    // first spawn during a fight.
    EXPECT_GT(item->preload, 0) << name;
  }
  // The ten-bolt ultimate can be fired by both fighters without growing the pool.
  EXPECT_GE(goku->FindItem("Piccolo_Bullet1")->preload, 20);

  // Built into a scene, every item makes its preloaded instances.
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadSceneNow("S");
  // Bare objects stand in for the real templates. They must be registered before CreatePool, which
  // refuses an item whose template is unknown. The name is copied into the builder, so it does not
  // depend on the loop variable.
  for (const PoolItemDef& item : goku->items)
    engine.RegisterTemplate(item.templateName,
                            [name = item.name](Scene& s) -> GameObject& { return s.Create(name); });
  Pool& pool = PoolRegistry::Of(engine).CreatePool(*engine.activeScene(), *goku);
  for (const PoolItemDef& item : goku->items)
    EXPECT_EQ(pool.InstanceCount(item.name), item.preload) << item.name;
}

TEST(PoolContent, ItemFieldsAndSettingsPassThrough) {
  const PoolContent content = PoolContent::Read(ContentNode::Parse(R"({"pools":[{"name":"Goku","items":[
      {"name":"Kame","template":"Beams/Kame","preload":2,
       "look":{"kind":"beam","colour":[0.5,0.8,1],"size":[14,1.1]},
       "settings":{"timeHit":10,"poolName":"Goku"}},
      {"name":"Fx_Hit","preload":0,"look":{"kind":"effect","colour":[1,1,1,0.5],"size":[1,1]}}]}]})",
                                                                   "pools.json"));
  const PoolItemDef& kame = *content.FindPool("Goku")->FindItem("Kame");
  EXPECT_EQ(kame.templateName, "Beams/Kame");
  EXPECT_EQ(kame.look.kind, PoolLookKind::Beam);
  // The declaration gives three channels; the missing alpha becomes 1.
  EXPECT_EQ(kame.look.colour, (Color{0.5f, 0.8f, 1, 1}));
  EXPECT_EQ(kame.look.size, (Vector2{14, 1.1f}));
  ASSERT_TRUE(kame.settings.has_value());
  EXPECT_EQ(kame.settings->Int("timeHit"), 10);
  EXPECT_EQ(kame.settings->String("poolName"), "Goku");
  // The settings node remembers its place in the document, counted from 0: first pool, first item.
  EXPECT_EQ(kame.settings->Path(), "/pools/0/items/0/settings");  // a colleague's checks name the right place

  const PoolItemDef& hit = *content.FindPool("Goku")->FindItem("Fx_Hit");
  // Without a "template" key the item's own name serves as the template name.
  EXPECT_EQ(hit.templateName, "Fx_Hit");
  EXPECT_FALSE(hit.settings.has_value());
  EXPECT_FLOAT_EQ(hit.look.colour.a, 0.5f);
}

TEST(PoolContent, BadDeclarationsStopWithTheirPlace) {
  // A valid look, so that each case using it has only the one mistake it is meant to show.
  const std::string look = R"("look":{"kind":"bolt","colour":[1,1,1],"size":[1,1]})";
  // Wraps the given fields in one pool with one item. It fixes the name and a preload of 1, which
  // is why the cases about preload, duplicates and top-level keys spell out their whole text.
  auto item = [&](const std::string& fields) {
    return R"({"pools":[{"name":"Goku","items":[{"name":"A","preload":1,)" + fields + "}]}]}";
  };
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {item(look + R"(,"speed":3)"), "pools.json: /pools/0/items/0: unknown key \"speed\""},
      {item(R"("look":{"kind":"laser","colour":[1,1,1],"size":[1,1]})"),
       "pools.json: /pools/0/items/0/look: kind: \"laser\" is not one of"},
      {item(R"("look":{"kind":"bolt","colour":[1,2,1],"size":[1,1]})"),
       "pools.json: /pools/0/items/0/look: colour: every channel must lie in [0, 1]"},
      {item(R"("look":{"kind":"bolt","colour":[1,1],"size":[1,1]})"),
       "pools.json: /pools/0/items/0/look: colour: expected 3 or 4 numbers"},
      {item(R"("look":{"kind":"bolt","colour":[1,1,1],"size":[1,0]})"),
       "pools.json: /pools/0/items/0/look: size: both extents must be above 0"},
      {item(look + R"(,"settings":[1,2])"), "pools.json: /pools/0/items/0/settings: expected an object"},
      {R"({"pools":[{"name":"Goku","items":[{"name":"A","preload":-1,)" + look + "}]}]}",
       "pools.json: /pools/0/items/0: preload: expected 0 to 256 instances"},
      {R"({"pools":[{"name":"Goku","items":[{"name":"A","preload":1,)" + look +
           R"(},{"name":"A","preload":1,)" + look + "}]}]}",
       "pools.json: /pools/0/items/1: item \"A\" is declared twice"},
      {R"({"pools":[{"name":"Goku","items":[]},{"name":"Goku","items":[]}]})",
       "pools.json: /pools/1: pool \"Goku\" is declared twice"},
      {R"({"pool":[]})", "pools.json: /: unknown key \"pool\""},
  };
  for (const Case& c : cases) {
    try {
      PoolContent::Read(ContentNode::Parse(c.text, "pools.json"));
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      // Only a part is compared, because a message may go on after it, as with the list that
      // follows "is not one of". The part includes the file name and path, so an error reported at
      // the wrong place fails too.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vorlix
