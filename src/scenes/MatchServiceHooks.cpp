/*
 * Turns the match's reports, which arrive as plain strings and numbers, into calls on the
 * analytics, advert and tournament services. Reports meant for the tracker are rebuilt as typed
 * records, with words matched to enum values, and sent at once. The object keeps only the engine,
 * through which each call reaches its service, so it carries nothing over from one report to the
 * next. InstallMatchServiceHooks registers it under the MatchHooks interface, which lets the fight
 * code use it without naming a service.
 */
#include "scenes/MatchServiceHooks.h"

#include "data/Manager.h"
#include "fight/MatchHooks.h"
#include "platform/core/Engine.h"
#include "services/AdManager.h"
#include "services/QuendraConstant.h"
#include "services/TrackerController.h"
#include "services/TrackerRecords.h"

namespace vorlix {

namespace {

class ServiceMatchHooks : public MatchHooks {
 public:
  explicit ServiceMatchHooks(Engine& engine) : engine_(engine) {}

  void LevelStatusStart(std::string_view mode, std::string_view level, std::string_view character) override {
    Quendra::Constant::LogLevelStatusStart(engine_, mode, ToInt(level), character);
  }
  void LevelStatusEnd(std::string_view mode, std::string_view level, std::string_view character, bool win,
                      int difficulty) override {
    Quendra::Constant::LogLevelStatusEnd(engine_, mode, ToInt(level), character, win, difficulty);
  }
  // Words are compared whole, leading underscore included, and a word outside the table becomes
  // NONE. So an actionName of "_quit" gives ActionName::_quit, while "quit" gives NONE, and the
  // event is sent in both cases.
  void PlayMode(const PlayModeEvent& e) override {
    using R = Feature_PLAY_MODE;
    R r;
    r.action_type = e.actionType == "_start"    ? R::ActionType::_start
                    : e.actionType == "_end"    ? R::ActionType::_end
                    : e.actionType == "_action" ? R::ActionType::_action
                                                : R::ActionType::NONE;
    r.type_mode = e.typeMode == "_online"       ? R::TypeMode::_online
                  : e.typeMode == "_story"      ? R::TypeMode::_story
                  : e.typeMode == "_versus"     ? R::TypeMode::_versus
                  : e.typeMode == "_tournament" ? R::TypeMode::_tournament
                                                : R::TypeMode::NONE;
    r.action_name = e.actionName == "_quit"     ? R::ActionName::_quit
                    : e.actionName == "_replay" ? R::ActionName::_replay
                                                : R::ActionName::NONE;
    r.status = e.status == "_win"    ? R::Status::_win
               : e.status == "_lose" ? R::Status::_lose
                                     : R::Status::NONE;
    r.from = e.from == "_pause"      ? R::From::_pause
             : e.from == "_popupend" ? R::From::_popupend
                                     : R::From::NONE;
    Tracker::LogEvent(engine_, r);
  }
  void LevelStory(std::string_view actionType, int level, std::string_view status) override {
    using R = Feature_LEVEL_STORY;
    R r;
    r.value = std::to_string(level);
    // Only "_start" counts as a start; every other word is logged as _end, unlike PlayMode, which
    // falls back to NONE.
    r.action_type = actionType == "_start" ? R::ActionType::_start : R::ActionType::_end;
    r.status = status == "_win" ? R::Status::_win : status == "_lose" ? R::Status::_lose : R::Status::NONE;
    Tracker::LogEvent(engine_, r);
  }
  void LevelUser(std::string_view value) override {
    Feature_LEVEL_USER r;
    r.value = std::string(value);
    Tracker::LogEvent(engine_, r);
  }
  void UserLevel(int value) override {
    USER_PROPERTIES p;
    p.user_properties = USER_PROPERTIES::USER_PROPERTIES_TYPE::level_user;
    p.value = std::to_string(value);
    Tracker::SetUserProperties(engine_, p);
  }
  // The reward callback is moved into the ad manager's call; this object keeps no copy and never
  // runs it itself.
  void ShowRewardVideo(std::string_view placement, std::function<void()> onReward) override {
    AdManager::GetInstance(engine_).ShowRewardVideo(std::move(onReward), placement);
  }
  void ShowInterstitial(std::string_view placement) override {
    AdManager::GetInstance(engine_).ShowAdUnit(placement);
  }
  void NextRoundTournament() override { Manager::Instance(engine_).NextRoundTournament(); }
  void LoseTournament() override { Manager::Instance(engine_).LoseTournament(); }
  void ForgetOnlineOpponent() override { Manager::Instance(engine_).enemyOnline = OpponentUser{}; }
  std::string OnlineOpponentName() const override {
    // Existing can return null, and the name is then empty.
    Manager* m = Manager::Existing(engine_);
    return m ? m->enemyOnline.name : std::string();
  }

 private:
  // Drops every character that is not a digit and joins the rest: "Level 12" gives 1, then 1 * 10
  // + 2 = 12, and "3-4" gives 34. Text without digits gives 0.
  static int ToInt(std::string_view s) {
    int v = 0;
    for (char c : s)
      if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
  }
  Engine& engine_;
};

}  // namespace

void InstallMatchServiceHooks(Engine& engine) {
  engine.Provide<MatchHooks>(std::make_shared<ServiceMatchHooks>(engine));
}

}  // namespace vorlix
