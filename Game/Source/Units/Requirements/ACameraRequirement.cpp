/*
 * Passes units whose position the camera service finds in view. Parse turns the test on and may
 * change the distance; Evaluate then writes one result per unit, or settles the weight alone while
 * the test is off.
 */
#include "Units/Requirements/ACameraRequirement.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/ACameraService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ACameraRequirement, AInteractionRequirement, 0, 1)

TBOOL ACameraRequirement::Parse(const PBProperties* a_pBlock)
{
  if (a_pBlock)
  {
    const char* szType = AInteractionData::AsString(a_pBlock->GetProperty("type"));
    // The constructor leaves the test off, so a block without this exact type never reaches the
    // camera.
    if (szType && T2String8::Compare(szType, "inview") == 0) m_bNoViewTest = TFALSE;
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("viewdistance"))
      AInteractionData::ReadNumber(pValue, m_fViewDistance, "ACameraRequirement", "viewdistance");
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ACameraRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  if (m_bNoViewTest)
  {
    // Inversion is applied by hand here, since this path returns before any SetUnitResult call.
    m_oMask.m_fWeight = m_bInvert ? 1.0f : 0.0f;
    return;
  }
  const ACameraService& rCameras = ACameraService::Get();
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.GetUnit(i);
    TBOOL bPasses = TFALSE;
    // A unit without a steer gives no position to test and fails.
    if (pUnit && pUnit->GetSteer())
    {
      TVector4 vPosition;
      pUnit->GetSteer()->GetPosition(vPosition);
      bPasses = rCameras.IsPointInView(vPosition, m_fViewDistance);
    }
    SetUnitResult(m_eCategory, i, bPasses);
  }
}
