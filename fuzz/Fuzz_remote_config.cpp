// The remote configuration server's answers, as the game receives them over HTTP: any body, with a
// success or a throttling status, leaves the values numbers and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/sdk/HttpRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vorlix::Log* log = [] {
    auto* l = new vorlix::Log("fuzz");
    l->SetQuiet(true);
    return l;
  }();
  const std::string body(reinterpret_cast<const char*>(data), size);
  for (int status : {200, 429}) {
    vorlix::HeadlessHttpClient http;
    vorlix::Clock clock;
    clock.Set({2027, 1, 3, 12, 0, 0});
    vorlix::HttpRemoteConfig config(http, "http://127.0.0.1/config", clock, *log);
    config.SetDefaults({{"force_ads", 1}, {"adsCount", 2}, {"ios", 0}});
    http.Queue("http://127.0.0.1/config", {status, body, ""});
    config.Fetch(0, [](const auto&) {});
    http.Poll();
    config.Activate();
    for (const char* name : {"force_ads", "adsCount", "ios", "missing"}) (void)config.GetDouble(name);
    config.Fetch(0, [](const auto&) {});  // inside the throttle or the cache: answered at once
  }
  return 0;
}
