/*
 * Supplies the shared behaviour of steers that can sit on an interior network: the switch in and
 * out of direct control, the radius, the area comparison and the guard on the network pointer.
 * That pointer is paired with a serial, so both have to be set together.
 */
#include "UnitMovement/Steering/ACommonSteer.h"

#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ACommonSteer, ASteer, 0, 1)

void ACommonSteer::SetDirectControl(TBOOL a_bOn)
{
  // Repeated calls with the same value do nothing, so own movement resumes only on a real change
  // from on to off.
  if (a_bOn == m_oFlags.IsBitSet(FLAG_DIRECT_CONTROL)) return;
  m_oFlags.SetBit(FLAG_DIRECT_CONTROL, a_bOn);
  if (!a_bOn)
  {
    SetIgnoreInvalidPosition(TFALSE);
    ResumeOwnMovement();
  }
}

TFLOAT ACommonSteer::GetRadius()
{
  AUnit* pUnit = GetUnit();
  AUnitType* pType = pUnit ? pUnit->GetUnitType() : TNULL;
  if (pType)
    if (AUnitStaticData* pData = pType->GetStaticData(&TGetClass(AUnitCollisionComponentData)))
      return static_cast<AUnitCollisionComponentData*>(pData)->GetCollisionRadius();
  return ASteer::GetRadius();
}

TBOOL ACommonSteer::IsInSameOrLinkedArea(AUnit* a_pOther)
{
  ASteer* pOtherSteer = a_pOther ? a_pOther->GetSteer() : TNULL;
  if (!pOtherSteer || !pOtherSteer->IsA(&TGetClass(ACommonSteer))) return TTRUE;
  AInteriorArea* pOwn = GetCurrentArea();
  AInteriorArea* pOther = static_cast<ACommonSteer*>(pOtherSteer)->GetCurrentArea();
  if (!pOwn || !pOther) return TFALSE;
  // Areas are matched by index, not by address.
  if (pOwn->GetIndex() == pOther->GetIndex()) return TTRUE;
  return pOwn->FindLink(pOther->GetIndex()) != TNULL;
}

void ACommonSteer::SetNetworkPointer(AInteriorNetwork* a_pNetwork)
{
  m_pNetwork = a_pNetwork;
  // The serial is copied while the network exists, so the later check need not read it through a
  // pointer that may have gone stale.
  m_uiNetworkSerial = a_pNetwork ? a_pNetwork->GetSerial() : 0;
}

TBOOL ACommonSteer::DropUnloadedNetwork()
{
  if (m_pNetwork && !AInteriorNetwork::IsLive(m_pNetwork, m_uiNetworkSerial)) SetNetworkPointer(TNULL);
  return m_pNetwork != TNULL;
}
