/*
 * Registers the component and binds its three shot values to field names; it has no behaviour
 * itself.
 */
#include "gameplay/CameraTriggerScript.h"

ENGINE_REGISTER_COMPONENT(CameraTriggerScript)

void CameraTriggerScript::reflect(engine::TypeBuilder<CameraTriggerScript>& t) {
  t.field("Duration", &CameraTriggerScript::Duration)
      .field("SideCamPos", &CameraTriggerScript::SideCamPos)
      .field("SideCamRot", &CameraTriggerScript::SideCamRot);
}
