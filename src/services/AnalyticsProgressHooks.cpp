/*
 * Forwards each hook in a single call and holds no progress state; the engine is kept by
 * reference, so it must outlive this object.
 */
#include "services/AnalyticsProgressHooks.h"

#include "services/QuendraConstant.h"
#include "services/RemoteConfigControl.h"

namespace vorlix {

AnalyticsProgressHooks::AnalyticsProgressHooks(Engine& engine, std::function<void()> recheckAchievements)
    : engine_(engine), recheckAchievements_(std::move(recheckAchievements)) {}

void AnalyticsProgressHooks::SetUserProperty(std::string_view name, std::string_view value) {
  Quendra::Constant::SendUserProperty(engine_, name, value);
}

bool AnalyticsProgressHooks::IsRestrictedIos() const {
  return RemoteConfigControl::IsRestrictedIos(engine_);
}

void AnalyticsProgressHooks::RecheckAchievements() {
  // Calling an empty std::function would throw std::bad_function_call.
  if (recheckAchievements_) recheckAchievements_();
}

}  // namespace vorlix
