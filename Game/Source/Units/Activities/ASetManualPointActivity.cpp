/*
 * Copies the position and facing of participant 0 into a named message on the sequence, where
 * other activities can find it. Parse stores the position type, and Update does the whole job in
 * one call without waiting.
 */
#include "Units/Activities/ASetManualPointActivity.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ASetManualPointActivity, AInteractionActivity, 0, 1)

TBOOL ASetManualPointActivity::Parse(const PBProperties* a_pBlock)
{
  // A null block, a missing key or an unknown word leaves the type as it was, POSITION_UNIT after
  // construction.
  if (const char* szType = a_pBlock ? AInteractionData::AsString(a_pBlock->GetProperty("positiontype")) : TNULL)
  {
    if (T2String8::CompareNoCase(szType, "unit") == 0)
      m_ePositionType = POSITION_UNIT;
    else if (T2String8::CompareNoCase(szType, "goalobject") == 0)
      m_ePositionType = POSITION_GOALOBJECT;
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 ASetManualPointActivity::Update(AInteractionSequence* a_pSequence)
{
  AUnit* pFirst = a_pSequence ? a_pSequence->GetParticipantUnit(0) : TNULL;
  ASteer* pSteer = pFirst ? pFirst->GetSteer() : TNULL;
  if (!pSteer) return RESULT_FINISHED;
  // Both position types record participant 0's own place and facing.
  TVector3 vPosition, vDirection;
  pSteer->GetPositionVector3(vPosition);
  pSteer->GetFacingVector3(vDirection);
  AInteractionActivityMessage* pMessage = a_pSequence->AttachMessage(&TGetClass(AWorldPositionActivityMessage), TPString8("manualpoint"));
  // The casts below hold only for this class, so a message of another class is left untouched.
  if (!pMessage || !pMessage->IsA(&TGetClass(AWorldPositionActivityMessage))) return RESULT_FINISHED;
  static_cast<AWorldPositionActivityMessage*>(pMessage)->SetPosition(vPosition);
  static_cast<AWorldPositionActivityMessage*>(pMessage)->SetDirection(vDirection);
  return RESULT_FINISHED;
}
