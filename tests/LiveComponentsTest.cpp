// The frame visits only the components that are live (started, enabled, on an active object), kept
// in a list as they change. Every kind of change is played here and each frame's handlers are held
// against a walk over every component in creation order, which is what the frame promises.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace vorlix {
namespace {

struct Rec : Component {
  std::vector<std::string>* out;
  std::string id;
  Rec(std::vector<std::string>* o, std::string i) : out(o), id(std::move(i)) {}
  void Start() override { out->push_back(id + ".Start"); }
  void Update() override { out->push_back(id + ".Update"); }
  void FixedUpdate() override { out->push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { out->push_back(id + ".LateUpdate"); }
};

/// Makes this frame's change from its Update, in the middle of the walk: components created before
/// it have had their Update, those after it have not.
struct Driver : Component {
  std::function<void()> change;
  void Update() override {
    if (!change) return;
    auto c = std::move(change);
    change = nullptr;
    c();
  }
};

/// A small scene with one of each kind of object a fight holds: plain, parent and children,
/// pooled (asleep until spawned), built inactive, built disabled.
struct World {
  struct Entry {
    Rec* rec = nullptr;  // nullptr marks the driver's place in creation order
    std::string id;      // kept here: a destroyed component is gone once the frame ends
    bool started = false;
    bool gone = false;  // its object was destroyed and flushed
  };

  World() : engine(EngineConfig::Headless(3)) {
    engine.RegisterScene("A", [](Scene&) {});
    engine.LoadSceneNow("A");
    Scene& s = *engine.activeScene();
    first = &s.Create("first");
    Add(*first, "first");
    auto& d = s.Create("driver");
    driver = &d.AddComponent<Driver>();
    entries.push_back({});
    parent = &s.Create("parent");
    Add(*parent, "parent");
    child = &s.Create("child", parent);
    Add(*child, "child.a");
    Add(*child, "child.b");
    pooled = &s.Create("pooled");
    Add(*pooled, "pooled");
    pooled->SetActive(false);
    asleep = &s.Create("asleep");
    asleep->SetActive(false);
    Add(*asleep, "asleep");  // its start waits while it is inactive
    Rec& off = Add(s.Create("off"), "off");
    off.SetEnabled(false);
    last = &s.Create("last");
    Add(*last, "last");
  }

  Rec& Add(GameObject& obj, const std::string& id) {
    Rec& r = obj.AddComponent<Rec>(&log, id);
    entries.push_back({&r, id});
    return r;
  }
  Rec& Find(const std::string& id) {
    for (Entry& e : entries)
      if (e.rec && !e.gone && e.id == id) return *e.rec;
    throw std::runtime_error("no component " + id);
  }

  /// Plays one frame with `change` made mid-walk and returns what a full walk would have called.
  std::vector<std::string> Frame(const std::function<void()>& change) {
    std::vector<bool> before, after;
    for (Entry& e : entries) before.push_back(e.rec && !e.gone && e.rec->isActiveAndEnabled());
    std::vector<Rec*> doomed;
    driver->change = [&] {
      if (change) change();
      for (Entry& e : entries) after.push_back(e.rec && !e.gone && e.rec->isActiveAndEnabled());
      for (Entry& e : entries)
        if (e.rec && !e.gone && e.rec->gameObject().destroyed()) doomed.push_back(e.rec);
    };
    log.clear();
    engine.Step(0.02f);

    std::vector<std::string> want;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].rec && i < before.size() && before[i] && !entries[i].started) {
        want.push_back(entries[i].id + ".Start");
        entries[i].started = true;
      }
    bool pastDriver = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].rec) {
        pastDriver = true;
        continue;
      }
      if (entries[i].started && (pastDriver ? after[i] : i < before.size() && before[i]))
        want.push_back(entries[i].id + ".Update");
    }
    for (const char* phase : {".FixedUpdate", ".LateUpdate"})
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].rec && entries[i].started && i < after.size() && after[i])
          want.push_back(entries[i].id + phase);
    for (Entry& e : entries)
      for (Rec* r : doomed)
        if (e.rec == r) e.gone = true;
    return want;
  }

  std::vector<std::string> log;
  Engine engine;
  std::vector<Entry> entries;  // in creation order
  Driver* driver = nullptr;
  GameObject* first = nullptr;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  GameObject* pooled = nullptr;
  GameObject* asleep = nullptr;
  GameObject* last = nullptr;
};

