/*
 * Moves an egg through its flight and settles it in the coop or in the yard. Launch and Pop set
 * the state and velocity, and Update then flies the egg each step until TryDeliver or a landing in
 * Fly puts it back to resting. Both endings also move it out of the game's list of carried eggs.
 * The game block holds the score, the lists, the map icons and the follow camera, while the steer
 * holds the egg's position.
 */
#include "Units/MiniGameUnits/AChickenCoopDefenderEgg.h"

#include "Math/TMath.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/MiniGameUnits/AChasingChicksChickRules.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderRules.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;
using EggCoop = AChickenCoopDefenderGameBlock;

TDEFINE_CLASS(AChickenCoopDefenderEgg, AAnimatedUnit, 0, 1)

void AChickenCoopDefenderEgg::Launch(const TVector4& a_rVelocity)
{
  m_eState = STATE_THROWN;
  m_vVelocity = a_rVelocity;
}

void AChickenCoopDefenderEgg::Pop(const TVector4& a_rPosition)
{
  m_eState = STATE_POPPED;
  if (GetSteer()) GetSteer()->SetPosition(a_rPosition);
  const TFLOAT fAngle = AYardUnitSteps::Random() * TMath::TWO_PI;
  const TFLOAT fSpeed = 2.0f + AYardUnitSteps::Random();
  // Sine and cosine of one angle keep the sideways speed at fSpeed whatever the direction. The
  // negative POP_RISE is the upward part.
  m_vVelocity = TVector4(TMath::Sin(fAngle) * fSpeed, POP_RISE, TMath::Cos(fAngle) * fSpeed, 0.0f);
}

void AChickenCoopDefenderEgg::SetMapIconVisible(TBOOL a_bVisible)
{
  if (!m_pGameData || !GetSteer()) return;
  TVector4 vPosition, vFacing;
  GetSteer()->GetPosition(vPosition);
  GetSteer()->GetFacing(vFacing);
  // The icon is made on the first call, even one that hides it, and its number is kept so later
  // calls move the same icon.
  if (m_iMapIcon < 0) m_iMapIcon = m_pGameData->AddMapIcon(vPosition, vFacing, EggCoop::LOOT_ICON_TYPE, EggCoop::LOOT_ICON_COLOUR);
  m_pGameData->MoveMapIcon(m_iMapIcon, vPosition, vFacing, a_bVisible);
}

void AChickenCoopDefenderEgg::MoveFromCarried(TINT32 a_iList)
{
  // The source is always the carried list, so an egg in flight has to stay in that list until it
  // lands or is delivered.
  if (m_pGameData) m_pGameData->MoveUnit(this, EggCoop::LIST_CARRIED_EGGS, a_iList);
}

TBOOL AChickenCoopDefenderEgg::IsCameraTarget() const
{
  return m_pGameData && m_pGameData->IsCameraTarget(this);
}

TBOOL AChickenCoopDefenderEgg::UpdateMovement(TFLOAT a_fDeltaTime)
{
  Update(a_fDeltaTime);
  return AAnimatedUnit::UpdateMovement(a_fDeltaTime);
}

void AChickenCoopDefenderEgg::Update(TFLOAT a_fDeltaTime)
{
  if (m_eState == STATE_RESTING)
  {
    if (IsCameraTarget())
    {
      // TryDeliver starts this at 1 second for a followed egg, which holds the camera on the nest
      // before the egg joins the coop list.
      m_fTimer -= a_fDeltaTime;
      if (m_fTimer < 0.0f)
      {
        MoveFromCarried(EggCoop::LIST_EGGS_IN_COOP);
        m_pGameData->ResetFollowCamera();
      }
    }
    return;
  }
  if (m_eState == STATE_THROWN)
  {
    // Delivery is tested before the flight step, so an egg that has arrived is not moved on past
    // the nest. Popped eggs skip both this test and the camera.
    if (TryDeliver()) return;
    if (IsCameraTarget())
    {
      const AChasingChicksChickRules::CameraFollow oFollow = AChasingChicksChickRules::ThrowCameraFollow(m_vVelocity);
      if (oFollow.bAngle) m_pGameData->SetFollowAngle(oFollow.fAngle);
      if (oFollow.bDistance) m_pGameData->SetFollowDistance(oFollow.fDistance);
    }
  }
  if (m_eState == STATE_THROWN || m_eState == STATE_POPPED) Fly(a_fDeltaTime);
}

TBOOL AChickenCoopDefenderEgg::TryDeliver()
{
  if (!m_pGameData) return TFALSE;
  const TVector4& rNest = m_pGameData->avGoals[EggCoop::NEST_GOAL];
  if (TVector4::DistanceSq(AYardUnitSteps::PositionOf(this), rNest) >= 1.0f) return TFALSE;
  // Leaving the thrown state here keeps the next update from delivering and scoring the same egg
  // again.
  m_eState = STATE_RESTING;
  SetVisible(TFALSE);
  if (GetSteer()) GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  m_pGameData->iEggsOutside--;
  m_pGameData->iScore += m_iValue;
  AYardUnitSteps::QueueLoop(m_pGameData->pOwnerUnit, "distress_pleased");
  if (IsCameraTarget())
  {
    // The hidden egg goes back from the origin to the nest because the camera is still following
    // it. Its change of list waits for the timer in Update.
    if (GetSteer()) GetSteer()->SetPosition(rNest);
    m_fTimer = 1.0f;
  }
  else
    MoveFromCarried(EggCoop::LIST_EGGS_IN_COOP);
  return TTRUE;
}

void AChickenCoopDefenderEgg::Fly(TFLOAT a_fDeltaTime)
{
  const TVector4 vFrom = AYardUnitSteps::PositionOf(this);
  TVector4 vTo = AChickenCoopDefenderRules::FlightStep(vFrom, m_vVelocity, a_fDeltaTime);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TVector4 vStep = vTo - vFrom;
  const TFLOAT fLength = vStep.Magnitude();
  // The step is tested as a ray, so a fast egg cannot skip through a thin surface between two
  // positions. A zero step has no direction to normalise.
  if (pTerrain && fLength > 0.0f)
  {
    vStep.Normalise();
    ACollisionModelRayHitList oHits;
    TFLOAT fHit = fLength;
    if (pTerrain->CollideRay(vFrom, vStep, fHit, &oHits, TERRAIN_MASK, TFALSE) && oHits.m_iNumHits > 0)
    {
      // The hits are not taken to be sorted, so the nearest is searched for: with a step of 0.5
      // and hits at 0.4 and 0.2, the egg stops at 0.2 and the rest of the step is dropped.
      const ACollisionModelRayHit* pNearest = &oHits.m_aHits[0];
      for (TINT32 i = 1; i < oHits.m_iNumHits; i++)
        if (oHits.m_aHits[i].m_fDistance < pNearest->m_fDistance) pNearest = &oHits.m_aHits[i];
      TVector4 vNormal;
      pNearest->GetNormal(vNormal);
      vTo = vFrom + vStep * pNearest->m_fDistance;
      vTo.w = vFrom.w;
      // False from Bounce means the egg stays where it hit, so it becomes loose loot with a map
      // icon. Otherwise it flies on from the hit point in the next update.
      if (!AChickenCoopDefenderRules::Bounce(vNormal, m_vVelocity))
      {
        m_eState = STATE_RESTING;
        MoveFromCarried(EggCoop::LIST_FREE_EGGS);
        SetMapIconVisible(TTRUE);
      }
    }
  }
  if (GetSteer()) GetSteer()->SetPosition(vTo);
}
