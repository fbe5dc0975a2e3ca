// The local notification bookkeeping stored as JSON text: any stored text reads as a list or as
// nothing, and a list read writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/NotificationData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto list = vorlix::NotificationData::FromJson(text)) {
    auto again = vorlix::NotificationData::FromJson(list->ToJson());
    if (!again || again->ToJson() != list->ToJson()) std::abort();
  }
  return 0;
}
