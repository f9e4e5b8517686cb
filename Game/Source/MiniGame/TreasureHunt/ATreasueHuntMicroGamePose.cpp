// The detector pose: the player's walk and idle blend into their "uphill"
// variants while the detector head touches the ground, so that the player
// lifts the detector over bumps.
#include "MiniGame/TreasureHunt/ATreasueHuntMicroGame.h"

#include "Animation/AAnimatableObjectType.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"

using namespace Vorlen;

namespace {

constexpr TUINT32 kPoseObjectMask = 2048;
// Both the length of the downward sweep and the distance at which the contact weight begins.
constexpr TFLOAT kPoseReach = 0.8f;

// The uphill variant of the playing loop and the other one.
struct PoseLoop
{
  const char* szUphill;
  const char* szOther;
  const char* szBase;
  // The skeleton clip the playing loop must be.
  const char* szClip;
};

}  // namespace

// Overlap gives 1. Otherwise a downward sweep gives a weight that grows as the ground nears: a hit
// after 0.3 units gives (0.8 - 0.3) * 0.7 + 0.1 = 0.45, and no hit within reach gives 0. A near
// miss reaches at most 0.66, so touching is a clear step up.
TFLOAT ATreasueHuntMicroGame::GetGroundContact(const TVector4& a_rHead)
{
  // The probe must exist by now, as it is used unchecked. It has its test radius only during this
  // call and is set back to zero on every path.
  m_pProbe->SetRadiusAndPosition(0.5f, a_rHead);
  TFLOAT fDistance = 0.0f;
  TVector4 vNormal;
  TFLOAT fWeight = 0.0f;
  if (ACollisionManager::CollideSphereWithWorld(a_rHead, m_pProbe, fDistance, vNormal, kPoseObjectMask, 0xFFFFFFFFu))
    fWeight = 1.0f;
  else if (ACollisionManager* pCollision = ACollisionManager::GetSingleton())
  {
    TFLOAT fT = kPoseReach, fGap = 0.0f, fPlane = 0.0f;
    if (pCollision->CollideSweptSphere(a_rHead, 0.5f, m_pProbe, TVector4(0.0f, 1.0f, 0.0f, 0.0f), fT, vNormal, 0.0f, fGap, fPlane, TNULL, kPoseObjectMask,
                                       TNULL, 0xFFFFFFFFu) &&
        fT < kPoseReach)
    {
      fWeight = (kPoseReach - fT) * 0.7f + 0.1f;
      fWeight = fWeight < 0.1f ? 0.1f : (fWeight > 1.0f ? 1.0f : fWeight);
    }
  }
  m_pProbe->SetRadius(0.0f);
  return fWeight;
}

void ATreasueHuntMicroGame::UpdatePose(TFLOAT a_fDeltaTime, const TVector4& a_rHead)
{
  const TFLOAT fContact = GetGroundContact(a_rHead);
  BlendUphill(AMiniGamePlayerUnit::AnimationsOf(GetPlayer()), a_fDeltaTime, fContact);
}

void ATreasueHuntMicroGame::BlendUphill(AAnimatableObject* a_pObject, TFLOAT a_fDeltaTime, TFLOAT a_fContact)
{
  if (!a_pObject || !a_pObject->GetType()) return;
  AVorlenAnimationInterface& rAnimations = a_pObject->GetAnimationInterface();
  const TObjectRef<ANamedAnimationSet> pDetectorSet = a_pObject->GetType()->FindAnimationSet(TPString8("detector"));
  if (pDetectorSet.Get() && rAnimations.GetCurrentAnimationSet() != pDetectorSet.Get())
  {
    // After a change of set, blending waits for a later call, which looks for the loops afresh.
    rAnimations.SetAnimationSet(pDetectorSet.Get());
    return;
  }
  PoseLoop oLoop;
  // Walking is looked up first, so it decides the variant when both loops are running.
  AVorlenAnimationRef* pBase = rAnimations.FindRunningAnimation(TPString8("walk_lp"));
  if (pBase)
    oLoop = PoseLoop{"walk_lp_uphill", "idle_lp_uphill", "walk_lp", "MD_Walk_01"};
  else if ((pBase = rAnimations.FindRunningAnimation(TPString8("idle_lp"))) != TNULL)
    oLoop = PoseLoop{"idle_lp_uphill", "walk_lp_uphill", "idle_lp", "MD_idle"};
  else
    return;
  // Only the detector's own walk and idle clips have uphill variants.
  const ANamedAnimation* pBaseAnimation = pBase->GetNamedAnimation();
  if (!pBaseAnimation || pBaseAnimation->GetExportedName() != TPString8(oLoop.szClip)) return;
  const TPString8 oUphill(oLoop.szUphill), oOther(oLoop.szOther);
  AVorlenAnimationRef* pUphill = rAnimations.FindRunningAnimation(oUphill);
  AVorlenAnimationRef* pOther = rAnimations.FindRunningAnimation(oOther);
  // With no variant running, the blend starts directly at the contact weight. After a change
  // between walk and idle, the weight of the stopped variant is carried over, so the pose does not
  // jump.
  TFLOAT fCurrent = a_fContact;
  if (pUphill)
    fCurrent = rAnimations.GetAnimationWeight(pUphill);
  else if (pOther)
  {
    fCurrent = rAnimations.GetAnimationWeight(pOther);
    rAnimations.StopAnimation(oOther);
  }
  // The weight rises at once but falls gradually, so the detector lifts promptly over a bump and
  // settles softly. From 0.8 with contact 0.3 and a step of 0.1 seconds it becomes 0.8 + 0.2 *
  // (-0.5) = 0.7.
  const TFLOAT fWeight = a_fContact >= fCurrent ? a_fContact : fCurrent + 2.0f * a_fDeltaTime * (a_fContact - fCurrent);
  if (!pUphill)
    pUphill = rAnimations.PlayAnimation(oUphill, fWeight, TTRUE);
  else
    rAnimations.SetAnimationWeight(pUphill, fWeight);
  // The variant follows the time of its base loop; otherwise the two would blend different moments
  // of the stride.
  if (pUphill) rAnimations.SetAnimationTime(pUphill, a_pObject->GetAnimationTime(TPString8(oLoop.szBase)));
}
