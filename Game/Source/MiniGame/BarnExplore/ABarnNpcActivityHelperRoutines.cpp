/*
 * Advances the barn characters' state machines, at most one state per call. The usual pattern is
 * to queue an animation, wait until it stops or a random timer falls below zero, and then choose
 * the next state. The callers have already checked that the unit or prop exists. Some routines are
 * coupled: the darts players through each other's state, the chatting pair through a shared flag.
 * The dancer and the goat also move, the dancer by setting its model's position and the goat by
 * steering to the collected spots.
 */
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

namespace {

// A goat without interior steering counts as arrived, so the walking and turning states can't hold
// it forever.
TBOOL BarnRoutineGoatIdle(AUnit* a_pGoat)
{
  ASteer* pSteer = a_pGoat ? a_pGoat->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(AInteriorSteer))) return TTRUE;
  return !static_cast<AInteriorSteer*>(pSteer)->IsPathActive();
}

AInteriorSteer* BarnRoutineInteriorSteer(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)) ? static_cast<AInteriorSteer*>(pSteer) : TNULL;
}

}  // namespace

void ABarnNpcActivityHelper::UpdatePoolPlayer(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  Actor& rPool = m_oPool;
  switch (rPool.m_iState)
  {
    case 0:
      if (!BarnNpc::IsStopped(rPool.m_pUnit, m_astrAnimations[ANIM_POOL_LOOK]) && !rPool.m_bChat) break;
      rPool.m_bChat = TFALSE;
      BarnNpc::Queue(rPool.m_pUnit, m_astrAnimations[ANIM_POOL_IDLE]);
      rPool.m_iState = 1;
      rPool.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      break;
    case 1:
      rPool.m_fTimer -= a_fDeltaTime;
      if (rPool.m_fTimer >= 0.0f) break;
      // The draw runs from 0 to 2, so 1 splits it about evenly between talking and looking around.
      if (a_rRandom.GetFloatMinMax(0.0f, 2.0f) <= 1.0f)
      {
        // Chat may stay silent, with the player far off or the voice busy; the talk animations run
        // either way.
        Chat(rPool);
        BarnNpc::Queue(rPool.m_pUnit, m_astrAnimations[ANIM_TALK]);
        BarnNpc::Queue(rPool.m_pUnit, m_astrAnimations[ANIM_HOLD_CUE]);
        rPool.m_iState = 2;
      }
      else
      {
        rPool.m_iState = 0;
        BarnNpc::Queue(rPool.m_pUnit, m_astrAnimations[ANIM_POOL_LOOK]);
      }
      break;
    case 2:
      if (!HasSpoken(rPool)) break;
      BarnNpc::Stop(rPool.m_pUnit, m_astrAnimations[ANIM_TALK]);
      BarnNpc::Stop(rPool.m_pUnit, m_astrAnimations[ANIM_HOLD_CUE]);
      rPool.m_iState = 1;
      break;
  }
}

void ABarnNpcActivityHelper::UpdateBarDrinker(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  Actor& rBar = m_oBar;
  switch (rBar.m_iState)
  {
    case 0:
      // Passes at once on the first call, as no drink has been queued yet; afterwards it holds the
      // idle back until the drink is finished.
      if (!BarnNpc::IsStopped(rBar.m_pUnit, m_astrAnimations[ANIM_BAR_DRINK])) break;
      BarnNpc::Queue(rBar.m_pUnit, m_astrAnimations[ANIM_BAR_IDLE]);
      rBar.m_iState = 1;
      rBar.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      break;
    case 1:
      rBar.m_fTimer -= a_fDeltaTime;
      if (rBar.m_fTimer >= 0.0f) break;
      if (a_rRandom.GetFloatMinMax(0.0f, 2.0f) <= 1.0f)
      {
        Chat(rBar);
        BarnNpc::Queue(rBar.m_pUnit, m_astrAnimations[ANIM_TALK]);
        BarnNpc::Queue(rBar.m_pUnit, m_astrAnimations[ANIM_HOLD_DRINK]);
        rBar.m_iState = 2;
      }
      else
      {
        BarnNpc::Queue(rBar.m_pUnit, m_astrAnimations[ANIM_BAR_DRINK]);
        rBar.m_iState = 0;
        rBar.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      }
      break;
    case 2:
      if (!HasSpoken(rBar)) break;
      // When the voice decided the end, the talk animation may still be running, so both
      // animations are ended here.
      BarnNpc::Stop(rBar.m_pUnit, m_astrAnimations[ANIM_TALK]);
      BarnNpc::Stop(rBar.m_pUnit, m_astrAnimations[ANIM_HOLD_DRINK]);
      // Chat only ever sets this mark. Left standing, it would make a later silent talk wait on
      // the voice instead of on its animation.
      rBar.m_bChat = TFALSE;
      rBar.m_iState = 0;
      break;
  }
}

