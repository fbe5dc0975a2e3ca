#pragma once
// The device's unique identifier: generated once per install and kept in the data folder.
#include <filesystem>
#include <string>

namespace vorlix {

class Log;

/// The device identity as an engine service.
struct DeviceInfo {
  std::string uniqueId;  ///< 32 lowercase hexadecimal digits
};

/// The id kept in `dataDir`/device_id, or a new one written there when the file is missing or
/// unreadable. Without a data folder the id lives only for this run.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir, Log& log);

/// Whether `id` has the form of a device id (32 lowercase hexadecimal digits).
bool IsDeviceId(const std::string& id);

}  // namespace vorlix
