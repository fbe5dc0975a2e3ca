#pragma once
// Whether another app is installed on the device, by its store package id.
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class PackageCheck {
 public:
  virtual ~PackageCheck() = default;
  /// Whether the app with package id `packageId` is installed.
  virtual bool IsPackageInstalled(std::string_view packageId) const = 0;
};

/// The desktop and headless check: it answers from a list of installed package ids (configuration).
class ListPackageCheck final : public PackageCheck {
 public:
  explicit ListPackageCheck(std::vector<std::string> packages = {}) : installed(std::move(packages)) {}
  bool IsPackageInstalled(std::string_view packageId) const override {
    for (const auto& id : installed)
      if (id == packageId) return true;
    return false;
  }

  std::vector<std::string> installed;  ///< the package ids reported as installed
};

}  // namespace vorlix
