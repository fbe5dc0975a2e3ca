/*
 * Builds the game's analytics events as lists of text pairs and passes them to the analytics SDK
 * if the engine has one. The advert and level methods put their parameters together with MakeParam
 * and go through LogAnalyticsEvent, so the missing-SDK case is handled there. The end of a level
 * has a second effect, on the online record kept through Manager.
 */
#include "services/QuendraConstant.h"

#include <fmt/format.h>

#include "data/Manager.h"
#include "platform/core/Engine.h"
#include "platform/sdk/PackageCheck.h"

namespace vorlix::Quendra {
namespace {

// Compared with the `mode` text passed to LogLevelStatusEnd, so callers must use this exact
// spelling for a match to reach the online record.
constexpr std::string_view kOnlineMode = "QUICK_MODE";

}  // namespace

void Constant::SendUserProperty(Engine& engine, std::string_view name, std::string_view value) {
  if (auto* sdk = engine.Find<AnalyticsSdk>()) sdk->SetUserProperty(name, value);
}

void Constant::LogAnalyticsEvent(Engine& engine, std::string_view name) {
  if (auto* sdk = engine.Find<AnalyticsSdk>()) sdk->LogEvent(name);
}

void Constant::LogAnalyticsEvent(Engine& engine, std::string_view name, const AnalyticsParams& pairs) {
  if (auto* sdk = engine.Find<AnalyticsSdk>()) sdk->LogEvent(name, pairs);
}

std::pair<std::string, std::string> Constant::MakeParam(std::string_view name, std::string_view text) {
  return {std::string(name), std::string(text)};
}

// Callers holding an int write int64_t{...}, because an int converts equally well to int64_t and
// double and the call would be ambiguous.
std::pair<std::string, std::string> Constant::MakeParam(std::string_view name, int64_t value) {
  return {std::string(name), std::to_string(value)};
}

std::pair<std::string, std::string> Constant::MakeParam(std::string_view name, double value) {
  // fmt writes the shortest text that reads back as the same number: 0.5 gives "0.5", where
  // std::to_string would give "0.500000".
  return {std::string(name), fmt::format("{}", value)};
}

void Constant::LogAdsImpression(Engine& engine, bool isRewarded, std::string_view position, bool status) {
  LogAnalyticsEvent(engine, "ads_impress",
                    {MakeParam("action_name", isRewarded ? "ads_reward" : "force_ads"),
                     MakeParam("status_Ad_position", position),
                     MakeParam("status_Ads", status ? "True" : "False"), MakeParam("status_internet", "1")});
}

// The mode name becomes part of the action: "QUICK_MODE" gives "enter_QUICK_MODE" here and
// "finish_QUICK_MODE" at the end, both under the same event name.
void Constant::LogLevelStatusStart(Engine& engine, std::string_view mode, int level,
                                   std::string_view character) {
  LogAnalyticsEvent(engine, "level_status",
                    {MakeParam("action_name", "enter_" + std::string(mode)),
                     MakeParam("value", int64_t{level}), MakeParam("character", character)});
}

// The result goes to Manager separately from the event, so an online match is recorded even when
// there is no analytics SDK and the event is dropped.
void Constant::LogLevelStatusEnd(Engine& engine, std::string_view mode, int level, std::string_view character,
                                 bool isWin, int difficulty) {
  LogAnalyticsEvent(engine, "level_status",
                    {MakeParam("action_name", "finish_" + std::string(mode)),
                     MakeParam("value", int64_t{level}), MakeParam("character", character),
                     MakeParam("status", isWin ? "1" : "0"), MakeParam("difficulty", int64_t{difficulty})});
  // The match reports its own mode and player character, so they stand for the current match here.
  if (mode == kOnlineMode) Manager::Instance(engine).SaveDataTrackingOnline(character, isWin);
}

bool Constant::CheckInstallPackage(Engine& engine, std::string_view packageId) {
  auto* check = engine.Find<PackageCheck>();
  // False can also mean that there was no way to check, so it does not prove that the app is
  // absent.
  return check && check->IsPackageInstalled(packageId);
}

}  // namespace vorlix::Quendra