void ABarnNpcActivityHelper::UpdatePinballPlayer(Actor& a_rActor, TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  switch (a_rActor.m_iState)
  {
    case 0:
      BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_PINBALL_PULL]);
      a_rActor.m_iState = 1;
      break;
    case 1:
      // The play animation starts only after the pull has ended; the timer then sets how long the
      // round lasts before the next pull.
      if (!BarnNpc::IsStopped(a_rActor.m_pUnit, m_astrAnimations[ANIM_PINBALL_PULL])) break;
      a_rActor.m_iState = 2;
      a_rActor.m_fTimer = a_rRandom.GetFloatMinMax(5.0f, 10.0f);
      BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_PINBALL_PLAY]);
      break;
    case 2:
      a_rActor.m_fTimer -= a_fDeltaTime;
      if (a_rActor.m_fTimer < 0.0f) a_rActor.m_iState = 0;
      break;
  }
}

void ABarnNpcActivityHelper::UpdateWhackPlayer(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  Actor& rWhack = m_oWhack;
  if (rWhack.m_iState == 0)
  {
    // On the first call no look has been queued, so the idle starts straight away; later the look
    // has to end first.
    if (!BarnNpc::IsStopped(rWhack.m_pUnit, m_astrAnimations[ANIM_WHACK_LOOK])) return;
    BarnNpc::Queue(rWhack.m_pUnit, m_astrAnimations[ANIM_WHACK_IDLE]);
    rWhack.m_iState = 1;
    rWhack.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
    return;
  }
  rWhack.m_fTimer -= a_fDeltaTime;
  if (rWhack.m_fTimer >= 0.0f) return;
  rWhack.m_iState = 0;
  BarnNpc::Queue(rWhack.m_pUnit, m_astrAnimations[ANIM_WHACK_LOOK]);
}

// A turn runs from idle (0) through waiting (1), stepping up (2) and throwing (3) to stepping down
// (4), then back to idle. The partner is only read, never changed, so each player advances in its
// own call.
void ABarnNpcActivityHelper::UpdateDartsPlayer(Actor& a_rActor, const Actor& a_rPartner)
{
  switch (a_rActor.m_iState)
  {
    case 0:
      BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_IDLE]);
      a_rActor.m_iState = 1;
      break;
    case 1:
      // State 4 is the partner's step-down, so one player walks up while the other walks back.
      if (a_rPartner.m_iState != 4) break;
      BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_STEPUP]);
      a_rActor.m_iState = 2;
      break;
    case 2:
      // The second player begins here without a step-up queued, so the wait is over at once and
      // the throwing starts.
      if (!BarnNpc::IsStopped(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_STEPUP])) break;
      a_rActor.m_iState = 3;
      BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_THROW]);
      // One throw is already queued, so a count of 2 makes three in all: it drops to 1 and throws,
      // to 0 and throws, then to -1 and steps down.
      a_rActor.m_iCount = 2;
      break;
    case 3:
      if (!BarnNpc::IsStopped(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_THROW])) break;
      if (--a_rActor.m_iCount >= 0)
        BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_THROW]);
      else
      {
        a_rActor.m_iState = 4;
        BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_STEPDOWN]);
      }
      break;
    case 4:
      if (BarnNpc::IsStopped(a_rActor.m_pUnit, m_astrAnimations[ANIM_DARTS_STEPDOWN])) a_rActor.m_iState = 0;
      break;
  }
}

void ABarnNpcActivityHelper::UpdateCheerer(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  m_oCheer.m_fTimer -= a_fDeltaTime;
  if (m_oCheer.m_fTimer >= 0.0f) return;
  // The state tells which animation comes next, not which is showing: 0 queues mechman_idle and
  // becomes 1, and 1 queues cheer and becomes 0.
  const TBOOL bWatching = m_oCheer.m_iState == 0;
  BarnNpc::Queue(m_oCheer.m_pUnit, m_astrAnimations[bWatching ? ANIM_MECHMAN_IDLE : ANIM_CHEER]);
  m_oCheer.m_iState = bWatching ? 1 : 0;
  m_oCheer.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
}

