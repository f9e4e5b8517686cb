/*
 * Runs an item that fades in at its home and, once hit, flies off while tumbling and fading out.
 * m_bHit selects which of the two UpdateShown runs, and m_fFade is both opacity and timer,
 * counting up from 0 before a hit and down from 1 after it. SetHome should come before the reset
 * through SetHit, because the reset sends the steer back to m_vHome. ConsumeHit reports a hit a
 * single time, and the next reset arms it again.
 */
#include "Units/MiniGameUnits/APrecisionTargetItem.h"

#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APrecisionTargetItem, AAnimatedUnit, 0, 1)

APrecisionTargetItem::APrecisionTargetItem()
    : m_bHit(TFALSE),
      m_bScored(TFALSE),
      m_bActive(TTRUE),
      m_fFade(1.0f),
      m_pShooter(TNULL),
      m_vHome(0.0f, 0.0f, 0.0f, 0.0f),
      m_iSquirtId(-1),
      m_iMapIcon(-1)
{
}

TBOOL APrecisionTargetItem::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  if (AModelInstance* pModel = GetModelInstance()) pModel->DisableSkinHDLighting();
  AddFlags(STATE_UPDATE_COMPONENTS);
  return TTRUE;
}

void APrecisionTargetItem::SetHome(const TVector4& a_rHome)
{
  m_vHome = a_rHome;
  if (ASteer* pSteer = GetSteer()) pSteer->SetPosition(m_vHome);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // The steer has already moved, so the unit is hashed at its new place.
  if (pUnits && pUnits->GetUnitHash()) pUnits->GetUnitHash()->InsertUnit(this);
}

// The hit and fade values are left alone, so SetHit with false is what brings a parked item back
// into play.
void APrecisionTargetItem::Park(TBOOL a_bPark)
{
  if (a_bPark) return;
  if (ASteer* pSteer = GetSteer())
  {
    pSteer->SetVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
    pSteer->SetPosition(m_vHome);
  }
  RemoveFlags(STATE_MINIGAME_MARK);
  SetVisible(TFALSE);
}

void APrecisionTargetItem::SetActive(TBOOL a_bActive)
{
  m_bActive = a_bActive;
  // Nothing needs restoring on activation: while the item is visible, the next update sets the
  // opacity again from m_fFade.
  if (!a_bActive) SetOpacity(0.0f);
}

TBOOL APrecisionTargetItem::ConsumeHit()
{
  // Fails before a hit and after the first successful call, so one hit cannot be counted twice.
  if (m_bScored || !m_bHit) return TFALSE;
  m_bScored = TTRUE;
  return TTRUE;
}

void APrecisionTargetItem::SetHit(TBOOL a_bHit, TINT32 a_iSquirtId)
{
  ASteer* pSteer = GetSteer();
  if (!a_bHit)
  {
    // The fade-in starts from zero and takes one second, matching the transparency set below.
    m_fFade = 0.0f;
    SetStateBit3(TFALSE);
    SetVisible(TTRUE);
    AddFlags(STATE_MINIGAME_MARK);
    SetOpacity(0.0f);
    if (pSteer)
    {
      pSteer->SetVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
      pSteer->SetPosition(m_vHome);
    }
    SetStateBit6(TTRUE);
    SetStateBit5(TFALSE);
    m_bHit = TFALSE;
    m_bScored = TFALSE;
    m_iSquirtId = -1;
    return;
  }
  // A second squirt during the flight must not restart the fade, replay the cue or replace the
  // squirt id.
  if (m_bHit) return;
  m_bHit = TTRUE;
  m_bScored = TFALSE;
  m_fFade = 1.0f;
  m_iSquirtId = a_iSquirtId;
  SetStateBit3(TTRUE);
  RemoveFlags(STATE_MINIGAME_MARK);
  if (pSteer) ASoundService::Get().PlayCueAtPosition(CUE_HIT, pSteer->GetPositionRef());
  SetStateBit6(TFALSE);
  SetStateBit5(TTRUE);
  if (pSteer) pSteer->SetVelocity(GetFlightVelocity());
}

