#include "platform/sdk/DeviceId.h"

#include <fstream>
#include <random>
#include <system_error>

#include "platform/core/Log.h"

namespace vorlix {
namespace {

constexpr const char* kFileName = "device_id";

// An install's identity must differ between devices, so it comes from the system's entropy and not
// from the game's seeded random source (which starts every install from the same seed).
std::string NewId() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (int i = 0; i < 4; ++i) {
    uint32_t bits = device();
    for (int j = 0; j < 8; ++j, bits >>= 4) id.push_back(kHex[bits & 15u]);
  }
  return id;
}

}  // namespace

bool IsDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir, Log& log) {
  if (dataDir.empty()) return NewId();
  const auto file = dataDir / kFileName;
  {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && IsDeviceId(id)) return id;
    if (in) log.Warn("device id file {} is not a device id; a new id replaces it", file.string());
  }
  std::string id = NewId();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const auto temp = dataDir / (std::string(kFileName) + ".tmp");
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    if (!out.flush()) {
      log.Error("could not write the device id to {}; this run uses a temporary id", file.string());
      return id;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) log.Error("could not keep the device id in {}: {}", file.string(), ec.message());
  return id;
}

}  // namespace vorlix
