#pragma once
// The country of a caller: its address in the GeoIP country database, else the region of its
// Accept-Language, else the configured default.
#include <memory>
#include <string>

namespace vorlix::server {

class CountryLookup {
 public:
  explicit CountryLookup(std::string defaultCountry);
  ~CountryLookup();
  /// Upper-case two-letter code; loopback and private addresses get the Accept-Language region or the
  /// default.
  std::string Find(const std::string& address, const std::string& acceptLanguage) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The region of the first language range that has one ("vi-VN,vi;q=0.9" -> "VN"), or "".
std::string RegionOfAcceptLanguage(const std::string& header);

}  // namespace vorlix::server