// Takes the level direction from shooter to item, adds the rise, and scales the result to the
// flight speed. With the item 3 away in x and 4 in z, (0.6, -2, 0.8) has length 2.236, which gives
// a velocity of about (1.34, -4.47, 1.79).
TVector4 APrecisionTargetItem::GetFlightVelocity() const
{
  // Used when there is no shooter, when a steer is missing, or when both stand at the same x and
  // z.
  TVector4 vDirection(0.0f, 0.0f, 1.0f, 0.0f);
  ASteer* pSteer = GetSteer();
  ASteer* pShooter = m_pShooter ? m_pShooter->GetSteer() : TNULL;
  if (pSteer && pShooter)
  {
    TVector4 vAway = pSteer->GetPositionRef() - pShooter->GetPositionRef();
    vAway.y = 0.0f;
    vAway.w = 0.0f;
    const TFLOAT fLength = TMath::Sqrt(vAway.x * vAway.x + vAway.z * vAway.z);
    if (fLength > 0.0f) vDirection = TVector4(vAway.x / fLength, 0.0f, vAway.z / fLength, 0.0f);
  }
  vDirection.y = FLIGHT_RISE;
  vDirection.Normalise();
  TVector4 vVelocity = vDirection * FLIGHT_SPEED;
  vVelocity.w = 0.0f;
  return vVelocity;
}

TFLOAT APrecisionTargetItem::GetGroundHeightUnder(const TVector4& a_rPoint) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Returning the point's own height makes the sunken test in UpdateShown fail, so the item stays
  // put.
  if (!pTerrain) return a_rPoint.y;
  ASteer* pSteer = GetSteer();
  // The network is read from an ACommonSteer, so the type is checked before the cast.
  AInteriorNetwork* pNetwork = pSteer && pSteer->IsA(&TGetClass(ACommonSteer)) ? static_cast<ACommonSteer*>(pSteer)->GetNetwork() : TNULL;
  const TINT32 iArea = pNetwork ? pNetwork->FindNearestFloorArea(a_rPoint) : -1;
  // Inside an interior area the floor height goes into the query. A negative index or a missing
  // node falls back to the topmost ground.
  if (iArea >= 0)
    if (AInteriorArea* pArea = pNetwork->GetNode(iArea))
      return pTerrain->GetGroundHeight(a_rPoint.x, pArea->GetFloorHeight(), a_rPoint.z, 0);
  return pTerrain->GetGroundHeightTop(a_rPoint.x, a_rPoint.z, 0);
}

void APrecisionTargetItem::UpdateComponents(TFLOAT a_fDeltaTime)
{
  // The base update is skipped as well while the item is inactive.
  if (!m_bActive) return;
  if (IsVisible()) UpdateShown(a_fDeltaTime);
  AAnimatedUnit::UpdateComponents(a_fDeltaTime);
}

void APrecisionTargetItem::UpdateShown(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  if (!pSteer) return;
  TVector4 vPosition = pSteer->GetPositionRef();
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);
  const TFLOAT fGround = GetGroundHeightUnder(vPosition);
  // With y pointing down, a larger y is below the ground. For ground at 10, an item at 10.5 is put
  // back at 9.
  if (vPosition.y > fGround)
  {
    vPosition.y = fGround - GROUND_CLEARANCE;
    pSteer->SetPosition(vPosition);
  }
  vFacing.RotateAroundAxis(TVector4(0.0f, 1.0f, 0.0f, 0.0f), SPIN_SPEED * a_fDeltaTime);
  pSteer->SetDirection(vFacing);
  if (m_bHit)
    Tumble(vPosition, a_fDeltaTime);
  else
    FadeIn(vPosition, vFacing, a_fDeltaTime);
}

void APrecisionTargetItem::Tumble(const TVector4& a_rPosition, TFLOAT a_fDeltaTime)
{
  // The angle runs from a full turn at fade 1 to zero at fade 0, so the item turns once about each
  // axis in the second; at 0.5 it is half a turn.
  const TFLOAT fAngle = TMath::TWO_PI * m_fFade;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.RotateX(fAngle);
  oMatrix.RotateZ(fAngle);
  oMatrix.RotateY(fAngle);
  oMatrix.SetTranslation(a_rPosition);
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetTransform(oMatrix);
  // The fade may drop below zero, but only positive values become opacity. From 0.02, a step of
  // 0.03 leaves -0.01, and the next update hides the item, which also ends the calls to
  // UpdateShown.
  if (m_fFade > 0.0f)
  {
    SetOpacity(m_fFade);
    m_fFade -= a_fDeltaTime;
  }
  else
    SetVisible(TFALSE);
}

void APrecisionTargetItem::FadeIn(const TVector4& a_rPosition, const TVector4& a_rFacing, TFLOAT a_fDeltaTime)
{
  // The last step may overshoot, for example 0.98 plus 0.03, so the other branch sets exactly 1.
  if (m_fFade < 1.0f)
  {
    SetOpacity(m_fFade);
    m_fFade += a_fDeltaTime;
  }
  else
    SetOpacity(1.0f);
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetPositionAndDirection(a_rPosition, a_rFacing);
}
