#pragma once
// The training room: the player's fighter against a dummy on the real fight. The dummy stands,
// guards, guards after the first hit, moves about, fights back through the AI, or plays back
// what the player recorded while controlling it. Toggles keep hit points and energy full, take
// away cool-downs, slow time, pause it and step it one physics step a press; R (or the
// controller's Back) puts both fighters back. F2 shows the hitboxes, F3 the frame data and the
// input display. The room changes nothing but what its toggles say.
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fight/FrameData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vorlix {

class Engine;
class GameManager;
class HeroController;
class InputController;
class UIButton;
class UIText;
class UiFocusGroup;

enum class DummyMode : int { Stand, Guard, GuardAfterHit, MoveAbout, FightBack, Playback, Record, Count };

/// The dummy's inputs of one physics step, as recorded and played back.
struct DummyInput {
  Vector2 move{};
  bool moving = false, charge = false, shield = false, attack = false;
  int skill = -1;  ///< slot pressed this step, -1 none
};

/// One line of the input display: what was held and for how many steps.
struct InputEntry {
  std::string what;  ///< numpad direction (5 = neutral) and the buttons ("6+A", "5+S")
  int frames = 0;
};

/// Where the training room keeps the player's last dummy and stage.
inline constexpr std::string_view kTrainingDummyKey = "training_dummy";
inline constexpr std::string_view kTrainingStageKey = "training_stage";

/// Writes the match the training room opens with: the player's current hero against the last
/// dummy (Vegeta at first) on the last stage. Call before loading the "Training" scene.
void PrepareTrainingMatch(Engine& engine);

class TrainingRoom : public Component {
 public:
  static constexpr int kRecordFrames = 500;  ///< 10 s of physics steps
  static constexpr int kInputLines = 20;
  static constexpr int kGuardFrames = 50;  ///< how long "guard after the first hit" keeps the shield up

  GameManager* match = nullptr;
  InputController* input = nullptr;
  GameObject* hitboxView = nullptr;  ///< shown by F2
  GameObject* framePanel = nullptr;  ///< shown by F3
  UIText* frameText = nullptr;
  UIText* inputText = nullptr;
  UIText* statusText = nullptr;
  /// The side panel's keys: Tab (or a press of the right stick) hands the keys and the controller
  /// to the panel and back; meanwhile the fight's controls rest.
  UiFocusGroup* sideFocus = nullptr;
  /// The player's controls, read for the input display: attack, charge, shield, skills 1-5.
  std::array<UIButton*, 8> controls{};

  DummyMode dummyMode = DummyMode::Stand;
  int aiLevel = 3;  ///< the AI's level when the dummy fights back
  bool infiniteHP = true;
  bool infiniteEnergy = false;
  bool noCooldown = false;
  float slowMotion = 1;  ///< 1, 0.5 or 0.25
  bool paused = false;

  void SetDummyMode(DummyMode mode);
  void NextDummyMode();
  void NextSlowMotion();
  void SetPaused(bool on);
  /// One physics step while paused.
  void StepOnce() { stepRequested_ = true; }
  void SetHitboxes(bool on);
  void SetFrameData(bool on);
  /// Both fighters back where they began, full hit points and energy, the frame data cleared.
  void ResetPositions();

  const FrameDataTracker& frames() const { return tracker_; }
  const std::deque<InputEntry>& inputs() const { return inputs_; }
  const std::vector<DummyInput>& recording() const { return recording_; }
  /// The frame data panel's text for side 0 (player) or 1 (dummy).
  std::string FrameText(int side) const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  HeroController* player() const;
  HeroController* dummy() const;
  void Keys();
  void SetSideFocus(bool on);
  void DriveDummy();
  void ApplyToggles();
  void RecordInputs();
  void RefreshTexts();
  void ApplyTimeScale();

  FrameDataTracker tracker_;
  std::deque<InputEntry> inputs_;
  std::vector<DummyInput> recording_;
  std::size_t playhead_ = 0;
  std::array<bool, 8> wasPressed_{};
  Vector2 startPlayer_{}, startDummy_{};
  bool started_ = false;
  bool stepRequested_ = false;
  bool stepping_ = false;
  int guardLeft_ = 0;
  long long lastFrame_ = -1;
  long long moveFrame_ = 0;
};

/// The text of a frame count for the panel ("-" when not measured, a sign on advantages).
std::string FramesText(int frames, bool signed_);

}  // namespace vorlix