TEST(LiveComponents, EveryKindOfChangeCallsWhatAFullWalkWould) {
  using Change = std::function<void(World&)>;
  struct Case {
    const char* name;
    std::vector<Change> frames;  // one change per frame; nullptr for a quiet frame
  };
  const Change quiet = nullptr;
  const std::vector<Case> cases = {
      {"disable a later component, then enable it again",
       {quiet, [](auto& t) { t.Find("child.a").SetEnabled(false); }, quiet,
        [](auto& t) { t.Find("child.a").SetEnabled(true); }, quiet}},
      {"disable an earlier component mid-walk (the next one is not skipped)",
       {quiet, [](auto& t) { t.Find("first").SetEnabled(false); }, quiet,
        [](auto& t) { t.Find("first").SetEnabled(true); }}},
      {"enable a component that never started",
       {quiet, [](auto& t) { t.Find("off").SetEnabled(true); }, quiet, quiet}},
      {"deactivate and activate a parent",
       {quiet, [](auto& t) { t.parent->SetActive(false); }, quiet, [](auto& t) { t.parent->SetActive(true); },
        quiet}},
      {"a disabled child stays off when its parent comes back",
       {quiet, [](auto& t) { t.Find("child.b").SetEnabled(false); },
        [](auto& t) { t.parent->SetActive(false); }, [](auto& t) { t.parent->SetActive(true); }, quiet}},
      {"destroy an object with children",
       {quiet, [](auto& t) { t.engine.activeScene()->Destroy(*t.parent); }, quiet}},
      {"a pooled object comes back, goes, comes back",
       {quiet, [](auto& t) { t.pooled->SetActive(true); }, quiet, [](auto& t) { t.pooled->SetActive(false); },
        [](auto& t) { t.pooled->SetActive(true); }, quiet}},
      {"a start pending while inactive runs once it is activated",
       {quiet, quiet, [](auto& t) { t.asleep->SetActive(true); }, quiet}},
      {"move a child under an inactive object and back",
       {quiet, [](auto& t) { t.child->transform().SetParent(&t.asleep->transform(), false); }, quiet,
        [](auto& t) { t.child->transform().SetParent(&t.parent->transform(), false); }, quiet}},
      {"a component added at run time to the first object comes after the others",
       {quiet, [](auto& t) { t.Add(*t.first, "added"); }, quiet,
        [](auto& t) { t.Find("last").SetEnabled(false); }, quiet}},
      {"switch an object off and on within one frame",
       {quiet,
        [](auto& t) {
          t.last->SetActive(false);
          t.last->SetActive(true);
        },
        quiet}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World t;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const Change& change = c.frames[f];
      const auto want = t.Frame(change ? std::function<void()>([&] { change(t); }) : nullptr);
      ASSERT_EQ(t.log, want);
    }
  }
}

/// Does something in LateUpdate only; its Update and FixedUpdate are the engine's empty ones.
struct LateOnly : Component {
  int lateCalls = 0;
  void LateUpdate() override { ++lateCalls; }
};

