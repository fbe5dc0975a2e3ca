/*
 * Finds the match's hooks on the engine and, when none are installed, puts a recorder there. The
 * recorder appends one line of text per call to `calls`, in order, and Called searches those lines
 * by prefix.
 */
#include "fight/MatchHooks.h"

#include "platform/core/Engine.h"

namespace vorlix {

MatchHooks& MatchHooks::Of(Engine& engine) {
  if (auto* h = engine.Find<MatchHooks>()) return *h;
  auto rec = std::make_shared<RecordingMatchHooks>();
  // Registered before returning, so later lookups find this same recorder and its calls gather in
  // one list.
  engine.Provide<MatchHooks>(rec);
  return *rec;
}

namespace {
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (auto p : parts) {
    // An empty part after the first still adds its space: a PlayMode with only "_start" and
    // "_story" ends in three spaces.
    if (!s.empty()) s += ' ';
    s += p;
  }
  return s;
}
}  // namespace

void RecordingMatchHooks::LevelStatusStart(std::string_view mode, std::string_view level,
                                           std::string_view character) {
  calls.push_back(Join({"LevelStatusStart", mode, level, character}));
}
void RecordingMatchHooks::LevelStatusEnd(std::string_view mode, std::string_view level,
                                         std::string_view character, bool win, int difficulty) {
  // The to_string temporary lives until this statement ends, long enough for Join to copy its
  // text.
  calls.push_back(
      Join({"LevelStatusEnd", mode, level, character, win ? "1" : "0", std::to_string(difficulty)}));
}
void RecordingMatchHooks::PlayMode(const PlayModeEvent& e) {
  calls.push_back(Join({"PlayMode", e.actionType, e.typeMode, e.actionName, e.status, e.from}));
}
void RecordingMatchHooks::LevelStory(std::string_view actionType, int level, std::string_view status) {
  calls.push_back(Join({"LevelStory", actionType, std::to_string(level), status}));
}
void RecordingMatchHooks::LevelUser(std::string_view value) {
  calls.push_back(Join({"LevelUser", value}));
}
void RecordingMatchHooks::UserLevel(int value) {
  calls.push_back(Join({"UserLevel", std::to_string(value)}));
}
void RecordingMatchHooks::ShowRewardVideo(std::string_view placement, std::function<void()> onReward) {
  calls.push_back(Join({"ShowRewardVideo", placement}));
  // The reward runs inside this call, before it returns; a null callback is skipped.
  if (!refuseRewards && onReward) onReward();
}
void RecordingMatchHooks::ShowInterstitial(std::string_view placement) {
  calls.push_back(Join({"ShowInterstitial", placement}));
}
bool RecordingMatchHooks::Called(std::string_view prefix) const {
  // Matches only at position 0: "LevelStatus" finds both starts and ends, and an empty prefix
  // matches any recorded call.
  for (const auto& c : calls)
    if (c.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace vorlix
