/*
 * Drives a headless engine frame by frame and checks the order and timing of what game code gets
 * from it: lifecycle calls, routines, delayed calls, scene loads, services and routine memory. One
 * helper component writes its callbacks into a shared log, another runs coroutines that leave
 * marks, and the tests step the engine and compare those traces. The fixture loads an empty scene
 * first, because objects are created through the active scene. A default frame is 0.02 s of real
 * time, so an expected count is usually a delay divided by 0.02, stretched by the time scale. The
 * later tests build their own engines or need none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace vorlix {
namespace {

// Appends its id and the callback's name to a vector it does not own. Several recorders can share
// one vector, which then shows their order relative to each other. The vector has to outlive the
// component, as OnDestroy writes to it too.
struct Recorder : Component {
  std::vector<std::string>* out;
  std::string id;
  Recorder(std::vector<std::string>* o, std::string i) : out(o), id(std::move(i)) {}
  void Awake() override { out->push_back(id + ".Awake"); }
  void OnEnable() override { out->push_back(id + ".OnEnable"); }
  void Start() override { out->push_back(id + ".Start"); }
  void Update() override { out->push_back(id + ".Update"); }
  void FixedUpdate() override { out->push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { out->push_back(id + ".LateUpdate"); }
  void OnDisable() override { out->push_back(id + ".OnDisable"); }
  void OnDestroy() override { out->push_back(id + ".OnDestroy"); }
};

// A set of routines that each leave a mark when they get past a suspension, so a test can tell
// what resumed, in which order and how often. A "never" mark stands after a point the routine must
// not get past.
struct Waiter : Component {
  std::vector<std::string> marks;
  Routine Scaled(float s) {
    co_await Wait(s);
    // The frame number shows when the wait ended, not just that it did. Frames count from 0, so a
    // wait that ends in the fifth frame is marked with 4.
    marks.push_back("scaled@" + std::to_string(engine().time().frameCount));
  }
  Routine Real(float s) {
    co_await WaitRealtime(s);
    marks.push_back("real@" + std::to_string(engine().time().frameCount));
  }
  Routine Child() {
    co_await Wait(0.04f);
    marks.push_back("child");
  }
  Routine Parent() {
    marks.push_back("parent start");
    // The parent stays suspended until the child has run to its end, so "child" has to come before
    // "parent end".
    co_await Child();
    marks.push_back("parent end");
  }
  Routine Until(bool* flag) {
    // The lambda copies the pointer, not the bool, so a later write by the test is seen at the
    // next check. The bool has to stay alive as long as the routine waits.
    co_await WaitUntil([flag] { return *flag; });
    marks.push_back("until");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      marks.push_back("tick");
    }
  }
  // Switches off its own object while it is itself the routine being run. The stop can only take
  // hold at the following co_await, from which the routine is not resumed.
  Routine DisableSelf() {
    co_await NextFrame();
    gameObject().SetActive(false);
    marks.push_back("after disable");  // still runs to the next suspension
    co_await NextFrame();
    marks.push_back("never");
  }
  Routine StopsItself() {
    // Runs before the first suspension, so the routine asks for its own end before it has waited
    // for anything. The NextFrame below must not bring it back.
    StopAllRoutines();
    co_await NextFrame();
    marks.push_back("never");
  }
};

// Gives each test an engine with an empty scene "A" already active, so activeScene() can be used
// at once. The 7 seeds the engine's random source.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine(EngineConfig::Headless(7)) {
    engine.RegisterScene("A", [](Scene&) {});
    engine.LoadSceneNow("A");
  }
  std::vector<std::string> log;  // outlives the engine: components write to it until the end
  Engine engine;
};

TEST_F(EngineTest, LifecycleRunsInTheFrameOrder) {
  auto& obj = engine.activeScene()->Create("obj");
  // On an active object AddComponent calls Awake and OnEnable before it returns, while Start is
  // left to the next Step. That is why the log is already filled before any frame has run.
  obj.AddComponent<Recorder>(&log, "r");
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  log.clear();
  // At normal speed 0.02 s is exactly one fixed step, hence a single FixedUpdate, placed between
  // Update and LateUpdate.
  engine.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.Update", "r.FixedUpdate", "r.LateUpdate"}));
  log.clear();
  // Switching off first makes OnDisable come from here. Destroying the object afterwards adds only
  // OnDestroy, so OnDisable is not raised twice.
  obj.SetActive(false);
  engine.activeScene()->Destroy(obj);
  engine.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
  engine.activeScene()->Create("obj").AddComponent<Recorder>(&log, "r");
  // Counts over the whole log, so the log is cleared before the second measurement; otherwise the
  // two steps of the first would be counted again.
  auto fixedCount = [&] { return std::count(log.begin(), log.end(), "r.FixedUpdate"); };
  engine.time().timeScale = 0.5f;
  engine.StepFrames(4);  // 0.04 s of game time: two steps of 0.02
  EXPECT_EQ(fixedCount(), 2);
  log.clear();
  engine.time().timeScale = 0;
  engine.StepFrames(5);
  EXPECT_EQ(fixedCount(), 0);
}

TEST_F(EngineTest, BuiltTreeAwakesOnlyOnceWhole) {
  // While a template's builder runs, the components it adds stay asleep. They wake after it
  // returns, parent before child, each with its Awake and OnEnable together, so an Awake can rely
  // on the complete tree.
  engine.RegisterTemplate("T", [&](Scene& s) -> GameObject& {
    auto& root = s.Create("root");
    root.AddComponent<Recorder>(&log, "root");
    auto& child = s.Create("child", &root);
    // Logged after the root got its recorder. If the root woke on AddComponent, "root.Awake" would
    // stand before this entry.
    log.push_back("child built");
    child.AddComponent<Recorder>(&log, "child");
    return root;
  });
  engine.Instantiate("T");
  EXPECT_EQ(log, (std::vector<std::string>{"child built", "root.Awake", "root.OnEnable", "child.Awake",
                                           "child.OnEnable"}));
}

TEST_F(EngineTest, InactiveObjectAwakesWhenFirstActivated) {
  auto& parent = engine.activeScene()->Create("p");
  // The child is itself active, but an inactive parent makes it inactive in the hierarchy. Its
  // Awake is held back until the parent is switched on, and then comes together with OnEnable.
  parent.SetActive(false);
  auto& child = engine.activeScene()->Create("c", &parent);
  child.AddComponent<Recorder>(&log, "c");
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(EngineTest, ScaledWaitStretchesWithTimeScaleRealTimeWaitDoesNot) {
  auto& w = engine.activeScene()->Create("w").AddComponent<Waiter>();
  engine.time().timeScale = 0.5f;
  w.StartRoutine(w.Scaled(0.1f));  // 0.1 s of game time = 0.2 s real = 10 frames
  w.StartRoutine(w.Real(0.1f));    // 0.1 s real = 5 frames
  engine.StepFrames(12);
  // Real time: 0.1 / 0.02 = 5 frames, and the fifth is frame 4. Scaled: each frame adds only 0.01
  // s of game time, so it takes 10 frames and ends in frame 9.
  EXPECT_EQ(w.marks, (std::vector<std::string>{"real@4", "scaled@9"}));
}

TEST_F(EngineTest, RealTimeWaitRunsWhileTimeIsStopped) {
  auto& w = engine.activeScene()->Create("w").AddComponent<Waiter>();
  engine.time().timeScale = 0;
  w.StartRoutine(w.Scaled(0.02f));
  // After one frame 0.02 s of real time have passed, too few for 0.03; after the second it is
  // 0.04, so the mark carries frame 1. The scaled wait gains nothing at scale 0 and leaves no mark
  // in all 20 frames.
  w.StartRoutine(w.Real(0.03f));
  engine.StepFrames(20);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"real@1"}));
}

TEST_F(EngineTest, AwaitedRoutineResumesItsParent) {
  auto& w = engine.activeScene()->Create("w").AddComponent<Waiter>();
  bool flag = false;
  w.StartRoutine(w.Parent());
  w.StartRoutine(w.Until(&flag));
  // The child's 0.04 s take two frames, so three are enough for it and for the parent's end. The
  // third routine has left no mark yet because its flag is still false.
  engine.StepFrames(3);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"parent start", "child", "parent end"}));
  flag = true;
  engine.StepFrames(1);
  EXPECT_EQ(w.marks.back(), "until");
}

TEST_F(EngineTest, DisablingTheObjectStopsItsRoutinesEvenFromInside) {
  auto& obj = engine.activeScene()->Create("w");
  auto& w = obj.AddComponent<Waiter>();
  // Started before the routine that disables the object, so a second routine is there to be ended
  // along with the one that is running at that moment.
  auto forever = w.StartRoutine(w.Forever());
  w.StartRoutine(w.DisableSelf());
  engine.StepFrames(3);
  EXPECT_FALSE(engine.scheduler().IsRunning(forever));
  // Zero means that the routine which caused the stop is gone from the scheduler too, not only the
  // others.
  EXPECT_EQ(engine.scheduler().RoutineCount(), 0);
  EXPECT_EQ(std::count(w.marks.begin(), w.marks.end(), "never"), 0);
  EXPECT_EQ(std::count(w.marks.begin(), w.marks.end(), "after disable"), 1);
}

TEST_F(EngineTest, DelayedCallsByName) {
  auto& w = engine.activeScene()->Create("w").AddComponent<Waiter>();
  int combo = 0, delay = 0, repeat = 0;
  w.Invoke("CancelCombo", 0.1f, [&] { ++combo; });
  w.Invoke("DelayAttack", 0.1f, [&] { ++delay; });
  // First due at 0.04 s and then every 0.04 s: 0.04, 0.08, 0.12, 0.16, 0.20 and 0.24 make six
  // calls in the 12 frames this test runs at normal speed.
  w.InvokeRepeating("Tick", 0.04f, 0.04f, [&] { ++repeat; });
  // At 0.04 s both 0.1 s calls are still pending, so the cancel below meets a live call. The other
  // one has to fire all the same, as cancelling goes by name.
  engine.StepFrames(2);
  EXPECT_TRUE(w.IsInvoking("CancelCombo"));
  w.CancelInvoke("CancelCombo");
  EXPECT_FALSE(w.IsInvoking("CancelCombo"));
  engine.StepFrames(10);  // 0.24 s
  EXPECT_EQ(combo, 0);
  EXPECT_EQ(delay, 1);
  EXPECT_EQ(repeat, 6);
  engine.time().timeScale = 0;
  engine.StepFrames(10);
  EXPECT_EQ(repeat, 6);  // delayed calls run in game time
}

// Whatever a component's routines and calls did before (ended, stopped, fired, cancelled), the ones
// still due when its object goes off all end there, and none of another component's do.
struct HistoryCase {
  // Also becomes the test's name suffix, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  // A plain function pointer, so the lambda given for a case cannot capture anything; it gets what
  // it needs through its arguments.
  void (*before)(Waiter& w, Engine& e);
};

// Adds the parameter through WithParamInterface because EngineTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class ComponentGoingOff : public EngineTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(ComponentGoingOff, EndsEveryRoutineAndCallStillDueAndNoOtherComponents) {
  auto& obj = engine.activeScene()->Create("w");
  auto& w = obj.AddComponent<Waiter>();
  // The control: it gets the same kind of routine and repeating call, and both have to carry on
  // when the first object goes off.
  auto& other = engine.activeScene()->Create("other").AddComponent<Waiter>();
  GetParam().before(w, engine);
  // Three frames are 0.06 s. The 0.02 s waits and calls of the histories run out in that time,
  // while calls due at 0.5 s are still pending unless the history ended them.
  engine.StepFrames(3);
  int calls = 0, otherCalls = 0;
  auto forever = w.StartRoutine(w.Forever());
  w.InvokeRepeating("Tick", 0.02f, 0.02f, [&] { ++calls; });
  w.Invoke("Once", 0.1f, [&] { ++calls; });
  auto othersForever = other.StartRoutine(other.Forever());
  other.InvokeRepeating("Tick", 0.02f, 0.02f, [&] { ++otherCalls; });
  // 0.04 s let the routine and the repeating call run at least once, while "Once", due at 0.1 s,
  // is still waiting when the object goes off.
  engine.StepFrames(2);
  const int callsBefore = calls, othersBefore = otherCalls;
  const auto ticks = std::count(w.marks.begin(), w.marks.end(), "tick");
  EXPECT_GT(ticks, 0);
  obj.SetActive(false);
  EXPECT_FALSE(engine.scheduler().IsRunning(forever));
  EXPECT_FALSE(w.IsInvoking(""));
  EXPECT_TRUE(engine.scheduler().IsRunning(othersForever));
  EXPECT_TRUE(other.IsInvoking("Tick"));
  // 0.2 s is well past the 0.1 s of "Once", so a call that had survived the switch-off would show
  // up in the count.
  engine.StepFrames(10);
  EXPECT_EQ(calls, callsBefore);
  EXPECT_EQ(std::count(w.marks.begin(), w.marks.end(), "tick"), ticks);
  EXPECT_EQ(std::count(w.marks.begin(), w.marks.end(), "never"), 0);
  EXPECT_GT(otherCalls, othersBefore);
  EXPECT_EQ(engine.scheduler().RoutineCount(), 1);  // the other's
  // Back on, it starts afresh, and going off again ends that too.
  obj.SetActive(true);
  forever = w.StartRoutine(w.Forever());
  w.Invoke("Once", 0.1f, [&] { ++calls; });
  EXPECT_TRUE(w.IsInvoking("Once"));
  obj.SetActive(false);
  EXPECT_FALSE(engine.scheduler().IsRunning(forever));
  EXPECT_FALSE(w.IsInvoking("Once"));
  engine.StepFrames(10);
  EXPECT_EQ(calls, callsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ComponentGoingOff,
    ::testing::Values(
        HistoryCase{"Nothing", [](Waiter&, Engine&) {}},
        HistoryCase{"ARoutineThatEnded", [](Waiter& w, Engine&) { w.StartRoutine(w.Scaled(0.02f)); }},
        HistoryCase{"ARoutineStoppedByItsHandle",
                    [](Waiter& w, Engine&) { w.StopRoutine(w.StartRoutine(w.Forever())); }},
        HistoryCase{"ARoutineThatStoppedItself", [](Waiter& w, Engine&) { w.StartRoutine(w.StopsItself()); }},
        HistoryCase{"AllRoutinesStoppedTwice",
                    [](Waiter& w, Engine&) {
                      w.StartRoutine(w.Forever());
                      // This one is waiting on a child routine when it is stopped, so stopping has
                      // to deal with a nested wait as well as a plain one.
                      w.StartRoutine(w.Parent());
                      w.StopAllRoutines();
                      // The second call finds nothing left to stop and has to leave the component
                      // usable for the routines started later.
                      w.StopAllRoutines();
                    }},
        HistoryCase{"ACallThatFired", [](Waiter& w, Engine&) { w.Invoke("Early", 0.02f, [] {}); }},
        HistoryCase{"CallsCancelledByNameAndAll",
                    [](Waiter& w, Engine&) {
                      w.Invoke("A", 0.5f, [] {});
                      w.Invoke("B", 0.5f, [] {});
                      // The three cancels cover one call by name, then the rest without a name
                      // ("B"), then an empty list.
                      w.CancelInvoke("A");
                      w.CancelInvoke();
                      w.CancelInvoke();
                    }},
        HistoryCase{"ACallThatCancelsItselfAndStartsAnother",
                    [](Waiter& w, Engine&) {
                      // The callback changes the component's calls while one of them is being run:
                      // it removes the running call and adds a new one. "Next" falls due within
                      // the three frames that follow.
                      w.InvokeRepeating("Self", 0.02f, 0.02f, [&w] {
                        w.CancelInvoke("Self");
                        w.Invoke("Next", 0.02f, [] {});
                      });
                    }},
        HistoryCase{"OffAndOnAgain",
                    [](Waiter& w, Engine&) {
                      w.StartRoutine(w.Forever());
                      w.Invoke("A", 0.5f, [] {});
                      // Ends the routine and the call above, then switches straight back on, so
                      // the test's own work starts on a component that has already been through
                      // one switch-off.
                      w.gameObject().SetActive(false);
                      w.gameObject().SetActive(true);
                    }}),
    [](const ::testing::TestParamInfo<HistoryCase>& i) { return std::string(i.param.name); });

TEST_F(EngineTest, SceneLoadKeepsSurvivorsAndFindsThem) {
  engine.RegisterScene("B", [](Scene& s) { s.Create("fresh"); });
  auto& keeper = engine.activeScene()->Create("keeper");
  auto& w = keeper.AddComponent<Waiter>();
  // Detaches the object from the fate of scene "A". "doomed" is created without this and goes with
  // the scene.
  engine.DontDestroyOnLoad(keeper);
  engine.activeScene()->Create("doomed");
  auto routine = w.StartRoutine(w.Forever());
  engine.LoadScene("B");
  EXPECT_EQ(engine.activeScene()->name(), "A");  // not before the end of the frame
  engine.Step();
  EXPECT_EQ(engine.activeScene()->name(), "B");
  EXPECT_NE(engine.Find("keeper"), nullptr);
  EXPECT_NE(engine.Find("fresh"), nullptr);
  EXPECT_EQ(engine.Find("doomed"), nullptr);
  // The same address means the component was carried over rather than rebuilt, so references to it
  // stay valid across the load, and its routine goes on.
  EXPECT_EQ(engine.FindObjectOfType<Waiter>(), &w);
  EXPECT_TRUE(engine.scheduler().IsRunning(routine));
}

TEST_F(EngineTest, AsyncLoadReportsDoneOnceActive) {
  engine.RegisterScene("B", [](Scene& s) { s.Create("fresh"); });
  auto load = engine.LoadSceneAsync("B");
  // Unlike LoadScene, which switches by the end of the next frame, the asynchronous load is not
  // done after one frame. Once isDone is true the new scene is already the active one.
  engine.Step();
  EXPECT_FALSE(load->isDone);
  engine.Step();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.activeScene()->name(), "B");
}

TEST(EngineContexts, TwoContextsShareNothing) {
  Engine a(EngineConfig::Headless(3));
  Engine b(EngineConfig::Headless(3));
  a.RegisterScene("S", [](Scene& s) { s.Create("only-in-a"); });
  a.LoadSceneNow("S");
  a.time().timeScale = 0.25f;
  a.StepFrames(5);
  // Both engines have the seed 3. If they shared a generator, this draw would use up the first
  // number and b would hand out the second, which differs from what a fresh Random(3) gives first.
  a.random().Next();
  EXPECT_EQ(b.activeScene(), nullptr);
  EXPECT_EQ(b.Find("only-in-a"), nullptr);
  EXPECT_FLOAT_EQ(b.time().timeScale, 1);
  EXPECT_EQ(b.time().frameCount, 0);
  Random fresh(3);
  EXPECT_EQ(b.random().Next(), fresh.Next());
}

TEST(RandomSource, RangesKeepTheirBounds) {
  Random r(42);
  bool sawMin = false, sawMaxMinusOne = false;
  // Whole numbers exclude the upper bound, so 3 to 7 yields 3, 4, 5 or 6, and both ends must turn
  // up. Floats may reach either bound. The fixed seed makes every run draw the same numbers.
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 6;
    float f = r.Range(-1.f, 1.f);
    ASSERT_GE(f, -1.f);
    ASSERT_LE(f, 1.f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty range gives back its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(TransformHierarchy, WorldPositionThroughMirroredParent) {
  Engine e(EngineConfig::Headless());
  e.RegisterScene("S", [](Scene&) {});
  e.LoadSceneNow("S");
  auto& parent = e.activeScene()->Create("p");
  auto& child = e.activeScene()->Create("c", &parent);
  parent.transform().localPosition = {2, 1, 0};
  child.transform().localPosition = {1, 0.5f, 0};
  EXPECT_EQ(child.transform().position(), (Vector3{3, 1.5f, 0}));
  // Half a turn about y negates the child's local x: 2 - 1 = 1. Compared with a tolerance, as the
  // rotation may leave a rounding error.
  parent.transform().localRotation = {0, 180, 0};  // facing left mirrors the children
  EXPECT_NEAR(child.transform().position().x, 1, 1e-5);
  EXPECT_TRUE(child.transform().IsMirrored());
  // Setting a world position has to be turned back into the parent's mirrored space: world 0 is 2
  // to the left of the parent, which is local +2.
  child.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
  EXPECT_NEAR(child.transform().localPosition.x, 2, 1e-5);
  EXPECT_EQ(parent.transform().Find("c"), &child.transform());
}

TEST(ClockService, SetAndAdvanceAcrossAMonth) {
  Clock c;
  c.Set({2026, 12, 31, 23, 59, 30});
  // 23:59:30 plus 45 s passes midnight by 15 s and carries through day, month and year.
  c.Advance(45);
  EXPECT_EQ(c.Now(), (LocalDateTime{2027, 1, 1, 0, 0, 15}));
  EXPECT_EQ(LocalDateTime::Parse(c.Now().ToString()), c.Now());
  EXPECT_FALSE(LocalDateTime::Parse("yesterday").has_value());
}

// Has the same layout as Screen, so only the type can tell the two services apart.
struct Speaker {
  int id = 0;
};
struct Screen {
  int id = 0;
};
struct NeverProvided {};

// Every engine holds its own services, found by type whatever another engine holds.
TEST(EngineServices, EachEngineFindsItsOwnServiceOfEachType) {
  Engine a(EngineConfig::Headless()), b(EngineConfig::Headless());
  EXPECT_EQ(a.Find<Speaker>(), nullptr);
  auto first = std::make_shared<Speaker>(Speaker{1});
  a.Provide(first);
  // The same pointer comes back: the engine hands out the provided object itself, not a copy.
  EXPECT_EQ(a.Find<Speaker>(), first.get());
  EXPECT_EQ(b.Find<Speaker>(), nullptr) << "another engine's speaker";
  auto other = std::make_shared<Speaker>(Speaker{2});
  b.Provide(other);
  b.Provide(std::make_shared<Screen>(Screen{3}));
  EXPECT_EQ(a.Find<Speaker>()->id, 1);
  EXPECT_EQ(b.Find<Speaker>()->id, 2);
  EXPECT_EQ(b.Find<Screen>()->id, 3);
  EXPECT_EQ(a.Find<Screen>(), nullptr);
  EXPECT_EQ(a.Find<NeverProvided>(), nullptr);
  // Find answers a missing service with null, while Get throws, so Get is for services the caller
  // cannot do without.
  EXPECT_THROW(a.Get<NeverProvided>(), std::runtime_error);
  // A service provided again replaces the first; none takes it away.
  a.Provide(std::make_shared<Speaker>(Speaker{4}));
  EXPECT_EQ(a.Get<Speaker>().id, 4);
  // An empty pointer still carries its type, which tells the engine which service to drop. The
  // Screen stays.
  b.Provide(std::shared_ptr<Speaker>());
  EXPECT_EQ(b.Find<Speaker>(), nullptr);
  EXPECT_EQ(b.Find<Screen>()->id, 3);
}

/// Every routine frame this thread holds of the sizes up to 512 bytes.
std::size_t FramesHeldUpTo512() {
  std::size_t n = 0;
  // Adds up the eight sizes from 64 to 512, so a routine's frame is counted whichever of them it
  // falls under, and the test need not know how large that frame is.
  for (std::size_t bytes = 64; bytes <= 512; bytes += 64) n += Routine::FramesHeld(bytes);
  return n;
}

// Frames reserved for routines are what routines run in: as many as were reserved run at once
// without more frames, and more than that takes more.
TEST(RoutineFrames, ReservedFramesServeThatManyRoutinesAtOnce) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("Stage", [](Scene&) {});
  engine.LoadSceneNow("Stage");
  auto& w = engine.activeScene()->Create("w").AddComponent<Waiter>();
  Routine::ReserveFrames(512, 24);
  for (std::size_t bytes = 64; bytes <= 512; bytes += 64) EXPECT_GE(Routine::FramesHeld(bytes), 24u) << bytes;
  // Taken after reserving and used as the baseline, because the count belongs to the thread and
  // not to this engine.
  const std::size_t held = FramesHeldUpTo512();
  for (int i = 0; i < 24; ++i) w.StartRoutine(w.Scaled(1));
  EXPECT_EQ(FramesHeldUpTo512(), held) << "24 routines at once";
  // All 24 waits of one second end here, which gives their frames back for the next batch.
  engine.StepSeconds(1.2f);
  ASSERT_EQ(w.marks.size(), 24u);
  for (int i = 0; i < 24; ++i) w.StartRoutine(w.Scaled(1));  // the frames came back
  EXPECT_EQ(FramesHeldUpTo512(), held);
  // Started without stepping in between, so the 24 before are still waiting and 48 frames are
  // needed at once.
  for (int i = 0; i < 24; ++i) w.StartRoutine(w.Scaled(1));
  EXPECT_GT(FramesHeldUpTo512(), held) << "48 at once need more";
  engine.StepSeconds(1.2f);
  EXPECT_EQ(w.marks.size(), 72u);
}

}  // namespace
}  // namespace vorlix