void ABarnNpcActivityHelper::UpdateCardsPlayer(Actor& a_rActor, TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  switch (a_rActor.m_iState)
  {
    case 0:
      a_rActor.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      a_rActor.m_iState = 1;
      BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_CARDS_IDLE]);
      break;
    case 1:
      a_rActor.m_fTimer -= a_fDeltaTime;
      if (a_rActor.m_fTimer >= 0.0f)
      {
        // A look sets the timer to 5, so a player with 1.2 left stays idle for 5 more. While the
        // look lasts, MayLook leaves the timer alone.
        MayLook(a_rActor, a_rRandom);
        break;
      }
      // The look at the player and the idle are both ended before cards_look is queued, so neither
      // carries on into it.
      BarnNpc::StopLook(a_rActor.m_pUnit);
      BarnNpc::Stop(a_rActor.m_pUnit, m_astrAnimations[ANIM_CARDS_IDLE]);
      BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_CARDS_LOOK]);
      a_rActor.m_iState = 2;
      break;
    case 2:
      if (BarnNpc::IsStopped(a_rActor.m_pUnit, m_astrAnimations[ANIM_CARDS_LOOK])) a_rActor.m_iState = 0;
      break;
  }
}

// The two take turns: state 0 waits and state 1 speaks. m_bPairChat is set while one of them
// speaks and keeps the other in state 0.
void ABarnNpcActivityHelper::UpdateChatter(Actor& a_rActor, TFLOAT a_fDeltaTime, TBOOL a_bNear, TRandom& a_rRandom)
{
  if (a_rActor.m_iState == 0)
  {
    a_rActor.m_fTimer -= a_fDeltaTime;
    if (a_rActor.m_fTimer >= 0.0f)
    {
      if (a_bNear && !BarnNpc::IsLooking(a_rActor.m_pUnit) && a_rRandom.GetFloat() > 0.3f)
      {
        BarnNpc::LookAt(a_rActor.m_pUnit, m_pPlayer);
        a_rActor.m_fTimer = 5.0f;
      }
      return;
    }
    BarnNpc::StopLook(a_rActor.m_pUnit);
    // The partner has the turn, so this one draws a new wait. At the start both timers are 0: slot
    // 0 is updated first and speaks, and slot 1 finds the flag set in the same frame.
    if (m_bPairChat)
    {
      a_rActor.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      return;
    }
    if (BarnNpc::HasAnimation(a_rActor.m_pUnit, m_astrAnimations[ANIM_TALK])) BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_TALK]);
    // Cleared before Chat, which sets it only if a line is really requested; the end of the turn
    // depends on the difference.
    a_rActor.m_bChat = TFALSE;
    // Length of a turn without a voice; with a line this timer is not what ends it.
    a_rActor.m_fTimer = 3.0f;
    // The pair is near as a whole: by its midpoint.
    Chat(a_rActor, a_bNear);
    a_rActor.m_iState = 1;
    m_bPairChat = TTRUE;
    return;
  }
  // Holds the timer as well as the turn while any voice request is pending.
  if (BarnNpc::IsVoicePending()) return;
  a_rActor.m_fTimer -= a_fDeltaTime;
  const TBOOL bDone = a_rActor.m_bChat ? !BarnNpc::IsVoicePlaying() : a_rActor.m_fTimer < 0.0f;
  if (!bDone) return;
  a_rActor.m_bChat = TFALSE;
  // Only the speaker reaches this point, so the flag it clears is its own, and the partner may
  // speak once its timer runs out.
  m_bPairChat = TFALSE;
  a_rActor.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
  if (BarnNpc::HasAnimation(a_rActor.m_pUnit, m_astrAnimations[ANIM_TALK])) BarnNpc::Stop(a_rActor.m_pUnit, m_astrAnimations[ANIM_TALK]);
  BarnNpc::Queue(a_rActor.m_pUnit, m_astrAnimations[ANIM_IDLE_LP]);
  a_rActor.m_iState = 0;
}

void ABarnNpcActivityHelper::UpdateBand()
{
  // Members are tested one by one, so each starts the music again when its own animation has
  // stopped.
  for (Actor& rMember : m_aBand)
    if (rMember.m_pUnit && rMember.m_iState == 0 && BarnNpc::IsStopped(rMember.m_pUnit, m_astrAnimations[ANIM_PLAY_MUSIC]))
      BarnNpc::Queue(rMember.m_pUnit, m_astrAnimations[ANIM_PLAY_MUSIC]);
}

