/*
 * Places a camera behind and above the target unit each frame and aims it at a point over that
 * unit. Update checks that unit, steering and camera exist, lets ComputeCamera derive the position
 * and direction, then applies both to the camera. The camera's current position is an input to the
 * next one, so the lag depends on that position being written back every frame.
 */
#include "Cameras/AProjectileFireCameraHelper.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysics.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AProjectileFireCameraHelper, ACameraHelper, 0, 1)

namespace {

constexpr TFLOAT kProjectileFireQuarterTurn = 1.5707964f;
const TVector4 kProjectileFireUp(0.0f, -1.0f, 0.0f, 0.0f);

// The point a_fHeight above a_rPoint (up is -Y).
TVector4 ProjectileFireRaised(const TVector4& a_rPoint, TFLOAT a_fHeight)
{
  return TVector4(a_rPoint.x, a_rPoint.y - a_fHeight, a_rPoint.z, 1.0f);
}

}  // namespace

void AProjectileFireCameraHelper::OnAttach()
{
  if (!m_pCamera) return;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras || !pCameras->GetCurrentCamera())
  {
    m_pCamera->SetPosition(TVector4(0.0f, -10.0f, 0.0f, 1.0f));
    LookAtDirection(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  // Along the camera's own up: the pole guard refuses it.
  const TVector4 vUp = m_pCamera->GetMatrix().AsBasisVector4(1);
  LookAtDirection(TVector4(-vUp.x, -vUp.y, -vUp.z, 0.0f));
}

void AProjectileFireCameraHelper::ComputeCamera(TVector4& a_rPosition, TVector4& a_rDirection, TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetTargetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer || !m_pCamera) return;
  if (pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pUnit)->SetVisible(TTRUE);

  TVector4 p, f;
  pSteer->GetPosition(p);
  pSteer->GetFacing(f);
  TVector4 vSide;
  vSide.CrossProduct(f, kProjectileFireUp);
  vSide.w = 0.0f;
  TVector4 d = f;
  d.w = 0.0f;
  // Tilt comes first, about the side axis; the result is then negated to point behind the shooter.
  // With no aim and no side offset d is -f, so a shooter at the origin facing +Z gets E = (0,
  // -3.5, -5.5) and L = (0, -2, 0).
  d.RotateAroundAxis(vSide, kProjectileFireQuarterTurn * m_vAim.x);
  d = TVector4(-d.x + vSide.x * m_fSideOffset, -d.y + vSide.y * m_fSideOffset, -d.z + vSide.z * m_fSideOffset, 0.0f);
  d.Normalise();
  d.RotateAroundAxis(kProjectileFireUp, -(kProjectileFireQuarterTurn * m_vAim.y));

  const TVector4 E = ProjectileFireRaised(p + d * m_fDistance, m_fEyeHeight);
  const TVector4 L = ProjectileFireRaised(p, m_fLookHeight);
  const TVector4 vCurrent = m_pCamera->GetPosition();
  // A rate of 1 and a step of 0.1 close a tenth of the gap.
  TVector4 N = vCurrent + (E - vCurrent) * (m_fFollowRate * a_fDeltaTime);
  N.w = 1.0f;

  // The direction keeps the look point's w (1).
  TVector4 u = L - N;
  const TFLOAT fLength = u.Magnitude();
  u.Normalise();
  const TVector4 v(-u.x, -u.y, -u.z, 0.0f);
  TVector4 vWanted = L - E;
  vWanted.w = 0.0f;
  vWanted.Normalise();
  m_bAligned = TVector4::DotProduct3(vWanted, u) > 0.99f;

  if (ACollisionManager* pCollision = ACollisionManager::GetSingleton())
  {
    TFLOAT fHit = fLength;
    const APhysics::ARay oRay(L, v, fLength);
    if (pCollision->CollideRayWithTerrain(pUnit, oRay, fHit, m_uiCollisionFlags))
    {
      // A hit at 4 puts the camera 3.96 from the look point. It stays on the same line, so u
      // remains valid.
      N = L + v * (0.99f * fHit);
      N.w = 1.0f;
    }
  }
  pSteer->GetPosition(m_vLastTargetPosition);
  a_rPosition = N;
  a_rDirection = u;
}

TBOOL AProjectileFireCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetTargetUnit();
  // ComputeCamera leaves its outputs unwritten when one of these is absent.
  if (!pUnit || !pUnit->GetSteer() || !m_pCamera) return TFALSE;
  TVector4 vPosition, vDirection;
  ComputeCamera(vPosition, vDirection, a_fDeltaTime);
  m_pCamera->SetPosition(vPosition);
  LookAtDirection(vDirection);
  pUnit->GetSteer()->GetPosition(m_vLastTargetPosition);
  return TTRUE;
}
