/*
 * Moves a unit to the respawn goal nearest the player, driven by one timer that Update uses in two
 * ways. While cooling down the timer runs down from 5 s; while watching it runs up, and past 3 s
 * an attempt is made. A failed attempt restarts only the watch, whereas a move, or finding the
 * unit already at the goal, starts the cool-down again. Initialise has to run first, since in
 * state 0 Update does nothing.
 */
#include "Units/Population/ARespawnComponent.h"

#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Services/ACameraService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Population/ARespawnComponentData.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ARespawnComponent, AUnitComponent, 0, 1)

namespace {

AInteriorNetwork* CurrentNetwork()
{
  AInteriorNetworkManager* pManager = AInteriorNetworkManager::GetSingleton();
  return pManager ? pManager->GetNetwork() : TNULL;
}

}  // namespace

AUnitComponentManager* ARespawnComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

TBOOL ARespawnComponent::Initialise(AUnit*, ARespawnComponentData* a_pData)
{
  m_uiState = STATE_COOLING_DOWN;
  if (a_pData) m_strGoalName = a_pData->GetGoalName();
  m_fTimer = COOL_DOWN;
  AInteriorNetwork* pNetwork = CurrentNetwork();
  // The count is taken once here and bounds the search in FindNearestRespawnGoal; without a
  // network or a goal name it is 0 and the search fails.
  m_iNumGoals = pNetwork && !m_strGoalName.IsEmpty() ? pNetwork->CountGoalsMatching(m_strGoalName.GetString()) : 0;
  return TTRUE;
}

void ARespawnComponent::Update(TFLOAT a_fDeltaTime)
{
  if (m_uiState & STATE_COOLING_DOWN)
  {
    m_fTimer -= a_fDeltaTime;
    if (m_fTimer < 0.0f)
    {
      // The same timer counts up from here on, so the watch has to start at 0.
      m_fTimer = 0.0f;
      m_uiState = STATE_WATCHING;
    }
    return;
  }
  if (!(m_uiState & STATE_WATCHING)) return;
  m_fTimer += a_fDeltaTime;
  if (m_fTimer <= WATCH_TIME) return;

  AUnit* pUnit = GetUnit();
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers && pPlayers->GetCurrentPlayerSet() ? pPlayers->GetPlayer(0) : TNULL;
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  ASteer* pPlayerSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // The unit may itself be player 0, and then it must not be moved to a goal near itself.
  if (!pPlayer || pPlayer == pUnit || !pSteer || !pPlayerSteer)
  {
    m_fTimer = 0.0f;
    return;
  }
  const TVector4 vHere = pSteer->GetPositionRef();
  TVector4 vGoal, vDirection;
  if (!FindNearestRespawnGoal(pPlayerSteer->GetPositionRef(), vGoal, vDirection))
  {
    m_fTimer = 0.0f;
    return;
  }
  if (TVector4::DistanceSqXZ(vHere, vGoal) > ARRIVED_DISTANCE_SQ)
  {
    // Both ends are tested so that the unit is seen neither to vanish nor to appear.
    if (IsSeenByCamera(vGoal, NEAR_RADIUS, FAR_RADIUS) || IsSeenByCamera(vHere, NEAR_RADIUS, FAR_RADIUS))
    {
      m_fTimer = 0.0f;
      return;
    }
    pSteer->SetPosition(vGoal);
    pSteer->SetDirection(vDirection);
  }
  m_uiState = STATE_COOLING_DOWN;
  m_fTimer = COOL_DOWN;
}

TBOOL ARespawnComponent::FindNearestRespawnGoal(const TVector4& a_rPosition, TVector4& a_rGoalPosition, TVector4& a_rGoalDirection)
{
  AInteriorNetwork* pNetwork = CurrentNetwork();
  if (m_iNumGoals <= 0 || !pNetwork) return TFALSE;
  AInteriorGoal* pBest = TNULL;
  TFLOAT fBestSq = 0.0f;
  TVector4 vBest;
  char szName[128];
  for (TINT32 i = 1; i <= m_iNumGoals; i++)
  {
    T2String8::Format(szName, TINT32(sizeof(szName)), "%s%02d", m_strGoalName.GetString(), i);
    AInteriorGoal* pGoal = pNetwork->FindExistingGoal(szName);
    if (!pGoal) continue;
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    const TFLOAT fDistanceSq = TVector4::DistanceSqXZ(a_rPosition, vPosition);
    // The null test lets the first goal found through while fBestSq is still 0; on a tie the lower
    // number wins.
    if (pBest && fDistanceSq >= fBestSq) continue;
    pBest = pGoal;
    fBestSq = fDistanceSq;
    vBest = vPosition;
  }
  if (!pBest) return TFALSE;
  a_rGoalPosition = vBest;
  const TVector4& rFacing = pBest->GetFacing();
  // A facing shorter than 0.1 gives no usable direction, so negative X stands in.
  if (rFacing.MagnitudeSq() >= 0.01f)
    a_rGoalDirection = TVector4(rFacing.x, rFacing.y, rFacing.z, rFacing.w);
  else
    a_rGoalDirection = TVector4::VEC_NEGX;
  return TTRUE;
}

TBOOL ARespawnComponent::IsSeenByCamera(const TVector4& a_rPosition, TFLOAT a_fNear, TFLOAT a_fFar)
{
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pCamera) return TFALSE;
  const TMatrix44& rMatrix = *pCamera;
  const TVector4 vCamera = rMatrix.AsBasisVector4(3);
  const TVector4 vD(a_rPosition.x - vCamera.x, a_rPosition.y - vCamera.y, a_rPosition.z - vCamera.z, 1.0f);
  const TFLOAT fDistanceSq = vD.MagnitudeSq();
  if (fDistanceSq >= a_fFar * a_fFar) return TFALSE;
  if (fDistanceSq < a_fNear * a_fNear) return TTRUE;
  const TVector4 vForward = rMatrix.AsBasisVector4(2);
  // The near test has already returned for small distances, so with a positive near radius this
  // does not divide by zero.
  const TFLOAT fInv = 1.0f / TMath::Sqrt(fDistanceSq);
  // A dot product above 0.3 means within about 72 degrees of the camera's forward axis.
  return (vD.x * vForward.x + vD.y * vForward.y + vD.z * vForward.z) * fInv > FORWARD_DOT;
}
