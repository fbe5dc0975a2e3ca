#pragma once
// Quendra::Constant: the hand-built analytics events (advert impressions, level start and end, plain
// named events), user properties and the package check. The events go straight to the analytics
// SDK, dependency check or not; without an SDK in the context they are dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdk/Analytics.h"

namespace vorlix {

class Engine;

namespace Quendra {

class Constant {
 public:
  Constant() = delete;

  /// Sets the analytics user property `name` to `value`.
  static void SendUserProperty(Engine& engine, std::string_view name, std::string_view value);
  /// Logs the event `name` without parameters.
  static void LogAnalyticsEvent(Engine& engine, std::string_view name);
  /// Logs the event `name` with `pairs` as its parameters, in order.
  static void LogAnalyticsEvent(Engine& engine, std::string_view name, const AnalyticsParams& pairs);
  /// One event parameter.
  static std::pair<std::string, std::string> MakeParam(std::string_view name, std::string_view text);
  static std::pair<std::string, std::string> MakeParam(std::string_view name, int64_t value);
  static std::pair<std::string, std::string> MakeParam(std::string_view name, double value);
  /// "ads_impress": which kind of advert (rewarded or not), its placement and whether it was seen.
  static void LogAdsImpression(Engine& engine, bool isRewarded, std::string_view position, bool status);
  /// "level_status" at a match's start; `mode` is the GAME_MODE member name, `character` the player's.
  static void LogLevelStatusStart(Engine& engine, std::string_view mode, int level,
                                  std::string_view character);
  /// "level_status" at a match's end; in QUICK_MODE the result also goes to the global manager's
  /// online tracking record.
  static void LogLevelStatusEnd(Engine& engine, std::string_view mode, int level, std::string_view character,
                                bool isWin, int difficulty);
  /// Whether the app with package id `packageId` is installed (false without a package check).
  static bool CheckInstallPackage(Engine& engine, std::string_view packageId);
};

}  // namespace Quendra
}  // namespace vorlix
