/*
 * Counts each Init and keeps the latest key and units.
 */
#include "platform/sdk/ScriptedAdNetwork.h"

namespace vorlix {

void ScriptedAdNetwork::Init(std::string_view key, const AdUnits& adUnits) {
  ++inits;
  appKey = std::string(key);
  units = adUnits;
}

}  // namespace vorlix
