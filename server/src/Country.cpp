/*
 * Finds a two-letter country for a caller by trying the GeoIP databases, then the Accept-Language
 * header, then the configured default. The database handles are opened once in the constructor and
 * shared by the Find calls, which take turns on the mutex; the header is parsed outside the lock.
 */
#include "Country.h"

#include <GeoIP.h>

#include <mutex>

namespace vorlix::server {

struct CountryLookup::Impl {
  std::string defaultCountry;
  GeoIP* v4 = nullptr;
  GeoIP* v6 = nullptr;
  mutable std::mutex mutex;  // GeoIP handles are not shared between threads
};

CountryLookup::CountryLookup(std::string defaultCountry) : impl_(std::make_unique<Impl>()) {
  impl_->defaultCountry = std::move(defaultCountry);
  // GeoIP_open gives null when the file cannot be opened, so each handle is tested before use and
  // Find then falls back to the header.
  impl_->v4 = GeoIP_open("/usr/share/GeoIP/GeoIP.dat", GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
  impl_->v6 = GeoIP_open("/usr/share/GeoIP/GeoIPv6.dat", GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
}

CountryLookup::~CountryLookup() {
  if (impl_->v4) GeoIP_delete(impl_->v4);
  if (impl_->v6) GeoIP_delete(impl_->v6);
}

std::string CountryLookup::Find(const std::string& address, const std::string& acceptLanguage) const {
  const char* code = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    bool v6 = address.find(':') != std::string::npos;
    // An IPv4 address written in IPv6 form belongs in the IPv4 database; substr(7) drops the
    // "::ffff:" prefix.
    if (v6 && address.rfind("::ffff:", 0) == 0) {
      if (impl_->v4) code = GeoIP_country_code_by_addr(impl_->v4, address.substr(7).c_str());
    } else if (v6) {
      if (impl_->v6) code = GeoIP_country_code_by_addr_v6(impl_->v6, address.c_str());
    } else if (impl_->v4) {
      code = GeoIP_country_code_by_addr(impl_->v4, address.c_str());
    }
  }
  // The database answers "A1"/"A2"/"AP"/"EU" for regions that are no country.
  std::string found = code ? code : "";
  if (found.size() == 2 && found != "A1" && found != "A2" && found != "AP" && found != "EU") return found;
  std::string region = RegionOfAcceptLanguage(acceptLanguage);
  return region.empty() ? impl_->defaultCountry : region;
}

std::string RegionOfAcceptLanguage(const std::string& header) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string range = header.substr(start, end - start);
    range = range.substr(0, range.find(';'));
    size_t dash = range.find('-');
    if (dash != std::string::npos) {
      std::string region = range.substr(dash + 1, 2);
      // The two letters must end the subtag: "es-419" yields "41" followed by '9' and is passed
      // over, so "es-419,vi-VN" gives "VN". The size test comes first and keeps the index inside
      // range.
      bool letters = region.size() == 2 &&
                     (dash + 3 == range.size() || range[dash + 3] == ' ' || range[dash + 3] == '-');
      for (char c : region) letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
      if (letters) {
        // The text holds ASCII letters by now, so c >= 'a' is enough to tell lower case.
        for (char& c : region) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        return region;
      }
    }
    start = end + 1;
  }
  return "";
}

}  // namespace vorlix::server
