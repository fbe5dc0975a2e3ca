#include "services/BtLike.h"

#include "platform/core/Engine.h"
#include "services/GameConfig.h"
#include "services/OpenLink.h"
#include "services/QuendraConstant.h"

namespace vorlix {

void BtLike::Click() {
  const GameConfig& config = GameConfig::Of(engine());
  if (!config.fbPageId.empty() && Quendra::Constant::CheckInstallPackage(engine(), SocialAppPackage)) {
    // Where the app link cannot be opened (a desktop only opens web and store links), the web page
    // still can.
    if (OpenLink(engine(), "fb://page/" + config.fbPageId)) return;
  }
  if (config.fbPageUrl.empty()) {
    log().Warn("like button: no fb_page_url is configured");
    return;
  }
  OpenLink(engine(), config.fbPageUrl);
}

}  // namespace vorlix
