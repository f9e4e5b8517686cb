/*
 * Equips a raccoon with a slingshot and a ball and lets its flight drive it. OnSpawn creates both
 * props hidden and attached to bones, and OnDespawn destroys them. RacoonFlight reports each
 * change made through SetState back to StowProps, while OnSquirted uses paths that skip that
 * report. UpdateComponents steps the flight before the base update.
 */
#include "Units/MiniGameUnits/APrecisionRacoon.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Math/TQuaternion.h"
#include "Physics/ACollisionObject.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APrecisionRacoon, ACharacterUnit, 0, 1)

namespace {

void RacoonAttach(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const char* a_szBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // Missing either object or the manager, the prop is simply left unattached.
  if (!pObjects || !a_pChild || !a_pParent) return;
  pObjects->AttachObjectToBone(a_pChild, a_pParent, TPString8(), TPString8(a_szBone), TVector4(0.0f, 0.0f, 0.0f, 1.0f), TQuaternion::IDENTITY, 1.0f);
}

}  // namespace

APrecisionRacoon::APrecisionRacoon() : m_pBallSteer(TNULL), m_pSlingshot(TNULL), m_pBall(TNULL), m_oFlight(this) {}

TBOOL APrecisionRacoon::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!ACharacterUnit::OnSpawn(a_rParams)) return TFALSE;
  CreateSlingshot();
  CreateBall();
  AddFlags(STATE_UPDATE_COMPONENTS);
  return TTRUE;
}

void APrecisionRacoon::CreateSlingshot()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(SLINGSHOT_TYPE)) : TNULL;
  m_pSlingshot = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  // A missing manager or type leaves the pointer null; the raccoon still spawns, and the other
  // methods test for it.
  if (!m_pSlingshot) return;
  m_pSlingshot->SetVisible(TFALSE, TTRUE);
  RacoonAttach(m_pSlingshot, GetAnimatableObject(), SLINGSHOT_BONE);
}

void APrecisionRacoon::CreateBall()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  const TVector4 vFacing(1.0f, 0.0f, 0.0f, 0.0f);
  m_pBall = pUnits->SpawnUnitByNameAt(BALL_TYPE, TVector4(0.0f, 0.0f, 0.0f, 1.0f), vFacing);
  if (!m_pBall) return;
  // The type is set before GetSteer is called, so that the steer fetched below can be the throwing
  // one.
  m_pBall->SetSteerType(&TGetClass(AThrowItemSteer));
  ASteer* pSteer = m_pBall->GetSteer();
  m_pBallSteer = pSteer && pSteer->IsA(&TGetClass(AThrowItemSteer)) ? static_cast<AThrowItemSteer*>(pSteer) : TNULL;
  if (m_pBall->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(m_pBall)->SetVisible(TFALSE);
  if (m_pBallSteer) m_pBallSteer->SetDirection(vFacing);
  // The ball's collision is switched off while it hangs from the hand.
  if (ACollisionObject* pBody = m_pBall->GetCollisionObject()) pBody->Disable();
  if (m_pBall->IsA(&TGetClass(AAnimatedUnit)))
    RacoonAttach(static_cast<AAnimatedUnit*>(m_pBall)->GetAnimatableObject(), GetAnimatableObject(), BALL_BONE);
}

// The props are destroyed before the base despawn, while the raccoon they hang from has not yet
// run its own. Clearing the pointers makes a second call, or a later StowProps, pass over them;
// m_pBallSteer goes too, since it was taken from the ball.
void APrecisionRacoon::OnDespawn()
{
  if (m_pSlingshot)
    if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DestroyAnimatableObject(m_pSlingshot);
  m_pSlingshot = TNULL;
  if (m_pBall)
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(m_pBall);
  m_pBall = TNULL;
  m_pBallSteer = TNULL;
  ACharacterUnit::OnDespawn();
}

void APrecisionRacoon::StowProps()
{
  if (m_pSlingshot) m_pSlingshot->SetVisible(TFALSE, TTRUE);
  // A ball that is not at rest stays visible, so a throw under way is not cut short by a change of
  // state.
  if (m_pBall && m_pBallSteer && m_pBallSteer->IsAtRest() && m_pBall->IsA(&TGetClass(AVisibleUnit)))
    static_cast<AVisibleUnit*>(m_pBall)->SetVisible(TFALSE);
}

void APrecisionRacoon::RacoonFlight::UpdateIdle()
{
  // Queued only when it is not playing, otherwise every idle frame would add another one.
  if (!IsAnimationPlaying("idle_lp")) QueueAnimation("idle_lp");
}

void APrecisionRacoon::OnSquirted(TBOOL a_bHit)
{
  if (!a_bHit)
  {
    AddFlags(STATE_MINIGAME_MARK);
    m_oFlight.Reset();
    // Reset does not call OnStateChanged, so the props are put away here.
    StowProps();
    return;
  }
  RemoveFlags(STATE_MINIGAME_MARK);
  if (!m_oFlight.IsSquirted())
  {
    // WriteState skips OnStateChanged, so the props are not stowed at the hit but when the yuk
    // gives way to the run. StartYuk queues the animation here because this flight's EnterYuk is
    // empty.
    m_oFlight.WriteState(APrecisionFlight::STATE_YUK);
    m_oFlight.StartYuk();
    m_oFlight.SetOpacity(1.0f);
  }
  m_oFlight.SetSquirted(TTRUE);
}

void APrecisionRacoon::UpdateComponents(TFLOAT a_fDeltaTime)
{
  m_oFlight.Update(a_fDeltaTime);
  ACharacterUnit::UpdateComponents(a_fDeltaTime);
}
