#include <gtest/gtest.h>

#include <string_view>

#include "data/Singleton.h"
#include "platform/core/Engine.h"

namespace vorlix {
namespace {

struct Panel : Singleton<Panel> {
  static constexpr std::string_view kTypeName = "Panel";
};

TEST(SingletonTest, FindsTheSceneInstanceAndCreatesASurvivingOneWhenAbsent) {
  Engine engine(EngineConfig::Headless());
  engine.RegisterScene("WithPanel", [](Scene& s) { s.Create("Authored").AddComponent<Panel>(); });
  engine.RegisterScene("Empty", [](Scene&) {});
  engine.LoadSceneNow("WithPanel");

  Panel& found = Panel::Instance(engine);
  EXPECT_EQ(found.gameObject().name, "Authored");
  EXPECT_EQ(&Panel::Instance(engine), &found);

  // A found instance lives and dies with its scene; the next access makes a surviving one.
  engine.LoadScene("Empty");
  engine.Step();
  EXPECT_EQ(Panel::Existing(engine), nullptr);
  Panel& created = Panel::Instance(engine);
  EXPECT_EQ(created.gameObject().name, "Panel (Singleton)");
  EXPECT_EQ(&created.scene(), &engine.persistentScene());
  engine.LoadScene("WithPanel");
  engine.Step();
  EXPECT_EQ(&Panel::Instance(engine), &created);  // the remembered one comes first

  // Each engine context has its own instance.
  Engine other(EngineConfig::Headless());
  EXPECT_EQ(Panel::Existing(other), nullptr);
  EXPECT_NE(&Panel::Instance(other), &created);
}

}  // namespace
}  // namespace vorlix
