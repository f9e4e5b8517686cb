/*
 * Flies a projectile one frame at a time and answers what its last move struck. Update copies the
 * position into the previous position before moving, and the hit tests sweep the segment between
 * the two. Update runs no hit test itself, so the caller has to ask after each step and before the
 * next one. When the lifetime runs out, the projectile goes back to the manager's pool.
 */
#include "Units/Projectiles/AProjectile.h"

#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Physics/AObjectHash.h"
#include "Physics/APhysics.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AUnit.h"
#include "Units/Projectiles/AProjectileGravity.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AProjectile, TObject, 0, 1)

AProjectile::AProjectile()
    : m_pLauncher(TNULL),
      m_fLifetime(5.0f),
      m_fAge(0.0f),
      m_vVelocity(TVector4::VEC_ZERO),
      m_vPrevPosition(TVector4::VEC_ZERO),
      m_vPosition(TVector4::VEC_ZERO),
      m_uiCollisionMask(DEFAULT_COLLISION_MASK),
      m_iPoolIndex(-1)
{
  // The qualified name matches what a constructor does anyway: an override in a derived class
  // cannot run yet.
  AProjectile::Reset();
}

AProjectile::~AProjectile()
{
  AProjectile::Reset();
}

void AProjectile::ResetFlight()
{
  // With the previous position zeroed, HasMoved stays false until the next Update, so no segment
  // is swept from the old flight into the new one.
  m_fAge = 0.0f;
  m_vPrevPosition = TVector4::VEC_ZERO;
}

// Launcher, lifetime, collision mask and pool index survive a reset, so a launch has to set the
// launcher and lifetime again for each shot.
AProjectile* AProjectile::Reset()
{
  m_vPrevPosition = TVector4::VEC_ZERO;
  m_vPosition = TVector4::VEC_ZERO;
  m_vVelocity = TVector4::VEC_ZERO;
  m_oHitUnit = TNULL;
  m_fAge = 0.0f;
  return this;
}

TBOOL AProjectile::Update(TFLOAT a_fDeltaTime)
{
  m_fAge += a_fDeltaTime;
  m_vPrevPosition = m_vPosition;
  // The move uses the old velocity plus half the gravity term, which is exact for constant
  // acceleration. With y velocity -9.8 and a step of 0.5 s, y changes by -4.9 + 1.225 = -3.675,
  // and the velocity becomes -4.9.
  m_vPosition.x += m_vVelocity.x * a_fDeltaTime;
  m_vPosition.y += m_vVelocity.y * a_fDeltaTime;
  m_vPosition.z += m_vVelocity.z * a_fDeltaTime;
  m_vPosition.y += GRAVITY * 0.5f * a_fDeltaTime * a_fDeltaTime;
  m_vVelocity.y += GRAVITY * a_fDeltaTime;
  // Release comes last because it hands this object back to the manager; nothing after it may
  // touch the flight state. A lifetime of zero or less never expires.
  if (m_fLifetime > 0.0f && m_fAge > m_fLifetime) Release();
  return TFALSE;
}

void AProjectile::Release()
{
  if (ASimpleProjectileManager* pManager = ASimpleProjectileManager::GetSingleton()) pManager->ReleaseProjectile(this);
}

void AProjectile::GetDirection(TVector4& a_rOut) const
{
  a_rOut = m_vVelocity;
  a_rOut.Normalise();
}