// A handler that does nothing is called once and then left out of its phase; the other phases and
// the other components go on as a full walk would call them, through every kind of change.
TEST(LiveComponents, HandlersThatDoNothingAreLeftOutOfTheirPhase) {
  World t;
  Scene& s = *t.engine.activeScene();
  GameObject& pooledLate = s.Create("pooled late");
  auto& late = pooledLate.AddComponent<LateOnly>();
  s.Create("quiet").AddComponent<Component>();
  auto& childLate = t.child->AddComponent<LateOnly>();
  const std::vector<std::function<void()>> changes = {
      nullptr,
      nullptr,
      [&] { pooledLate.SetActive(false); },
      [&] { pooledLate.SetActive(true); },
      [&] { t.parent->SetActive(false); },
      [&] { t.parent->SetActive(true); },
      [&] { t.Find("child.a").SetEnabled(false); },
      nullptr,
  };
  int pooledFrames = 0, childFrames = 0;
  for (std::size_t f = 0; f < changes.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const auto want = t.Frame(changes[f]);
    ASSERT_EQ(t.log, want);
    pooledFrames += pooledLate.activeInHierarchy();
    childFrames += t.child->activeInHierarchy();
    EXPECT_EQ(late.lateCalls, pooledFrames);
    EXPECT_EQ(childLate.lateCalls, childFrames);
    if (f == 0) continue;  // the empty handlers have had their one call
    // Every live component but the two LateOnly and the quiet one does something in Update and
    // FixedUpdate (the driver only in Update); in LateUpdate all but the driver and the quiet one.
    const std::size_t live = t.engine.liveCount();
    const std::size_t lateOnes =
        (pooledLate.activeInHierarchy() ? 1u : 0u) + (t.child->activeInHierarchy() ? 1u : 0u);
    EXPECT_EQ(t.engine.phaseCount(Engine::kUpdatePhase), live - lateOnes - 1);
    EXPECT_EQ(t.engine.phaseCount(Engine::kFixedUpdatePhase), live - lateOnes - 2);
    EXPECT_EQ(t.engine.phaseCount(Engine::kLateUpdatePhase), live - 2);
  }
}

/// Makes three sleeping components from its Start, so they join the waiting list in the middle of
/// the pass that starts this one, and destroys the second of them in the same frame.
struct Spawner : Component {
  std::vector<Component*>* made;
  explicit Spawner(std::vector<Component*>* m) : made(m) {}
  void Start() override {
    for (int i = 0; i < 3; ++i) {
      GameObject& o = scene().Create("spawned " + std::to_string(i));
      o.SetActive(false);
      made->push_back(&o.AddComponent<Component>());
    }
    scene().Destroy((*made)[1]->gameObject());  // goes at the end of this frame
  }
};

// A component that never started leaves the waiting list when its object goes, wherever the list
// has moved it meanwhile (made by another's Start, then passed over by later starting passes).
TEST(LiveComponents, ComponentsThatNeverStartedLeaveTheWaitingListWhenDestroyed) {
  Engine engine(EngineConfig::Headless(5));
  engine.RegisterScene("A", [](Scene&) {});
  engine.LoadSceneNow("A");
  Scene& s = *engine.activeScene();
  std::vector<Component*> made;
  GameObject& sleeper = s.Create("sleeper");
  sleeper.SetActive(false);
  sleeper.AddComponent<Component>();
  s.Create("spawner").AddComponent<Spawner>(&made);
  EXPECT_EQ(engine.waitingCount(), 2u);
  engine.Step(0.02f);  // the spawner starts, makes three sleepers behind it and one goes
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(engine.waitingCount(), 3u);
  s.Create("late").AddComponent<Component>();
  engine.Step(0.02f);  // another pass: "late" starts, the list closes up
  EXPECT_EQ(engine.waitingCount(), 3u);
  s.Destroy(sleeper);
  engine.Step(0.02f);
  EXPECT_EQ(engine.waitingCount(), 2u);
  made[2]->gameObject().SetActive(true);
  engine.Step(0.02f);
  EXPECT_EQ(engine.waitingCount(), 1u);
  s.Destroy(made[0]->gameObject());
  engine.Step(0.02f);
  EXPECT_EQ(engine.waitingCount(), 0u);
}

}  // namespace
}  // namespace vorlix
