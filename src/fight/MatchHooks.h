#pragma once
// What the match asks of the services around it: analytics events, adverts, the global manager's
// records. The game installs the real services behind this; headless runs record the calls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Engine;

/// The fields of a "play_mode" event; an empty text is an absent field.
struct PlayModeEvent {
  std::string actionType;  ///< "_start", "_end", "_action"
  std::string typeMode;    ///< "_online", "_story", "_versus", "_tournament" (empty: NONE)
  std::string actionName;  ///< "_quit", "_replay"
  std::string status;      ///< "_win", "_lose"
  std::string from;        ///< "_pause", "_popupend"
};

class MatchHooks {
 public:
  virtual ~MatchHooks() = default;
  /// "level_status" with "enter_" + mode.
  virtual void LevelStatusStart(std::string_view mode, std::string_view level,
                                std::string_view character) = 0;
  /// "level_status" with "finish_" + mode (and, online, the tracking record).
  virtual void LevelStatusEnd(std::string_view mode, std::string_view level, std::string_view character,
                              bool win, int difficulty) = 0;
  virtual void PlayMode(const PlayModeEvent& e) = 0;
  /// "level_story": actionType "_start"/"_end", status "" / "_win" / "_lose".
  virtual void LevelStory(std::string_view actionType, int level, std::string_view status) = 0;
  /// "level_user" with `value`.
  virtual void LevelUser(std::string_view value) = 0;
  /// The user property "level_user".
  virtual void UserLevel(int value) = 0;
  /// A rewarded video at `placement`; `onReward` runs only when it was watched to the end.
  virtual void ShowRewardVideo(std::string_view placement, std::function<void()> onReward) = 0;
  /// An interstitial at `placement`, under the ad manager's pacing.
  virtual void ShowInterstitial(std::string_view placement) = 0;
  virtual void NextRoundTournament() = 0;
  virtual void LoseTournament() = 0;
  /// Forgets the online opponent profile.
  virtual void ForgetOnlineOpponent() = 0;
  /// Name and avatar of the online opponent, empty when there is none.
  virtual std::string OnlineOpponentName() const = 0;

  /// The hooks of `engine`: the installed ones, else a recorder made on first use.
  static MatchHooks& Of(Engine& engine);
};

/// Records every call as one line of text ("PlayMode _start _story"); rewarded videos are paid at
/// once unless `refuseRewards`.
class RecordingMatchHooks : public MatchHooks {
 public:
  std::vector<std::string> calls;
  bool refuseRewards = false;
  std::string opponentName;

  void LevelStatusStart(std::string_view mode, std::string_view level, std::string_view character) override;
  void LevelStatusEnd(std::string_view mode, std::string_view level, std::string_view character, bool win,
                      int difficulty) override;
  void PlayMode(const PlayModeEvent& e) override;
  void LevelStory(std::string_view actionType, int level, std::string_view status) override;
  void LevelUser(std::string_view value) override;
  void UserLevel(int value) override;
  void ShowRewardVideo(std::string_view placement, std::function<void()> onReward) override;
  void ShowInterstitial(std::string_view placement) override;
  void NextRoundTournament() override { calls.push_back("NextRoundTournament"); }
  void LoseTournament() override { calls.push_back("LoseTournament"); }
  void ForgetOnlineOpponent() override { calls.push_back("ForgetOnlineOpponent"); }
  std::string OnlineOpponentName() const override { return opponentName; }
  /// Whether a call starting with `prefix` was made.
  bool Called(std::string_view prefix) const;
};

}  // namespace vorlix
