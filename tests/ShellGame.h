#pragma once
// A whole headless game in a temporary data folder, for the scenes around the fight: the real
// SQLite store, the desktop analytics file, the house advert network and a recording sound backend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "app/GameSetup.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/Toast.h"
#include "platform/render/ToggleGroup.h"
#include "platform/render/UIButton.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/store/SettingsStore.h"

namespace vorlix::testing {

/// One analytics line of the data folder: an event with its parameters, or a user property.
struct AnalyticsLine {
  std::string event;     ///< empty for a user property
  std::string property;  ///< empty for an event
  std::string value;     ///< the property's value
  nlohmann::json params;
};

class ShellGame {
 public:
  /// A game on `dir` (a fresh folder unless one is shared between two runs). `firstOpen` stores the
  /// first-run mark before the first frame: the player has reached the menu before.
  explicit ShellGame(const std::filesystem::path& dir, bool firstOpen = true, uint64_t seed = 7) {
    GameOptions o;
    o.dataDir = dir.string();
    o.headless = true;
    o.sound = true;
    o.seed = seed;
    o.quietLog = true;
    o.services.desktopServices = true;  // the analytics file and the house adverts are what these tests read
    game = Game::Create(o);
    engine().log().StartCapture();
    if (firstOpen) store().SetInt("first_open", 1);
    dataDir = dir;
  }

  Engine& engine() { return game->engine(); }
  SettingsStore& store() { return engine().Get<SettingsStore>(); }
  HeadlessAudioBackend& sound() { return *game->recordedSound(); }
  std::string SceneName() { return engine().activeScene() ? engine().activeScene()->name() : std::string(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Step(0.02f);
  }
  /// Steps until `pred` holds; false when it did not within `maxFrames`.
  bool Until(const std::function<bool()>& pred, int maxFrames = 1000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      game->Step(0.02f);
    }
    return pred();
  }
  /// Steps until the scene `name` is the active one.
  bool UntilScene(const std::string& name, int maxFrames = 1000) {
    return Until([&] { return SceneName() == name; }, maxFrames);
  }

  /// Every analytics line written so far.
  std::vector<AnalyticsLine> Analytics() const {
    std::vector<AnalyticsLine> out;
    for (const std::string& text : ReadLines(dataDir / "analytics.jsonl")) {
      const auto j = nlohmann::json::parse(text);
      AnalyticsLine line;
      if (j.contains("event")) {
        line.event = j["event"].get<std::string>();
        line.params = j.value("params", nlohmann::json::object());
      } else {
        line.property = j.value("property", "");
        line.value = j.value("value", "");
      }
      out.push_back(std::move(line));
    }
    return out;
  }
  /// Clicks the showing button (or turns on the showing tab) named `name`, then steps a frame.
  void Click(const std::string& name) {
    GameObject* o = engine().Find(name);
    ASSERT_NE(o, nullptr) << name << " is not showing";
    if (auto* b = o->GetComponent<UIButton>()) {
      ASSERT_TRUE(b->Click()) << name << " refused the click";
    } else {
      ASSERT_NE(o->GetComponent<UIToggle>(), nullptr) << name << " is neither a button nor a tab";
      o->GetComponent<UIToggle>()->SetIsOn(true);
    }
    Frames(1);
  }
  /// Whether an advert card is on screen.
  bool AdvertShowing() {
    const auto* house = engine().Find<HouseAdNetwork>();
    return house && house->view().showing;
  }
  /// Plays the advert on screen to its end and closes it, as a player would; false when none shows.
  bool CloseAdvert() {
    auto* house = engine().Find<HouseAdNetwork>();
    if (!house || !house->view().showing) return false;
    house->Finish();
    return house->Close();
  }
  /// Whether an object named `name` is showing.
  bool Shown(const std::string& name) { return engine().Find(name) != nullptr; }
  /// The toast's message while it shows, else "".
  std::string Toasted() {
    const Toast* t = engine().persistentScene().FindObjectOfType<Toast>();
    return t && t->isShowing() ? t->text() : std::string();
  }

  /// How many "level_user" events carried `value`.
  int LevelUserEvents(const std::string& value) const {
    int n = 0;
    for (const AnalyticsLine& l : Analytics())
      if (l.event == "level_user" && l.params.value("value", "") == value) ++n;
    return n;
  }

  std::unique_ptr<Game> game;
  std::filesystem::path dataDir;
};

}  // namespace vorlix::testing
