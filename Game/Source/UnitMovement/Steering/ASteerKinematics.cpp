#include "UnitMovement/Steering/ASteerKinematics.h"

#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASteerKinematics, TObject, 0, 1)

AKinematicsObstructionListSet ASteerKinematics::ms_oObstructionLists;

TBOOL AKinematicsObstructionListSet::Add(const AKinematicsObstructionList* a_pList)
{
  if (!TVERIFY(m_iNumLists < MAX_NUM_LISTS)) return TFALSE;
  m_apLists[m_iNumLists++] = a_pList;
  return TTRUE;
}

void AKinematicsObstructionListSet::Clear()
{
  for (TINT32 i = 0; i < m_iNumLists; i++) m_apLists[i] = TNULL;
  m_iNumLists = 0;
}

TBOOL ASteerKinematics::Initialise(const TVector4&, const TVector4&, ASteerTraits* a_pTraits, TFLOAT)
{
  m_pSteer = TNULL;
  m_pTraits = a_pTraits;
  return TTRUE;
}

TBOOL ASteerKinematics::InitialiseFromSteer(ASteer* a_pSourceSteer)
{
  m_pSteer = a_pSourceSteer;
  m_pTraits = a_pSourceSteer ? a_pSourceSteer->GetTraits() : TNULL;
  return TTRUE;
}

TVector4& ASteerKinematics::GetMoveVelocity(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TVector4& ASteerKinematics::GetVelocity(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TVector4& ASteerKinematics::PredictPosition(TFLOAT, TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TFLOAT ASteerKinematics::GetNHolonomicRate()
{
  return m_pTraits ? m_pTraits->m_fNHolonomicRate : 0.0f;
}

TFLOAT ASteerKinematics::GetSpeedFraction()
{
  if (!m_pTraits || m_pTraits->m_fMaxSpeed <= 0.0f) return 0.0f;
  return GetSpeed() / m_pTraits->m_fMaxSpeed;
}

TFLOAT ASteerKinematics::ScaleByMaxSpeed(TFLOAT a_fValue) const
{
  return m_pTraits ? a_fValue * m_pTraits->m_fMaxSpeed : 0.0f;
}

AKinematicsObstructionListSet* ASteerKinematics::FillObstructionLists(const AKinematicsObstructionList* a_pNetworkUnits)
{
  ms_oObstructionLists.Clear();
  if (a_pNetworkUnits && a_pNetworkUnits->Size() > 0) ms_oObstructionLists.Add(a_pNetworkUnits);
  if (AKinematicsObstructionManager* pManager = AKinematicsObstructionManager::GetSingleton())
    if (pManager->GetObstructionList().Size() > 0) ms_oObstructionLists.Add(&pManager->GetObstructionList());
  return &ms_oObstructionLists;
}

void ASteerKinematics::ClearObstructionLists()
{
  ms_oObstructionLists.Clear();
}