AUnit* AProjectile::GetHitUnit() const
{
  AUnitProxy* pProxy = m_oHitUnit.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

AUnit* AProjectile::GetLauncherOwner() const
{
  return m_pLauncher ? m_pLauncher->GetOwnerUnit() : TNULL;
}

TBOOL AProjectile::HasMoved() const
{
  // A zero previous position stands for "none yet". The squared limit of 0.1 also rules out
  // segments starting within about 0.32 of the world origin.
  return m_vPrevPosition.MagnitudeSq() > 0.1f && !(m_vPrevPosition == m_vPosition);
}

// Hit tests

TBOOL AProjectile::CheckWorldHit()
{
  if (!HasMoved()) return TFALSE;
  TVector4 vDirection = m_vPosition - m_vPrevPosition;
  const TFLOAT fLength = vDirection.Magnitude();
  vDirection.Normalise();

  // fHit enters as the longest distance to look and comes back as the distance to the hit. Objects
  // are tried only when the terrain gave no hit.
  TFLOAT fHit = fLength;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TBOOL bHit = pTerrain && pTerrain->CollideRay(m_vPrevPosition, vDirection, fHit, m_uiCollisionMask, TTRUE);
  if (!bHit) bHit = CheckObjectHit(vDirection, fLength, fHit);
  if (!bHit) return TFALSE;

  m_vPosition.x = m_vPrevPosition.x + vDirection.x * fHit;
  m_vPosition.y = m_vPrevPosition.y + vDirection.y * fHit;
  m_vPosition.z = m_vPrevPosition.z + vDirection.z * fHit;
  m_vPosition.w = m_vPrevPosition.w;
  return TTRUE;
}

TBOOL AProjectile::CheckObjectHit(const TVector4& a_rDirection, TFLOAT a_fLength, TFLOAT& a_rfHit) const
{
  AObjectHashMain* pHash = AObjectHashMain::GetSingleton();
  if (!pHash) return TFALSE;
  const TFLOAT fHalf = a_fLength * 0.5f;
  // A sphere around the segment's middle with half its length just covers it: a move of 4 asks for
  // radius 2 around the point 2 along.
  const TVector4 vMiddle = m_vPrevPosition + a_rDirection * fHalf;
  TINT32 iCount = 0;
  AHashedObject** ppObjects = pHash->ForEachObjectInRange(vMiddle, fHalf, iCount, TFALSE, ACollisionManager::MAX_QUERY_OBJECTS);
  const APhysics::ARay oRay(m_vPrevPosition, m_vPosition);
  for (TINT32 i = 0; i < iCount; i++)
  {
    // Every object of the world's hash is a collision object.
    ACollisionObject* pObject = static_cast<ACollisionObject*>(ppObjects[i]);
    // Objects that belong to a unit are left to CheckUnitHit.
    if (pObject->GetUnit()) continue;
    AHitResult oResult;
    if (!pObject->CollideRay(oRay, oResult)) continue;
    a_rfHit = oResult.m_fDistance;
    return TTRUE;
  }
  return TFALSE;
}

TBOOL AProjectile::CheckUnitHit(TRef<AUnitProxy>& a_rHitUnit)
{
  AUnit* pOwner = GetLauncherOwner();
  return CheckUnitHitIgnoring(a_rHitUnit, &pOwner, 1);
}

TBOOL AProjectile::CheckUnitHitIgnoring(TRef<AUnitProxy>& a_rHitUnit, AUnit* const* a_ppIgnore, TINT32 a_iNumIgnore)
{
  if (HasMoved())
  {
    const APhysics::ARay oRay(m_vPrevPosition, m_vPosition);
    AHitResult oResult;
    if (ACollisionManager::FindUnitHitByRay(oRay, UNIT_SEARCH_RADIUS, a_rHitUnit, oResult, a_iNumIgnore, a_ppIgnore)) return TTRUE;
    // The swept test leaves nothing behind before the sphere test, which also serves a projectile
    // that has not moved.
    a_rHitUnit = TNULL;
  }
  return ACollisionManager::FindUnitNearPoint(m_vPosition, GetRadius(), a_rHitUnit, a_iNumIgnore, a_ppIgnore);
}

// Launch velocity

void AProjectile::CalculateLaunchVelocity(const TVector4& a_rTarget, const TVector4& a_rOrigin, TFLOAT a_fSpeedFactor, TVector4& a_rOut)
{
  TVector4 vFlat(a_rTarget.x - a_rOrigin.x, 0.0f, a_rTarget.z - a_rOrigin.z, a_rTarget.w);
  const TFLOAT fDistance = vFlat.Magnitude();
  vFlat.Normalise();
  // Over a distance of 9 with factor 3 the speed is 3 * 3 / 3 = 3, so the flight takes 3 s. At
  // equal heights y becomes -9.8 * 9 * 0.5 / 3 = -14.7, which is upward.
  const TFLOAT fSpeed = TMath::Sqrt(fDistance) * a_fSpeedFactor * 0.3333333f;
  a_rOut.x = vFlat.x * fSpeed;
  a_rOut.z = vFlat.z * fSpeed;
  a_rOut.w = 1.0f;
  // A target straight above or below gives no horizontal speed, and the flight time below would
  // divide by zero.
  if (fSpeed <= 0.001f)
  {
    a_rOut.y = 0.0f;
    return;
  }
  const TFLOAT fTime = fDistance / fSpeed;
  a_rOut.y = (a_rTarget.y - a_rOrigin.y - AProjectileGravity::ms_fGravity * fTime * fTime * 0.5f) / fTime;
}
