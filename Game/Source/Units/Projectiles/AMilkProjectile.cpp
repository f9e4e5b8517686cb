/*
 * Flies one piece of milk and ends its flight at the first unit or world contact. Update runs the
 * camera check and the hit tests before the base update, and OnHit makes sound and effects before
 * it calls Release. The particle indices in m_aiParticles are held for the effect service and
 * handed back on release, reset or destruction.
 */
#include "Units/Projectiles/AMilkProjectile.h"

#include "Math/TMatrix44.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

TDEFINE_CLASS(AMilkProjectile, AProjectile, 0, 1)

AMilkProjectile::AMilkProjectile() : m_iNumParticles(0), m_bHit(TFALSE), m_bCameraSplashed(TFALSE), m_iStreamId(0)
{
  m_oHitUnit = TNULL;
  AEffectService& rEffects = AEffectService::Get();
  m_iSplatEffect = rEffects.FindEffectType("milksplat");
  m_iSplashEffect = rEffects.FindEffectType("milksplash");
}

AMilkProjectile::~AMilkProjectile()
{
  ReleaseParticles();
}

AProjectile* AMilkProjectile::Reset()
{
  m_bCameraSplashed = TFALSE;
  m_bHit = TFALSE;
  ReleaseParticles();
  return AProjectile::Reset();
}

void AMilkProjectile::Release()
{
  ReleaseParticles();
  AProjectile::Release();
}

TBOOL AMilkProjectile::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bCameraSplashed && IsHeadingAtCamera()) SplashCamera();
  // m_bHit keeps OnHit, and with it Release, to one call per flight; Reset lowers it for the next.
  if (!m_bHit)
  {
    if (CheckUnitHit(m_oHitUnit))
    {
      m_bHit = TTRUE;
      OnHit();
    }
    else if (CheckWorldHit())
    {
      m_bHit = TTRUE;
      OnHit();
    }
  }
  AProjectile::Update(a_fDeltaTime);
  return m_bHit;
}

// Particles

void AMilkProjectile::AddParticle(TINT32 a_iIndex)
{
  if (m_iNumParticles < MAX_PARTICLES) m_aiParticles[m_iNumParticles++] = a_iIndex;
}

void AMilkProjectile::ReleaseParticles()
{
  AEffectService& rEffects = AEffectService::Get();
  // The count drops to 0 afterwards, so when Reset or the destructor follows a Release, no index
  // is handed back twice.
  if (m_iNumParticles > 0 && rEffects.HasMilkParticles()) rEffects.ReleaseMilkParticles(m_iNumParticles, m_aiParticles);
  m_iNumParticles = 0;
}

// Camera

TBOOL AMilkProjectile::IsHeadingAtCamera()
{
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pCamera) return TFALSE;
  const TVector4& rForward = pCamera->AsBasisVector4(2);
  // A velocity against the camera's forward axis means the milk is coming at the viewer. The
  // distance stays squared: 1.5 units gives 2.25 and passes, 2.5 gives 6.25 and fails.
  if (TVector4::DotProduct3(rForward, m_vVelocity) >= 0.0f) return TFALSE;
  return TVector4::DistanceSq(pCamera->GetTranslation(), m_vPosition) < CAMERA_SPLASH_DISTANCE_SQ;
}

void AMilkProjectile::SplashCamera()
{
  m_bCameraSplashed = TTRUE;
  AEffectService::Get().StartScreenFade(0x7FFFFFFF, 0x00FFFFFF, 0.25f);
}

// Hits

void AMilkProjectile::PlayHitSound()
{
  const TBOOL bAlternative = m_pLauncher && m_pLauncher->GetGender() == 1;
  ASoundService::Get().PlayCueAtPosition(bAlternative ? CUE_HIT_ALT : CUE_HIT, m_vPosition);
}

void AMilkProjectile::OnHit()
{
  PlayHitSound();
  TVector4 vDirection;
  GetDirection(vDirection);
  vDirection.y = -vDirection.y;
  AEffectService& rEffects = AEffectService::Get();
  if (GetHitUnit())
  {
    rEffects.CreateEffect(m_iSplatEffect, m_vPosition, vDirection);
    rEffects.CreateEffect(m_iSplashEffect, m_vPosition, vDirection);
  }
  else
  {
    TFLOAT fDistance = 0.0f;
    TVector4 vNormal(0.0f, 0.0f, 0.0f, 0.0f);
    const TVector4 vSphere(m_vPosition.x, m_vPosition.y, m_vPosition.z, SPLAT_PROBE_RADIUS);
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    // Up is negative y here. A flat floor's normal has y = -1 and gets the splash; a 60-degree
    // slope has -0.5 and, like a wall or no contact, gets the two effects.
    if (pTerrain && pTerrain->CollideSphere(vSphere, fDistance, vNormal, -1, 0) && vNormal.y < FLOOR_NORMAL_Y)
      rEffects.CreateSplash(m_vPosition, TVector4(0.0f, -1.0f, 0.0f, 1.0f), 0.9f, 0);
    else
    {
      const TVector4 vAt = m_vPosition + vDirection * 0.1f;
      rEffects.CreateEffect(m_iSplatEffect, vAt, vDirection);
      rEffects.CreateEffect(m_iSplashEffect, vAt, vDirection);
    }
  }
  // This comes last because the sound and effects above still need the launcher, hit unit and
  // position.
  Release();
}
