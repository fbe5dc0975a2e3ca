#pragma once
// Opening a link outside the game (a store page, a social page). Only http(s) and market:// links
// are opened; a market:// link is handed over as it is, for the system to route to a store.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Log;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Opens `url`; false (and a log line) when it is refused or could not be handed over.
  virtual bool Open(std::string_view url) = 0;
};

/// Empty when `url` may be opened, otherwise the reason it is refused.
std::string CheckOpenUrl(std::string_view url);

/// The headless opener: it records every link, opened or refused, and opens nothing.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(std::string_view url) override;

  std::vector<std::string> opened;   ///< links accepted, in order
  std::vector<std::string> refused;  ///< links CheckOpenUrl refused, in order
};

/// The desktop opener: starts `xdg-open` with the link as its one argument (no shell involved).
std::unique_ptr<UrlOpener> MakeDesktopUrlOpener(Log& log);

}  // namespace vorlix
