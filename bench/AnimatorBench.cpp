// One fighter's animation per frame: the animator over the fighter controller and its skeleton.
// A fight frame must not allocate, so every case reports the counter "allocs" (0 expected).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "art/Skin.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StickSkeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"

namespace vorlix {
namespace {

struct EventSink : Component {
  int received = 0;
  void OnMessage(std::string_view) override { ++received; }
};

struct Fighter {
  Engine engine{EngineConfig::Headless()};
  AnimationLibrary anims = AnimationLibrary::LoadDir(ContentDir() / "anims");
  SkinLibrary skins = SkinLibrary::Load(ContentDir() / "skins.json");
  StickSkeleton* skeleton = nullptr;
  Animator* anim = nullptr;
  EventSink* sink = nullptr;

  Fighter() {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    GameObject& model = engine.activeScene()->Create("Model");
    model.transform().localRotation = {0, 180, 0};
    skeleton = &model.AddComponent<StickSkeleton>();
    skeleton->skins = &skins;
    skeleton->SetSkin("Gokuss1");
    sink = &model.AddComponent<EventSink>();
    anim = &model.AddComponent<Animator>();
    anim->SetController(anims.Controller("fighter"));
    engine.StepFrames(2);  // Start has run, targets are bound, deltaTime is one frame
  }
  /// One frame of the fighter's animation as the engine runs it: the animator, then the skeleton.
  void Frame() {
    anim->Update();
    skeleton->LateUpdate();
  }
};

void BM_FighterAnimatorFlying(benchmark::State& state) {
  Fighter f;
  const int isMove = f.anim->ParamId("isMove"), moveX = f.anim->ParamId("moveX"),
            moveY = f.anim->ParamId("moveY");
  f.anim->SetBool(isMove, true);
  int frame = 0;
  const auto before = bench::AllocCount();
  for (auto _ : state) {
    const float phase = static_cast<float>(frame++ % 100) / 50.f - 1.f;
    f.anim->SetFloat(moveX, phase);
    f.anim->SetFloat(moveY, -phase * 0.5f);
    f.Frame();
    benchmark::DoNotOptimize(f.skeleton->worldEnds());
  }
  bench::ReportAllocs(state, before);
}
BENCHMARK(BM_FighterAnimatorFlying);

// Strikes, hits, skills and the trail, cycling as a busy fight does.
void BM_FighterAnimatorFighting(benchmark::State& state) {
  Fighter f;
  const int strikes[5] = {Animator::StringToHash("Atk_Combo_0"), Animator::StringToHash("Atk_Combo_1"),
                          Animator::StringToHash("Atk_Combo_2"), Animator::StringToHash("Atk_Combo_3"),
                          Animator::StringToHash("Atk_Combo_4")};
  const int isHit = f.anim->ParamId("isHit"), hitNumb = f.anim->ParamId("hitNumb"),
            skill1 = f.anim->ParamId("skill1");
  int frame = 0;
  const auto before = bench::AllocCount();
  for (auto _ : state) {
    const int step = frame++ % 120;
    if (step % 15 == 0 && step < 75) {
      f.anim->Play(strikes[step / 15]);
      f.skeleton->SetGhost(true);
    }
    if (step == 80) f.skeleton->SetGhost(false);
    if (step == 90) {
      f.anim->SetFloat(hitNumb, static_cast<float>(frame / 120 % 2));
      f.anim->SetTrigger(isHit);
    }
    if (step == 110) f.anim->SetTrigger(skill1);
    f.Frame();
    benchmark::DoNotOptimize(f.skeleton->worldEnds());
  }
  bench::ReportAllocs(state, before);
  state.counters["events"] = benchmark::Counter(f.sink->received, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FighterAnimatorFighting);

// A whole engine frame holding just the animated fighter: the animator as the frame loop drives it.
void BM_FighterAnimatorEngineFrame(benchmark::State& state) {
  Fighter f;
  f.anim->SetBool("isMove", true);
  const auto before = bench::AllocCount();
  for (auto _ : state) f.engine.Step(0.02f);
  bench::ReportAllocs(state, before);
}
BENCHMARK(BM_FighterAnimatorEngineFrame);

}  // namespace
}  // namespace vorlix
