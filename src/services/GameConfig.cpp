/*
 * Builds the configuration in layers: built-in defaults, then the file, then the environment, each
 * overriding the one before. The table kKeys ties each key name to its member and kind, and
 * parsing, overriding and logging all walk it, so a new entry reaches all three. Text that must
 * have a certain form also needs its own check in Validate. Validation runs after the file is
 * parsed and again after each override, so that the ConfigError can name the source of the bad
 * value.
 */
#include "services/GameConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/ContentReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/UrlOpener.h"

namespace vorlix {
namespace {

// Secret is read and stored exactly like Text; only LogSummary treats it differently.
enum class Kind { Text, Secret, List, Number };

// Exactly one member pointer is set, and it must match the kind: text for Text and Secret, list
// for List, number for Number. The loops pick the pointer by kind and use it without a null check.
struct Key {
  const char* name;
  Kind kind;
  std::string GameConfig::*text = nullptr;
  std::vector<std::string> GameConfig::*list = nullptr;
  float GameConfig::*number = nullptr;
};

const Key kKeys[] = {
    {"backend_url", Kind::Text, &GameConfig::backendUrl},
    {"probe_url", Kind::Text, &GameConfig::probeUrl},
    {"remote_config_url", Kind::Text, &GameConfig::remoteConfigUrl},
    {"ads_app_key", Kind::Secret, &GameConfig::adsAppKey},
    {"facebook_app_id", Kind::Secret, &GameConfig::facebookAppId},
    {"app_package", Kind::Text, &GameConfig::appPackage},
    {"store_link", Kind::Text, &GameConfig::storeLink},
    {"fb_page_id", Kind::Text, &GameConfig::fbPageId},
    {"fb_page_url", Kind::Text, &GameConfig::fbPageUrl},
    {"promoted_packages", Kind::List, nullptr, &GameConfig::promotedPackages},
    {"installed_packages", Kind::List, nullptr, &GameConfig::installedPackages},
    {"ads_fill", Kind::Number, nullptr, nullptr, &GameConfig::adsFill},
    {"ads_load_seconds", Kind::Number, nullptr, nullptr, &GameConfig::adsLoadSeconds},
    {"ads_video_seconds", Kind::Number, nullptr, nullptr, &GameConfig::adsVideoSeconds},
    {"ads_interstitial_close_seconds", Kind::Number, nullptr, nullptr,
     &GameConfig::adsInterstitialCloseSeconds},
};

std::string EnvName(const char* key) {
  std::string name = "VORLIX_";
  for (const char* c = key; *c; ++c)
    name.push_back(*c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c);
  return name;
}

// Splits at commas, trims spaces and tabs and drops blank items: "a.b , ,c.d" gives a.b and c.d.
// Empty text gives an empty list, so an empty variable clears the configured one.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, ',')) {
    const auto b = item.find_first_not_of(" \t");
    const auto e = item.find_last_not_of(" \t");
    // A blank item has no first character to keep, and substr from npos would throw
    // std::out_of_range.
    if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
  }
  return out;
}

bool IsPackageId(const std::string& id) {
  if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
      return false;
  return true;
}