void ABarnNpcActivityHelper::UpdateBox(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  AAnimatableObject* pBox = m_oBox.m_pObject;
  if (m_oBox.m_iState == 0)
  {
    // Seven outcomes for four idles: 0 to 3 pick one, so 2 gives idle3, while 4 to 6 leave the box
    // still for the same random time.
    const TINT32 iIdle = a_rRandom.GetInt(7);
    m_oBox.m_bFlag = iIdle < 4;
    if (m_oBox.m_bFlag)
    {
      // The chosen name is kept because state 1 has to finish this very animation.
      m_strBoxIdle = m_astrAnimations[ANIM_BOX_IDLE1 + iIdle];
      pBox->QueueAnimation(m_strBoxIdle);
    }
    m_oBox.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
    m_oBox.m_iState = 1;
    return;
  }
  m_oBox.m_fTimer -= a_fDeltaTime;
  if (m_oBox.m_fTimer >= 0.0f) return;
  if (m_oBox.m_bFlag) pBox->FinishAnimation(m_strBoxIdle);
  m_oBox.m_iState = 0;
}

void ABarnNpcActivityHelper::UpdateDancer(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  AAnimatableObject* pDancer = m_oDancer.m_pObject;
  AModelInstance* pInstance = pDancer->GetModelInstance().Get();
  switch (m_oDancer.m_iState)
  {
    case 0:
    {
      TINT32 iDance = a_rRandom.GetInt(3);
      // dance2 is allowed only with x from 11 to 17. At x = 9 a draw of 1 is replaced by an even
      // choice between dance1 and dance3.
      if (iDance == 1 && (m_vDancerPosition.x < 11.0f || m_vDancerPosition.x > 17.0f)) iDance = a_rRandom.GetInt(2) == 1 ? 0 : 2;
      m_strDance = m_astrAnimations[ANIM_DANCE1 + iDance];
      pDancer->QueueAnimation(m_strDance);
      // Kept for the end of the dance, where dance1 is cut off with all other animations and the
      // other two are finished by name.
      ms_bFirstDance = iDance == 0;
      m_oDancer.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      m_oDancer.m_iState = 1;
      // Marks dance3, the one dance that state 1 queues again when it stops before the timer has
      // run out.
      m_oDancer.m_bFlag = iDance == 2;
      break;
    }
    case 1:
      m_oDancer.m_fTimer -= a_fDeltaTime;
      if (m_oDancer.m_fTimer >= 0.0f)
      {
        if (m_oDancer.m_bFlag && pDancer->IsAnimationStopped(m_strDance)) pDancer->QueueAnimation(m_strDance);
        break;
      }
      // From here the timer counts up: state 2 uses it as the time walked.
      m_oDancer.m_fTimer = 0.0f;
      if (ms_bFirstDance)
        pDancer->KillAllAnimations();
      else
        pDancer->FinishAnimation(m_strDance);
      // From spot 1 or 2 the way leads back to spot 0, and from 0 to either of the others, so
      // every second walk heads for spot 0.
      m_iDanceSpot = m_iDanceSpot != 0 ? 0 : (a_rRandom.GetFloat() <= 0.5f ? 2 : 1);
      {
        // Covers only a part of the way. From x = 10 towards a spot at x = 14, a draw of 0.5 gives
        // a target of 12, so the dancer's real position must be tracked apart from the spot index.
        const TFLOAT fWay = a_rRandom.GetFloatMinMax(0.2f, 1.0f);
        const TVector4& rSpot = m_avDanceSpots[m_iDanceSpot];
        m_vDancerTarget = TVector4(m_vDancerPosition.x + (rSpot.x - m_vDancerPosition.x) * fWay, m_vDancerPosition.y + (rSpot.y - m_vDancerPosition.y) * fWay,
                                   m_vDancerPosition.z + (rSpot.z - m_vDancerPosition.z) * fWay, 1.0f);
      }
      pDancer->QueueAnimation(m_astrAnimations[ANIM_DANCE1]);
      m_oDancer.m_iState = 2;
      break;
    case 2:
      m_oDancer.m_fTimer += a_fDeltaTime;
      // The walk lasts 2, so half the timer is the share covered: 0.5 gives a quarter of the way.
      // Each point is worked out from the fixed start, so the steps add up no rounding error.
      if (m_oDancer.m_fTimer <= 2.0f)
      {
        const TFLOAT fT = m_oDancer.m_fTimer * 0.5f;
        const TVector4 vAt(m_vDancerPosition.x + (m_vDancerTarget.x - m_vDancerPosition.x) * fT, m_vDancerPosition.y + (m_vDancerTarget.y - m_vDancerPosition.y) * fT,
                           m_vDancerPosition.z + (m_vDancerTarget.z - m_vDancerPosition.z) * fT, 1.0f);
        if (pInstance) pInstance->SetPosition(vAt);
        break;
      }
      // The target becomes the start for the next walk and the position that the dance2 range is
      // tested against.
      m_vDancerPosition = m_vDancerTarget;
      pDancer->FinishAnimation(m_astrAnimations[ANIM_DANCE1]);
      m_oDancer.m_iState = 0;
      break;
  }
}

