/*
 * Works out one camera point when the helper is attached and hands it to a spline, which Update
 * then advances. OnAttach gathers the player, the partner and a distance factor from the running
 * interaction, and ChooseShot turns them into a camera point and a midpoint to look at. The shot
 * is not worked out again while attached, so it does not follow units that move.
 */
#include "Cameras/AConversationCameraHelper.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysics.h"
#include "Player/APlayerManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/AWalkActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AConversationCameraHelper, ACameraHelper, 0, 1)

TFLOAT AConversationCameraHelper::ms_fSplineTangentScale = 3.0f;
TFLOAT AConversationCameraHelper::ms_fSplineSpeed = 20.0f;

namespace {

constexpr TFLOAT kConversationDefaultFactor = 1.7f;
// y grows downwards, so up is negative.
const TVector4 kConversationUp(0.0f, -1.0f, 0.0f, 0.0f);

// A missing unit or steer gives the origin.
TVector4 ConversationPosition(AUnit* a_pUnit)
{
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (a_pUnit && a_pUnit->GetSteer()) a_pUnit->GetSteer()->GetPosition(vPosition);
  return vPosition;
}

// The direction from the midpoint to the side point aimed 2 higher.
TVector4 ConversationSideDirection(const TVector4& a_rSide, const TVector4& a_rMidpoint)
{
  TVector4 v = a_rSide - a_rMidpoint;
  v.y -= 2.0f;
  v.w = 0.0f;
  v.Normalise();
  return v;
}

}  // namespace

AConversationCameraHelper::~AConversationCameraHelper()
{
  m_oPartner = TNULL;
}

TBOOL AConversationCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  m_oSpline.Update(a_fDeltaTime);
  return TTRUE;
}

// Participants without a unit are passed over, and a sequence without an interaction has no
// partner.
AUnit* AConversationCameraHelper::FindPartner(const AInteractionSequence* a_pSequence, const AUnit* a_pPlayer)
{
  if (!a_pSequence || !a_pSequence->GetInteraction()) return TNULL;
  for (TINT32 i = 0; i < a_pSequence->GetNumParticipants(); i++)
  {
    AUnit* pUnit = a_pSequence->GetParticipantUnit(i);
    if (pUnit && pUnit != a_pPlayer) return pUnit;
  }
  return TNULL;
}

TFLOAT AConversationCameraHelper::GetShotFactor(const AInteractionSequence* a_pSequence)
{
  AInteraction* pInteraction = a_pSequence ? a_pSequence->GetInteraction() : TNULL;
  AInteractionActivity* pFirst = pInteraction && pInteraction->GetNumActivities() > 0 ? pInteraction->GetActivity(0) : TNULL;
  // The type test makes the cast valid. A walk with maximum radius 3 gives factor 6, which
  // ChooseShot turns into a distance of 24.
  if (pFirst && pFirst->IsA(&TGetClass(AWalkActivity))) return 2.0f * static_cast<AWalkActivity*>(pFirst)->GetMaxRadius();
  return kConversationDefaultFactor;
}

TVector4 AConversationCameraHelper::ChooseShot(AUnit* a_pPlayer, AUnit* a_pPartner, TFLOAT a_fFactor, TVector4& a_rMidpoint)
{
  const TFLOAT fDistance = a_fFactor * 4.0f;
  const TVector4 P1 = ConversationPosition(a_pPlayer);
  // Without a partner both points coincide, d is zero, and the side test below leads to the
  // fallback shot.
  const TVector4 P2 = a_pPartner ? ConversationPosition(a_pPartner) : P1;
  TVector4 d = P2 - P1;
  d.w = 0.0f;
  a_rMidpoint = TVector4((P1.x + P2.x) * 0.5f, (P1.y + P2.y) * 0.5f - 1.0f, (P1.z + P2.z) * 0.5f, 1.0f);

  TVector4 vSide;
  vSide.CrossProduct(d, kConversationUp);
  vSide.w = 0.0f;
  ACollisionManager* pCollision = ACollisionManager::GetSingleton();
  if (vSide.MagnitudeSq() > 1e-12f)
  {
    vSide.Normalise();
    const TVector4 vOffset = vSide * fDistance;
    // The direction is normalised after being raised, so the camera stays exactly fDistance from
    // the midpoint. At the default 6.8 it stands about 6.5 to the side and 1.9 above the midpoint.
    const TVector4 vDirA = ConversationSideDirection(a_rMidpoint + vOffset, a_rMidpoint);
    TFLOAT fHit = fDistance;
    // With no collision manager the first side is taken untested. Reaching the second ray
    // therefore means pCollision is not null.
    if (!pCollision || !pCollision->CollideRayWithTerrain(APhysics::ARay(a_rMidpoint, vDirA, fDistance), fHit, 0u))
      return a_rMidpoint + vDirA * fDistance;
    const TVector4 vDirB = ConversationSideDirection(a_rMidpoint - vOffset, a_rMidpoint);
    if (!pCollision->CollideRayWithTerrain(a_pPlayer, APhysics::ARay(a_rMidpoint, vDirB, fDistance), fHit, 0u))
      return a_rMidpoint + vDirB * fDistance;
  }
  TVector4 f(0.0f, 0.0f, 1.0f, 0.0f);
  if (a_pPlayer && a_pPlayer->GetSteer()) a_pPlayer->GetSteer()->GetFacing(f);
  f.w = 0.0f;
  // Ten radians is about 213 degrees, so the turned facing points mostly backwards (cosine -0.84),
  // and subtracting it below puts the camera in front of the player and off to one side.
  f.RotateAroundAxis(TVector4(0.0f, 1.0f, 0.0f, 0.0f), 10.0f);
  TVector4 vCamera = P1 - f * fDistance;
  vCamera.w = 1.0f;
  return vCamera;
}

void AConversationCameraHelper::OnAttach()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers && pPlayers->GetCurrentPlayerSet() ? pPlayers->GetPlayerUnit(0) : TNULL;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  // Without a player or a camera the spline is not started.
  if (!pPlayer || !pCamera) return;
  AUnit* pPartner = TNULL;
  TFLOAT fFactor = kConversationDefaultFactor;
  if (pPlayer->IsInteracting())
  {
    AInteractionComponent* pComponent = pPlayer->GetComponent<AInteractionComponent>();
    const AInteractionSequence* pSequence = pComponent ? pComponent->GetCurrentInteraction() : TNULL;
    pPartner = FindPartner(pSequence, pPlayer);
    // The default factor stands unless there is an interaction to read one from.
    if (pSequence && pSequence->GetInteraction()) fFactor = GetShotFactor(pSequence);
  }
  TVector4 vMidpoint;
  const TVector4 vCamera = ChooseShot(pPlayer, pPartner, fFactor, vMidpoint);
  // The spline gets a direction, not a point: from the final camera place to the midpoint.
  TVector4 vLook = vMidpoint - vCamera;
  vLook.w = 0.0f;
  vLook.Normalise();
  m_oSpline.Start(pCamera, vCamera, vLook, ms_fSplineTangentScale, ms_fSplineSpeed);
}
