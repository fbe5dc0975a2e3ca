/*
 * Plays promo clips in turn for games that are not installed and opens the store page of the
 * current one. Configure fills two parallel lists, packages and clips, and has to run before
 * Start, which filters them into a second parallel pair. index walks that pair as clips end, and
 * PlayCurrent keeps currentPackageName in step for the click handler.
 */
#include "services/MoreGame.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/GameConfig.h"
#include "services/OpenLink.h"
#include "services/PromoCatalog.h"
#include "services/PromoVideoPlayer.h"
#include "services/QuendraConstant.h"

namespace vorlix {
namespace {

constexpr std::string_view kStarts = "moregame";
// It starts with & because the default store link already holds a query; %3D is an encoded equals
// sign, which keeps the source inside the referrer value.
constexpr std::string_view kReferrer = "&referrer=utm_source%3Dvorlix1";

}  // namespace

void MoreGame::Configure(const GameConfig& config, const PromoCatalog& catalog) {
  packageName.clear();
  path.clear();
  // With no promoted packages configured, the whole catalog is used; otherwise the configured
  // order decides.
  if (config.promotedPackages.empty()) {
    for (const PromoCard& card : catalog.cards()) {
      packageName.push_back(card.package);
      path.push_back(card.video);
    }
    return;
  }
  for (const std::string& package : config.promotedPackages) {
    if (const PromoCard* card = catalog.FindPackage(package)) {
      packageName.push_back(package);
      path.push_back(card->video);
    } else {
      log().Warn("more games: promoted package {} has no promo card; it is left out", package);
    }
  }
}

void MoreGame::Start() {
  auto& store = engine().Get<SettingsStore>();
  timeShow = store.GetInt(kStarts, 0) + 1;
  store.SetInt(kStarts, timeShow);

  listAvaiableVideo.clear();
  listPathVideo.clear();
  index = 0;
  // The stored count includes this start: the first ever gives 1 and hides the object, the second
  // gives 2 and may show it.
  if (timeShow < 2) {
    gameObject().SetActive(false);
  } else {
    if (packageName.size() != path.size())
      log().Warn("more games: {} packages but {} clips; the extra ones are left out", packageName.size(),
                 path.size());
    const std::size_t n = std::min(packageName.size(), path.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (Quendra::Constant::CheckInstallPackage(engine(), packageName[i])) continue;
      listAvaiableVideo.push_back(packageName[i]);
      listPathVideo.push_back(path[i]);
    }
    if (listAvaiableVideo.empty())
      gameObject().SetActive(false);
    else
      PlayCurrent();
  }
  if (videoSurface) videoSurface->loopPointReached = [this] { OnVideoEnd(); };
}

void MoreGame::PlayCurrent() {
  currentPackageName = listAvaiableVideo[static_cast<std::size_t>(index)];
  if (videoSurface) videoSurface->Play(listPathVideo[static_cast<std::size_t>(index)]);
}

void MoreGame::OnVideoEnd() {
  // With an empty list the modulo below would divide by zero.
  if (listAvaiableVideo.empty()) return;
  // Three clips play as 0, 1, 2, 0; a single clip repeats.
  index = (index + 1) % static_cast<int>(listAvaiableVideo.size());
  PlayCurrent();
}

void MoreGame::OnClickBt() {
  if (currentPackageName.empty()) return;
  OpenLink(engine(), GameConfig::Of(engine()).StoreLink(currentPackageName) + std::string(kReferrer));
  Quendra::Constant::LogAnalyticsEvent(engine(), "More_Game", {{"packageName", currentPackageName}});
}

}  // namespace vorlix
