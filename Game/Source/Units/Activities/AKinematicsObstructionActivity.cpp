/*
 * Asks the sequence for an obstruction message and has it build the obstacle.
 */
#include "Units/Activities/AKinematicsObstructionActivity.h"

#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsObstructionActivity, AInteractionActivity, 0, 1)

TINT32 AKinematicsObstructionActivity::Start(AInteractionSequence* a_pSequence)
{
  AInteractionActivityMessage* pMessage =
      a_pSequence ? a_pSequence->AttachMessage(&TGetClass(AKinematicsObstructionActivityMessage), TPString8()) : TNULL;
  // The class passed to AttachMessage justifies this cast; without a message nothing is created,
  // yet the activity still finishes.
  if (pMessage) static_cast<AKinematicsObstructionActivityMessage*>(pMessage)->CreateObstruction();
  return RESULT_FINISHED;
}
