#include "services/AnalyticsProgressHooks.h"

#include "services/QuendraConstant.h"
#include "services/RemoteConfigControl.h"

namespace vorlix {

AnalyticsProgressHooks::AnalyticsProgressHooks(Engine& engine, bool isIos,
                                               std::function<void()> recheckAchievements)
    : engine_(engine), isIos_(isIos), recheckAchievements_(std::move(recheckAchievements)) {}

void AnalyticsProgressHooks::SetUserProperty(std::string_view name, std::string_view value) {
  Quendra::Constant::SendUserProperty(engine_, name, value);
}

bool AnalyticsProgressHooks::IsRestrictedIos() const {
  return RemoteConfigControl::IsRestrictedIos(engine_, isIos_);
}

void AnalyticsProgressHooks::RecheckAchievements() {
  if (recheckAchievements_) recheckAchievements_();
}

}  // namespace vorlix
