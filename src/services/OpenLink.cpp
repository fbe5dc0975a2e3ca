/*
 * Hands a link to the engine's UrlOpener and returns its answer; with no opener it logs the link
 * in UrlForLog's form and returns false.
 */
#include "services/OpenLink.h"

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/UrlOpener.h"

namespace vorlix {

bool OpenLink(Engine& engine, std::string_view url) {
  auto* opener = engine.Find<UrlOpener>();
  if (!opener) {
    engine.log().Warn("link not opened (no link opener): {}", UrlForLog(url));
    return false;
  }
  return opener->Open(url);
}

}  // namespace vorlix
