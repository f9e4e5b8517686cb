/*
 * Runs a cow through three states: idle, a walk to the next waypoint, and sickness after a squirt.
 * SetState only records a change and marks it entered; the matching update method does the entry
 * work on the next UpdateComponents and later tests for the way out. Walk and idle alternate while
 * waypoints are held, and a hit breaks into either. Most animation calls go through the static
 * helpers of APrecisionFlight.
 */
#include "Units/MiniGameUnits/APrecisionDunmorCow.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/MiniGameUnits/APrecisionFlight.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"

using namespace Vorlen;

TDEFINE_CLASS(APrecisionDunmorCow, AUnitPlayer, 0, 1)

namespace {

enum CowSickStep : TINT32
{
  kCowSickStart = 0,
  kCowSickWait = 2,
  kCowSickEnd = 3,
};

}  // namespace

// m_bStateEntered starts true so that the first idle frame does its entry work without a call to
// SetState.
APrecisionDunmorCow::APrecisionDunmorCow()
    : m_fIdleTime(0.0f),
      m_fYukTime(0.0f),
      m_bSquirted(TFALSE),
      m_bStateEntered(TTRUE),
      m_bHitPlayer(TFALSE),
      m_pTarget(TNULL),
      m_pSteer(TNULL),
      m_iWaypoint(0),
      m_eState(STATE_IDLE),
      m_iYukStep(0),
      m_iNumWaypoints(0),
      m_iRoute(0)
{
  for (TVector4& rPoint : m_avWaypoints) rPoint = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

TBOOL APrecisionDunmorCow::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  AddFlags(STATE_MINIGAME_MARK);
  if (!AUnitPlayer::OnSpawn(a_rParams)) return TFALSE;
  if (AProjectileLauncher* pLauncher = GetLauncher(MILK_LAUNCHER))
  {
    if (ALaunchAmmo* pAmmo = pLauncher->GetAmmo()) pAmmo->SetProjectileType(MILK_PROJECTILE_TYPE);
    if (pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher)))
      static_cast<AAimedSquirtProjectileLauncher*>(pLauncher)->SetTargetingSuspended(TTRUE);
  }
  SetStateBit6(TTRUE);
  AddFlags(STATE_UPDATE_COMPONENTS);
  return TTRUE;
}

// A steer of another type is not cached: the result is null and the next call looks again, so
// callers test the result before they use m_pSteer.
AInteriorSteer* APrecisionDunmorCow::CacheSteer()
{
  if (m_pSteer) return m_pSteer;
  ASteer* pSteer = GetSteer();
  if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer))) m_pSteer = static_cast<AInteriorSteer*>(pSteer);
  return m_pSteer;
}

void APrecisionDunmorCow::SetTarget(AUnit* a_pTarget)
{
  m_pTarget = a_pTarget;
  CacheSteer();
}

TBOOL APrecisionDunmorCow::AddWaypoint(const TVector4& a_rPoint)
{
  if (m_iNumWaypoints >= MAX_WAYPOINTS) return TFALSE;
  m_avWaypoints[m_iNumWaypoints++] = a_rPoint;
  return TTRUE;
}

void APrecisionDunmorCow::SetState(STATE a_eState)
{
  // Setting the current state again is ignored, so its entry work and its timer do not restart.
  if (a_eState == m_eState) return;
  m_bStateEntered = TTRUE;
  m_eState = a_eState;
}

void APrecisionDunmorCow::StopAnimations()
{
  APrecisionFlight::StopAnimationsOf(this);
}

void APrecisionDunmorCow::QueueAnimation(const char* a_szName)
{
  APrecisionFlight::QueueAnimationOf(this, a_szName);
}

TBOOL APrecisionDunmorCow::IsAnimationPlaying(const char* a_szName) const
{
  return APrecisionFlight::IsAnimationPlayingOn(this, a_szName);
}

TBOOL APrecisionDunmorCow::IsAnimationStopped(const char* a_szName) const
{
  AAnimatableObject* pObject = GetAnimatableObject();
  // With no animatable object the answer is true, so UpdateSick can still leave its last step.
  return !pObject || pObject->IsAnimationStopped(TPString8(a_szName));
}

const char* APrecisionDunmorCow::IdleAnimationFor(TFLOAT a_fDeltaTime)
{
  // The cast drops the fraction: 0.03 s gives 0, which is even, so "yawn"; 1.5 s gives 1, so
  // "idle_lp".
  return (static_cast<TINT32>(a_fDeltaTime) & 1) != 0 ? "idle_lp" : "yawn";
}