void ABarnNpcActivityHelper::SendGoatTo(TINT32 a_iSpot)
{
  // Noted even if the goat has no interior steering, so the next choice still leaves this spot
  // out.
  m_iGoatIndex = a_iSpot;
  if (AInteriorSteer* pSteer = BarnRoutineInteriorSteer(m_oGoat.m_pUnit)) pSteer->SeekPoint(ms_oGoatSpots[a_iSpot]);
}

void ABarnNpcActivityHelper::HandGoatGoal()
{
  AInteriorSteer* pSteer = BarnRoutineInteriorSteer(m_oGoat.m_pUnit);
  // The range test covers -1, the value before the first walk.
  if (pSteer && m_iGoatIndex >= 0 && m_iGoatIndex < ms_oGoatGoals.Size()) pSteer->SetDirection(ms_oGoatGoals[m_iGoatIndex]);
}

// The states run in the order 0, 2, 3, 1: wait, walk, turn to the goal's facing, cheer, and wait
// again.
void ABarnNpcActivityHelper::UpdateGoat(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  Actor& rGoat = m_oGoat;
  switch (rGoat.m_iState)
  {
    case 0:
      rGoat.m_fTimer -= a_fDeltaTime;
      if (rGoat.m_fTimer >= 0.0f)
      {
        MayLook(rGoat, a_rRandom);
        break;
      }
      BarnNpc::StopLook(rGoat.m_pUnit);
      // With no spots the goat stays in state 0 and simply idles on; the look has been ended by
      // then.
      if (ms_oGoatSpots.IsEmpty()) break;
      if (ms_oGoatSpots.Size() > 1)
      {
        // Any spot but the current one (before the first walk: any spot).
        const TBOOL bAtSpot = m_iGoatIndex >= 0 && m_iGoatIndex < ms_oGoatSpots.Size();
        // Draws from one number fewer and steps over the current spot. With 4 spots and the goat
        // at 1, draws of 0, 1 and 2 give spots 0, 2 and 3.
        TINT32 iSpot = a_rRandom.GetInt(TUINT32(ms_oGoatSpots.Size() - (bAtSpot ? 1 : 0)));
        if (bAtSpot && iSpot >= m_iGoatIndex) iSpot++;
        SendGoatTo(iSpot);
      }
      else
      {
        // With a single spot the goat is sent there each time, even if it already stands on it,
        // and is given the facing at once as well as on arrival.
        SendGoatTo(0);
        HandGoatGoal();
      }
      rGoat.m_iState = 2;
      // On the walk this timer limits looking and not the walk itself, which ends when the path
      // does.
      rGoat.m_fTimer = 5.0f;
      break;
    case 1:
      rGoat.m_fTimer -= a_fDeltaTime;
      if (rGoat.m_fTimer >= 0.0f) break;
      BarnNpc::Stop(rGoat.m_pUnit, m_astrAnimations[ANIM_CHEER]);
      rGoat.m_fTimer = a_rRandom.GetFloatMinMax(1.0f, 3.0f);
      rGoat.m_iState = 0;
      break;
    case 2:
      if (BarnRoutineGoatIdle(rGoat.m_pUnit))
      {
        BarnNpc::StopLook(rGoat.m_pUnit);
        // The facing is handed over only after the path has ended, and state 3 then waits before
        // the cheer.
        HandGoatGoal();
        rGoat.m_iState = 3;
        break;
      }
      if (BarnNpc::IsLooking(rGoat.m_pUnit))
      {
        // The timer runs down only during a look. Once below zero it also bars the branch below,
        // so no second look starts on the same walk.
        rGoat.m_fTimer -= a_fDeltaTime;
        if (rGoat.m_fTimer < 0.0f) BarnNpc::StopLook(rGoat.m_pUnit);
      }
      else if (rGoat.m_fTimer > 0.0f)
        MayLook(rGoat, a_rRandom);
      break;
    case 3:
      // Asked again a frame after the facing was set, so the cheer waits if the steering has a
      // path active.
      if (!BarnRoutineGoatIdle(rGoat.m_pUnit)) break;
      BarnNpc::Queue(rGoat.m_pUnit, m_astrAnimations[ANIM_CHEER]);
      rGoat.m_fTimer = a_rRandom.GetFloatMinMax(1.0f, 3.0f);
      rGoat.m_iState = 1;
      break;
  }
}
