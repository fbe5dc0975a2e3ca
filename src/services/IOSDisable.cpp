/*
 * Deactivates the listed objects in restricted mode, skipping null entries, and otherwise leaves
 * them as they are.
 */
#include "services/IOSDisable.h"

#include "platform/core/GameObject.h"
#include "services/RemoteConfigControl.h"

namespace vorlix {

void IOSDisable::Awake() {
  if (!RemoteConfigControl::IsRestrictedIos(engine())) return;
  for (GameObject* obj : listObjDisable)
    if (obj) obj->SetActive(false);
}

}  // namespace vorlix