void APrecisionDunmorCow::OnSquirted(TBOOL a_bHit)
{
  if (a_bHit)
  {
    // Only the wait step of UpdateSick tests this time, so further hits prolong the sickness until
    // "yuk_end" is queued.
    m_fYukTime = 0.0f;
    if (!m_bSquirted)
    {
      SetState(STATE_SICK);
      if (CacheSteer()) m_pSteer->Stop();
      StopAnimations();
      QueueAnimation("yuk");
    }
  }
  // Written last, because the test above needs the flag from before this hit.
  m_bSquirted = a_bHit;
}

void APrecisionDunmorCow::UpdateComponents(TFLOAT a_fDeltaTime)
{
  if (AProjectileLauncher* pLauncher = GetLauncher(MILK_LAUNCHER)) pLauncher->Update(a_fDeltaTime);
  switch (m_eState)
  {
    case STATE_WALK: UpdateWalk(); break;
    case STATE_IDLE: UpdateIdle(a_fDeltaTime); break;
    case STATE_SICK: UpdateSick(a_fDeltaTime); break;
  }
  ASteer* pSteer = GetSteer();
  AModelInstance* pModel = GetModelInstance();
  if (pSteer && pModel) pModel->SetPositionAndDirection(pSteer->GetPositionRef(), pSteer->GetFacingRef());
  AUnitPlayer::UpdateComponents(a_fDeltaTime);
}

void APrecisionDunmorCow::EnterWalk()
{
  // The index moves on before it is used: with three waypoints, a cow starting at 0 heads for 1,
  // then 2, then 0.
  m_iWaypoint++;
  if (m_iWaypoint >= m_iNumWaypoints) m_iWaypoint = 0;
  if (auto* pMovement = GetComponent<ACharacterMovementComponent>()) pMovement->SetRunningSpeed(1, WALK_SPEED_FACTOR);
  if (CacheSteer())
  {
    m_pSteer->Stop();
    m_pSteer->SetSteerMode(WALK_STEER_MODE);
    m_pSteer->SeekPoint(m_avWaypoints[m_iWaypoint]);
  }
  StopAnimations();
  QueueAnimation("run_lp");
}

void APrecisionDunmorCow::UpdateWalk()
{
  // A cow walks only along a route: with no waypoint it stays idle.
  if (m_iNumWaypoints <= 0)
  {
    SetState(STATE_IDLE);
    return;
  }
  if (m_bStateEntered)
  {
    m_bStateEntered = TFALSE;
    EnterWalk();
    return;
  }
  // A missing steer or an inactive path ends the walk as arrival does, so a cow that cannot go on
  // idles and then tries the next waypoint.
  if (!CacheSteer() || m_pSteer->HasArrived() || !m_pSteer->IsPathActive()) SetState(STATE_IDLE);
}

void APrecisionDunmorCow::UpdateIdle(TFLOAT a_fDeltaTime)
{
  if (m_bStateEntered)
  {
    m_bStateEntered = TFALSE;
    m_fIdleTime = 0.0f;
    QueueAnimation(IdleAnimationFor(a_fDeltaTime));
  }
  m_fIdleTime += a_fDeltaTime;
  // The time must exceed the limit: with frames of 0.5 s the eighth reaches 4.0 and stays idle,
  // and the ninth, at 4.5, starts the walk.
  if (m_fIdleTime > IDLE_TIME)
  {
    if (m_iNumWaypoints > 0) SetState(STATE_WALK);
    return;
  }
  if (!IsAnimationPlaying("idle_lp") && !IsAnimationPlaying("yawn")) QueueAnimation(IdleAnimationFor(a_fDeltaTime));
}

void APrecisionDunmorCow::UpdateSick(TFLOAT a_fDeltaTime)
{
  if (m_bStateEntered)
  {
    m_bStateEntered = TFALSE;
    m_fYukTime = 0.0f;
    // The switch below runs in this same frame, so "yuk_start" is queued on entry.
    m_iYukStep = kCowSickStart;
  }
  m_fYukTime += a_fDeltaTime;
  switch (m_iYukStep)
  {
    case kCowSickStart:
      QueueAnimation("yuk_start");
      m_iYukStep = kCowSickWait;
      break;
    case kCowSickWait:
      if (m_fYukTime > SICK_TIME)
      {
        QueueAnimation("yuk_end");
        m_iYukStep = kCowSickEnd;
      }
      break;
    case kCowSickEnd:
      if (IsAnimationStopped("yuk_end"))
      {
        // Cleared here so that the next hit starts a new bout instead of only restarting the time.
        m_bSquirted = TFALSE;
        SetState(STATE_IDLE);
      }
      break;
    default: break;
  }
}