bool IsAdsKey(const std::string& key) {
  if (key.size() != 8) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool IsDigits(const std::string& s) {
  if (s.empty() || s.size() > 20) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

[[noreturn]] void Fail(const std::string& source, const char* key, const std::string& what) {
  throw ConfigError(source + ": " + key + ": " + what);
}

// An empty address means unset and passes. CheckRequestUrl returns the reason for a refusal, or an
// empty string when the address is acceptable.
void CheckUrl(const std::string& source, const char* key, const std::string& url, RequestKind kind) {
  if (url.empty()) return;
  if (std::string why = CheckRequestUrl(kind, url); !why.empty()) Fail(source, key, why);
}

}  // namespace

const GameConfig& GameConfig::Of(const Engine& engine) {
  // A static object, so the returned reference stays valid after the call.
  static const GameConfig defaults;
  const GameConfig* config = engine.Find<GameConfig>();
  return config ? *config : defaults;
}

GameConfig GameConfig::Parse(const std::string& text, const std::string& fileName) {
  GameConfig c;
  try {
    const ContentNode root = ContentNode::Parse(text, fileName);
    if (!root.IsObject()) root.Fail("expected an object");
    std::vector<std::string> allowed;
    // The allowed names come from the same table as the reading loop, so the two cannot drift
    // apart.
    for (const Key& k : kKeys) allowed.emplace_back(k.name);
    root.AllowOnly(allowed);
    for (const Key& k : kKeys) {
      // An absent key keeps its default.
      if (!root.Has(k.name)) continue;
      switch (k.kind) {
        case Kind::Text:
        case Kind::Secret:
          c.*k.text = root.String(k.name);
          break;
        case Kind::Number:
          c.*k.number = root.Float(k.name);
          break;
        case Kind::List: {
          const ContentNode list = root.Child(k.name);
          if (!list.IsArray()) list.Fail("expected an array of package ids");
          std::vector<std::string> items;
          for (std::size_t i = 0; i < list.Size(); ++i) items.push_back(list.At(i).AsString());
          c.*k.list = std::move(items);
          break;
        }
      }
    }
  } catch (const ContentError& e) {
    // Reading errors are rethrown as ConfigError, so callers have one type to catch.
    throw ConfigError(e.what());
  }
  c.Validate(fileName);
  return c;
}

void GameConfig::ApplyEnvironment(const EnvReader& env) {
  if (!env) return;
  for (const Key& k : kKeys) {
    const std::string name = EnvName(k.name);
    const char* value = env(name.c_str());
    // Unset and empty differ: an unset variable leaves the value alone, while an empty one clears
    // a text or list and is an error for a number.
    if (!value) continue;
    const std::string text(value);
    switch (k.kind) {
      case Kind::Text:
      case Kind::Secret:
        this->*k.text = text;
        break;
      case Kind::List:
        this->*k.list = SplitList(text);
        break;
      case Kind::Number: {
        char* end = nullptr;
        const float f = std::strtof(text.c_str(), &end);
        // strtof stops at the first character it cannot use, so "0.5x" leaves end short of the
        // text's end and is refused. Empty text needs its own test, because there end equals both
        // start and finish.
        if (text.empty() || end != text.c_str() + text.size())
          Fail(name, k.name, "expected a number, got \"" + text + "\"");
        this->*k.number = f;
        break;
      }
    }
    // Checking inside the loop lets the message name this variable. It relies on the values so far
    // being valid already, which Parse ensures for those from a file.
    Validate(name);
  }
}

void GameConfig::Validate(const std::string& source) const {
  CheckUrl(source, "backend_url", backendUrl, RequestKind::Form);
  CheckUrl(source, "probe_url", probeUrl, RequestKind::Form);
  CheckUrl(source, "remote_config_url", remoteConfigUrl, RequestKind::Text);
  if (!adsAppKey.empty() && !IsAdsKey(adsAppKey))
    Fail(source, "ads_app_key", "expected 8 lowercase hexadecimal digits");
  if (!IsPackageId(appPackage)) Fail(source, "app_package", "expected a package id such as com.example.game");
  // The store link is only a prefix, so it is checked with a one-letter id appended, the way
  // StoreLink builds a full address.
  if (std::string why = CheckOpenUrl(storeLink + "x"); !why.empty()) Fail(source, "store_link", why);
  if (!fbPageId.empty() && !IsDigits(fbPageId)) Fail(source, "fb_page_id", "expected the page's numeric id");
  if (!fbPageUrl.empty() && (fbPageUrl.rfind("http", 0) != 0 || !CheckOpenUrl(fbPageUrl).empty()))
    Fail(source, "fb_page_url", "expected an http:// or https:// address");
  for (const auto* list : {&promotedPackages, &installedPackages})
    for (const auto& id : *list)
      if (!IsPackageId(id))
        Fail(source, list == &promotedPackages ? "promoted_packages" : "installed_packages",
             "\"" + id + "\" is not a package id");
  // The range test is negated on purpose: strtof accepts "nan", every comparison with NaN is
  // false, and so NaN is refused here and in the loop below.
  if (!(adsFill >= 0 && adsFill <= 1)) Fail(source, "ads_fill", "expected a number from 0 to 1");
  // Any other Number key in the table gets the range 0 to 3600 without further code; adsFill is
  // left out because it has its own range above.
  for (const Key& k : kKeys)
    if (k.kind == Kind::Number && k.number != &GameConfig::adsFill &&
        !(this->*k.number >= 0 && this->*k.number <= 3600))
      Fail(source, k.name, "expected seconds from 0 to 3600");
}

GameConfig GameConfig::Load(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                            const EnvReader& env) {
  GameConfig c;
  const std::filesystem::path path = file.empty() ? DefaultFile(dataDir) : file;
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    c = Parse(text.str(), path.filename().string());
  } else if (!file.empty()) {
    // Only a file asked for by name must open; when the default file cannot be opened, the
    // defaults stand.
    throw ConfigError(path.string() + ": cannot open the configuration file");
  }
  // An empty reader means the real process environment; passing one replaces it entirely.
  c.ApplyEnvironment(env ? env
                         : EnvReader([](const char* name) -> const char* { return std::getenv(name); }));
  return c;
}

void GameConfig::LogSummary(Log& log) const {
  for (const Key& k : kKeys) {
    // The kind alone keeps a value out of the log, so a new confidential key must be entered in
    // kKeys as Secret; as Text it would be printed.
    switch (k.kind) {
      case Kind::Secret:
        log.Info("config {}: {}", k.name, (this->*k.text).empty() ? "unset" : "set");
        break;
      case Kind::Text: {
        const std::string& v = this->*k.text;
        log.Info("config {}: {}", k.name, v.empty() ? std::string("unset") : UrlForLog(v));
        break;
      }
      case Kind::List:
        log.Info("config {}: {} package(s)", k.name, (this->*k.list).size());
        break;
      case Kind::Number:
        log.Info("config {}: {}", k.name, this->*k.number);
        break;
    }
  }
}

}  // namespace vorlix
