/*
 * Flies an item under gravity until a ray against the terrain hits or its flight time runs out.
 * SetVelocity starts the flight; OnUpdate then adds gravity, moves the item and changes its state,
 * and in the other states leaves it alone. On a hit, FindSurfaceNormal probes the terrain around
 * the new position for the impact normal. Up is -Y here, so gravity adds to y.
 */
#include "UnitMovement/Steering/AProjectileItemSteer.h"

#include "Physics/ACollisionModelRayHitList.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(AProjectileItemSteer, ASteer, 3, 0)

AProjectileItemSteer::AProjectileItemSteer()
    : m_iState(STATE_NOT_LAUNCHED),
      m_vPosition(TVector4::VEC_ZERO),
      m_vLaunchVelocity(TVector4::VEC_ZERO),
      m_vFacing(TVector4::VEC_POSZ),
      m_vUp(TVector4::VEC_NEGY),
      m_vSide(TVector4::VEC_POSX),
      m_vFallVelocity(TVector4::VEC_ZERO),
      m_vImpactNormal(TVector4::VEC_NEGY),
      m_fGravity(9.8f),
      m_fMaxFlightTime(5.0f),
      m_fFlightTime(0.0f),
      m_uiCollisionMask(0)
{
}

TBOOL AProjectileItemSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetPosition(m_vPosition);
  a_pPrevious->GetFacing(m_vFacing);
  a_pPrevious->GetVelocityPoint(m_vLaunchVelocity);
  return TTRUE;
}

TBOOL AProjectileItemSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vSide.CrossProduct(a_rDirection, m_vUp);
  return TTRUE;
}

TBOOL AProjectileItemSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_iState != STATE_FLYING) return TTRUE;

  // Gravity is added before the move, so a step already flies with its own gain: at 9.8 and a step
  // of 0.1 seconds, y speed grows by 0.98 and the first step falls 0.098.
  m_vFallVelocity.y += m_fGravity * a_fDeltaTime;
  TVector4 vDirection = m_vLaunchVelocity + m_vFallVelocity;
  const TFLOAT fSpeed = vDirection.Magnitude();
  vDirection.Normalise();
  TFLOAT fDistance = fSpeed * a_fDeltaTime;

  m_fFlightTime += a_fDeltaTime;
  // The last step still moves.
  if (m_fFlightTime > m_fMaxFlightTime) m_iState = STATE_TIME_UP;

  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TBOOL bHit = pTerrain && pTerrain->CollideRay(m_vPosition, vDirection, fDistance, m_uiCollisionMask, TFALSE);
  m_vPosition.x += vDirection.x * fDistance;
  m_vPosition.y += vDirection.y * fDistance;
  m_vPosition.z += vDirection.z * fDistance;
  // This comes after the time check, so a hit in the last step ends as STATE_LANDED, not
  // STATE_TIME_UP.
  if (bHit)
  {
    m_vImpactNormal = FindSurfaceNormal(m_vPosition, vDirection);
    m_iState = STATE_LANDED;
  }
  return TTRUE;
}

TVector4 AProjectileItemSteer::FindSurfaceNormal(const TVector4& a_rPoint, const TVector4& a_rDirection)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TVector4::VEC_NEGY;
  ACollisionModelRayHitList oHits;
  pTerrain->CollideSphere(TVector4(a_rPoint.x, a_rPoint.y, a_rPoint.z, SURFACE_PROBE_RADIUS), &oHits, -1, 0);
  TVector4 vSum(0.0f, 0.0f, 0.0f, 1.0f);
  TINT32 iCounted = 0;
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    TVector4 vNormal;
    oHits.m_aHits[i].GetNormal(vNormal);
    // A face turned along the motion is left out; one parallel to it, with a dot product of 0,
    // still counts.
    if (TVector4::DotProduct3(vNormal, a_rDirection) > 0.0f) continue;
    vSum += vNormal;
    iCounted++;
  }
  // Opposed normals can cancel out, and a zero sum has no direction to normalise.
  if (iCounted == 0 || vSum.MagnitudeSq() <= 0.0f) return TVector4::VEC_NEGY;
  vSum.Normalise();
  vSum.w = 1.0f;
  return vSum;
}

TBOOL AProjectileItemSteer::SetPosition(const TVector4& a_rPosition)
{
  // Launch velocity, state and flight time stay, so an item moved in mid-flight flies on from the
  // new place.
  m_vPosition = a_rPosition;
  m_vFallVelocity = TVector4::VEC_ZERO;
  return TTRUE;
}

TBOOL AProjectileItemSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void AProjectileItemSteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

void AProjectileItemSteer::GetFacingVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vFacing.x, m_vFacing.y, m_vFacing.z);
}

void AProjectileItemSteer::SetVelocity(const TVector4& a_rVelocity)
{
  m_vLaunchVelocity = a_rVelocity;
  m_iState = STATE_FLYING;
  m_fFlightTime = 0.0f;
}
