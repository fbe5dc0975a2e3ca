/*
 * Checks the easing curves and the tween runner on a headless engine, where time moves by stepped
 * frames. A test starts a tween through the runner, may keep the Tween handle to ask IsActive or
 * call Kill, steps a set number of frames and reads the target's value. A frame is 0.02 s, so 25
 * frames are half of a one-second tween, and the frame counts and expected values depend on that
 * step. The fixture gives a test one engine, one loaded scene and one coin, built afresh for the
 * next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace vorlix {
namespace {

/// A drawing stand-in: a tint and a scrolling texture.
struct Reel : Component, Tintable, TextureScroller {
  // Starts as opaque white; the half-way values expected in the colour test are worked out from
  // this.
  Color colour{1, 1, 1, 1};
  Vector2 offset{};
  Color GetColor() const override { return colour; }
  void SetColor(Color c) override { colour = c; }
  Vector2 GetTextureOffset() const override { return offset; }
  void SetTextureOffset(Vector2 o) override { offset = o; }
};

/// Tintable but not on a scene object: nothing could tell the runner when it goes away.
struct Loose : Tintable {
  Color GetColor() const override { return {}; }
  void SetColor(Color) override {}
};

class TweenTest : public ::testing::Test {
 protected:
  // The scene has to be registered before it can be loaded by name, and loaded before
  // activeScene() can hold the coin.
  TweenTest() : engine(EngineConfig::Headless()) {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    coin = &engine.activeScene()->Create("Coin");
  }
  TweenRunner& tweens() { return Tweens::Of(engine); }

  Engine engine;
  GameObject* coin = nullptr;
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so it relies on Linear being the first curve, OutElastic the last
  // and no gaps between them. A curve placed after OutElastic would not be checked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), -0.5f), 0) << e;  // out of range clamps
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.5f), 1) << e;
  }
  // Worked points: InOutQuad gives 2 * 0.25^2 = 0.125 at 0.25 and 1 - 2 * 0.25^2 = 0.875 at 0.75.
  // InBounce mirrors OutBounce, so at 0.5 it is 1 - 0.765625 = 0.234375.
  struct Case {
    Ease ease;
    float t, value;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
  // Back curves overshoot on their way.
  float peak = 0;
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Evaluate(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);
  // InBack pulls back below the start before it goes forward, so a caller has to accept values
  // outside 0 to 1 from these curves.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);
}

TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndEndsExactly) {
  GameObject& stage = engine.activeScene()->Create("Stage");
  // The stage stands at x = 10 and the coin joins it with its local values kept. World 10 to 14
  // and local 0 to 4 are then the same motion, which shows that world moves are converted through
  // the parent.
  stage.transform().localPosition = {10, 0, 0};
  coin->transform().SetParent(&stage.transform(), false);
  struct Case {
    const char* name;
    std::function<Tween()> start;
    std::function<float()> read;
    float from, to;
  } cases[] = {
      {"world",
       [&] {
         return tweens().Move(coin->transform(), {14, 2, 0}, 1);
       },
       [&] { return coin->transform().position().x; }, 10, 14},
      {"local",
       [&] {
         return tweens().MoveLocal(coin->transform(), {4, 2, 0}, 1);
       },
       [&] { return coin->transform().localPosition.x; }, 0, 4},
      {"world x", [&] { return tweens().MoveX(coin->transform(), 14, 1); },
       [&] { return coin->transform().position().x; }, 10, 14},
      {"local x", [&] { return tweens().MoveLocalX(coin->transform(), 4, 1); },
       [&] { return coin->transform().localPosition.x; }, 0, 4},
      {"scale", [&] { return tweens().Scale(coin->transform(), 3.f, 1); },
       [&] { return coin->transform().localScale.x; }, 1, 3},
  };
  // The cases share one coin, so position and scale go back to their start values before the next
  // tween reads them.
  for (const Case& c : cases) {
    coin->transform().localPosition = {0, 0, 0};
    coin->transform().localScale = {1, 1, 1};
    Tween t = c.start();
    engine.StepFrames(25);  // half way
    // The default ease has covered 1 - 0.5^2 = 0.75 of the way at half time: world x is 13, local
    // x is 3 and scale is 2.5.
    EXPECT_NEAR(c.read(), c.from + (c.to - c.from) * 0.75f, 1e-4f) << c.name;
    EXPECT_TRUE(t.IsActive()) << c.name;
    engine.StepFrames(25);
    EXPECT_FLOAT_EQ(c.read(), c.to) << c.name;
    EXPECT_FALSE(t.IsActive()) << c.name;
  }
  // "x only" leaves y alone while something else moves it.
  coin->transform().localPosition = {0, 0, 0};
  tweens().MoveX(coin->transform(), 14, 1).SetEase(Ease::Linear);
  // Set after the tween was started but before its first frame. A tween that wrote the whole
  // position would put y back to 0.
  coin->transform().localPosition.y = 5;
  engine.StepFrames(50);
  EXPECT_EQ(coin->transform().position(), (Vector3{14, 5, 0}));
}

TEST_F(TweenTest, CompletionRunsOnceAndMayChainTheNextLeg) {
  int done = 0;
  Transform& t = coin->transform();
  // A flying coin: to the middle in 0.6 s, then to the end in 0.4 s.
  tweens().Move(t, {1, 1, 0}, 0.6f).OnComplete([&] {
    ++done;
    tweens().Move(t, {3, 0, 0}, 0.4f).OnComplete([&] { ++done; });
  });
  // 30 frames are the 0.6 s of the first leg. The second leg starts inside the callback but has
  // not moved the coin yet, so the position is still exactly the middle.
  engine.StepFrames(30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t.position(), (Vector3{1, 1, 0}));
  engine.StepFrames(20);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(t.position(), (Vector3{3, 0, 0}));
  // Another second with nothing running shows that neither callback fires again.
  engine.StepFrames(50);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
  Transform& t = coin->transform();
  int done = 0;
  Tween a = tweens().MoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  // 10 frames are 0.2 s, and a linear move to 10 over one second has reached x = 2 by then.
  engine.StepFrames(10);
  a.Kill();
  const float stopped = t.position().x;
  EXPECT_NEAR(stopped, 2, 1e-4f);
  engine.StepFrames(60);
  EXPECT_EQ(t.position().x, stopped);
  EXPECT_EQ(done, 0);
  a.Kill(true);  // already ended: nothing
  EXPECT_EQ(done, 0);

  Tween b = tweens().MoveX(t, -4, 1).OnComplete([&] { ++done; });
  engine.StepFrames(5);
  // Kill(true) writes the end value and runs the callback at once; no frame is stepped before the
  // checks.
  b.Kill(true);
  EXPECT_EQ(t.position().x, -4);
  EXPECT_EQ(done, 1);

  // Every tween of one object at once; the other object's tween runs on.
  GameObject& other = engine.activeScene()->Create("Other");
  tweens().MoveX(t, 3, 1);
  tweens().Scale(t, 2.f, 1);
  Tween keep = tweens().MoveX(other.transform(), 3, 1);
  // The result counts the tweens that were stopped: the move and the scale. The earlier a and b
  // have already ended and don't count.
  EXPECT_EQ(tweens().KillAll(*coin), 2);
  EXPECT_TRUE(keep.IsActive());
  EXPECT_EQ(tweens().activeCount(), 1);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsStopped) {
  GameObject& panel = engine.activeScene()->Create("Panel");
  Tween game = tweens().MoveX(coin->transform(), 5, 0.5f);
  // SetUpdate(true) makes the tween follow real time, so a timeScale of 0 doesn't hold it. 30
  // frames are 0.6 s, enough for its 0.5 s.
  Tween real = tweens().MoveX(panel.transform(), 5, 0.5f).SetUpdate(true);
  engine.time().timeScale = 0;
  engine.StepFrames(30);
  EXPECT_EQ(coin->transform().position().x, 0);
  EXPECT_TRUE(game.IsActive());
  EXPECT_EQ(panel.transform().position().x, 5);
  EXPECT_FALSE(real.IsActive());
  engine.time().timeScale = 1;
  // Exactly the full 0.5 s is still needed: the stopped frames used up none of the game tween's
  // time.
  engine.StepFrames(25);
  EXPECT_EQ(coin->transform().position().x, 5);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItStarts) {
  Transform& t = coin->transform();
  tweens().MoveX(t, 10, 0.2f).SetDelay(0.3f).SetEase(Ease::Linear);
  engine.StepFrames(5);
  t.localPosition.x = 6;  // moved by someone during the delay
  engine.StepFrames(10);  // 0.3 s: the tween starts at x = 6
  EXPECT_FLOAT_EQ(t.position().x, 6);
  engine.StepFrames(5);
  // Half of the 0.2 s run from 6 to 10 gives 8. Had the start been read when the tween was made,
  // at x = 0, this would be 5.
  EXPECT_NEAR(t.position().x, 8, 1e-4f);
  engine.StepFrames(5);
  EXPECT_FLOAT_EQ(t.position().x, 10);
}

TEST_F(TweenTest, DeactivatedOrDestroyedTargetsAreDropped) {
  int done = 0;
  Tween t = tweens().MoveX(coin->transform(), 10, 1).OnComplete([&] { ++done; });
  engine.StepFrames(10);
  coin->SetActive(false);
  // The tween is dropped inside SetActive, before any frame runs, and switching the coin back on
  // doesn't resume it.
  EXPECT_FALSE(t.IsActive());
  const float x = coin->transform().position().x;
  coin->SetActive(true);
  engine.StepFrames(60);
  EXPECT_EQ(coin->transform().position().x, x);
  EXPECT_EQ(done, 0);

  // A child switched off with its parent, and an object destroyed mid-tween.
  GameObject& parent = engine.activeScene()->Create("Parent");
  GameObject& child = engine.activeScene()->Create("Child", &parent);
  Tween c = tweens().Scale(child.transform(), 2.f, 1);
  Tween d = tweens().MoveX(coin->transform(), -3, 1).OnComplete([&] { ++done; });
  parent.SetActive(false);
  // From here on only the handle d is asked about the coin's tween; a handle may be used after its
  // target is gone.
  engine.activeScene()->Destroy(*coin);
  engine.StepFrames(60);
  EXPECT_FALSE(c.IsActive());
  EXPECT_FALSE(d.IsActive());
  EXPECT_EQ(done, 0);

  // Nothing starts on an inactive object, nor on something no scene object owns.
  EXPECT_FALSE(tweens().Scale(child.transform(), 3.f, 1).IsActive());
  // Reel reaches its scene object by being a Component. Loose has no such link, so the runner
  // refuses it and returns a handle that is not active.
  Loose loose;
  EXPECT_FALSE(tweens().Colour(loose, {0, 0, 0, 1}, 1).IsActive());
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, ColourOffsetAndValueTweens) {
  Reel& reel = coin->AddComponent<Reel>();
  float value = 0;
  tweens().TextureOffset(reel, {0, 12.33f}, 6).SetEase(Ease::Linear);
  tweens().Colour(reel, {0, 0, 0, 0.5f}, 1).SetEase(Ease::Linear);
  tweens()
      .Value(
          100, 700, 1, [&](float v) { value = v; }, coin)
      .SetEase(Ease::Linear);
  engine.StepFrames(25);
  // Half way on linear eases: red goes 1 to 0 and reads 0.5, alpha goes 1 to 0.5 and reads 0.75,
  // and the value is 100 + 600 / 2 = 400.
  EXPECT_NEAR(reel.colour.r, 0.5f, 1e-4f);
  EXPECT_NEAR(reel.colour.a, 0.75f, 1e-4f);
  EXPECT_NEAR(value, 400, 1e-2f);
  // 25 + 275 frames make the 6 s of the offset tween. The two shorter ones ended at frame 50 and
  // must have held their end values since.
  engine.StepFrames(275);
  EXPECT_EQ(reel.offset, (Vector2{0, 12.33f}));
  EXPECT_EQ(reel.colour, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(value, 700);

  // Fade moves alpha alone, so the black left by the colour tween stays.
  tweens().Fade(reel, 1, 0.5f);
  engine.StepFrames(25);
  EXPECT_EQ(reel.colour, (Color{0, 0, 0, 1}));
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  Transform& t = coin->transform();
  // A loop takes 50 frames. 75 frames of Restart are one run and a half, so x = 2; 1025 frames of
  // endless Yoyo are 20 loops and a half, and after an even number the leg goes forward, so x = 2
  // again.
  struct Case {
    int loops;
    LoopType type;
    int frames;
    float x;
  } cases[] = {
      {2, LoopType::Yoyo, 100, 0},    // there and back
      {3, LoopType::Yoyo, 150, 4},    // there, back, there
      {2, LoopType::Restart, 75, 2},  // half of the second run
      {-1, LoopType::Yoyo, 1025, 2},  // forever: still going after 20 loops
  };
  for (const Case& c : cases) {
    t.localPosition = {};
    Tween tw = tweens().MoveX(t, 4, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    engine.StepFrames(c.frames);
    EXPECT_NEAR(t.position().x, c.x, 1e-3f) << c.loops;
    // The Restart case still has half a run left here and the endless one never ends by itself;
    // left alive, a tween would go on writing the x that the next one moves.
    tw.Kill();
  }
  // Completing a killed Yoyo lands where the whole tween would have ended.
  t.localPosition = {};
  Tween tw = tweens().MoveX(t, 4, 1).SetLoops(2, LoopType::Yoyo);
  // 1.2 s in, the tween is on its way back. Two Yoyo loops end where they began, so completing
  // gives 0 and not 4.
  engine.StepFrames(60);
  tw.Kill(true);
  EXPECT_EQ(t.position().x, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensMidFrame) {
  GameObject& other = engine.activeScene()->Create("Other");
  Tween victim = tweens().MoveX(other.transform(), 9, 1);
  int later = 0;
  tweens().Value(0, 1, 0.1f, [&](float v) {
    // Once the victim is killed IsActive turns false, so later calls of this callback don't start
    // another 300 tweens.
    if (v > 0.5f && victim.IsActive()) {
      victim.Kill();
      other.SetActive(false);
      // Starting this many from inside an update makes the runner's set of tweens grow while it is
      // being stepped; the runner must not lose its place or skip any of them.
      for (int i = 0; i < 300; ++i) tweens().Value(0, 1, 0.02f, [&](float) {}).OnComplete([&] { ++later; });
    }
  });
  engine.StepFrames(10);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(later, 300);
  EXPECT_EQ(tweens().activeCount(), 0);
}

}  // namespace
}  // namespace vorlix
