/*
 * Vets links before acting on them: both openers run CheckOpenUrl first, where an empty answer
 * means allowed. The desktop one then starts a child process and logs the result, while the
 * recording one files the link as opened or refused.
 */
#include "platform/sdk/UrlOpener.h"

#include "platform/core/ChildProcesses.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace vorlix {
namespace {

constexpr std::size_t kMaxUrlBytes = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(Log& log) : log_(log) {}

  bool Open(std::string_view url) override {
    if (std::string why = CheckOpenUrl(url); !why.empty()) {
      log_.Warn("link not opened: {}", why);
      return false;
    }
    std::string error;
    if (children_.Start("xdg-open", {"xdg-open", std::string(url)}, true, error) < 0) {
      log_.Error("could not start xdg-open for {}: {}", UrlForLog(url), error);
      return false;
    }
    log_.Info("opening {}", UrlForLog(url));
    return true;
  }

 private:
  Log& log_;
  ChildProcesses children_;
};

}  // namespace

std::string CheckOpenUrl(std::string_view url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > kMaxUrlBytes) return "the link is longer than 2048 bytes";
  // Unsigned matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and refused
  // as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "the link holds a space or a control character";
  for (std::string_view scheme : {"http://", "https://", "market://"}) {
    if (!StartsWithNoCase(url, scheme)) continue;
    if (url.size() == scheme.size()) return "the link has nothing after " + std::string(scheme);
    return "";
  }
  return "only http://, https:// and market:// links are opened";
}

bool RecordingUrlOpener::Open(std::string_view url) {
  if (!CheckOpenUrl(url).empty()) {
    refused.emplace_back(url);
    return false;
  }
  opened.emplace_back(url);
  return true;
}

std::unique_ptr<UrlOpener> MakeDesktopUrlOpener(Log& log) {
  return std::make_unique<DesktopUrlOpener>(log);
}

}  // namespace vorlix
