// The tapper's customers: spawning, walking up the lanes, catching and
// throwing back mugs, leaving, and watching the dancer.
#include "MiniGame/Tapper/ATapperGame.h"

#include <stdio.h>

#include <initializer_list>

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

constexpr TINT32 kTapperCustomer = ATapperWorld::ACTOR_CUSTOMER;

// A lane seen as a flat line on the ground from the door end to the bar end. vDirection is a unit
// vector with no height, or all zeros when the ends coincide.
struct TapperLaneLine
{
  TVector4 vStart, vEnd, vDirection;
  TFLOAT fLength = 0.0f;
};

TapperLaneLine TapperLine(const ATapperGame& a_rGame, TINT32 a_iLane)
{
  // Lanes are numbered from 1 (see PickLane), while the lane arrays start at 0, so a lane number
  // goes through LaneIndex before it is used as an index.
  const TINT32 l = ATapperGame::LaneIndex(a_iLane);
  TapperLaneLine oLine;
  oLine.vStart = a_rGame.m_oLanes.m_avEnemyStart[l];
  oLine.vEnd = a_rGame.m_oLanes.m_avEnemyEnd[l];
  oLine.vDirection = TVector4(oLine.vEnd.x - oLine.vStart.x, 0.0f, oLine.vEnd.z - oLine.vStart.z, 0.0f);
  oLine.fLength = oLine.vDirection.Magnitude();
  // A lane whose ends coincide keeps a zero direction instead of dividing by zero; TapperAlong
  // then gives 0 for each point.
  if (oLine.fLength > 0.0f) oLine.vDirection = oLine.vDirection * (1.0f / oLine.fLength);
  return oLine;
}

// Signed distance along the lane: 0 at the start, fLength at the bar end, negative behind the
// start. Height and sideways offset do not count.
TFLOAT TapperAlong(const TapperLaneLine& a_rLine, const TVector4& a_rPoint)
{
  return (a_rPoint - a_rLine.vStart).DotProduct3(a_rLine.vDirection);
}

// An animation that is still queued counts too, so code that polls each frame does not queue the
// same one again while it waits its turn.
TBOOL TapperOn(ATapperWorld& a_rWorld, TINT32 a_iCustomer, const char* a_szAnimation)
{
  return a_rWorld.IsPlaying(kTapperCustomer, a_iCustomer, a_szAnimation) || a_rWorld.IsQueued(kTapperCustomer, a_iCustomer, a_szAnimation);
}

TFLOAT TapperRandomIn(ATapperGame& a_rGame, TFLOAT a_fLow, TFLOAT a_fHigh)
{
  return a_fLow + (a_fHigh - a_fLow) * a_rGame.World().RandomFloat();
}

TFLOAT TapperWalkSpeed(ATapperGame& a_rGame, const TapperCustomer& a_rCustomer)
{
  // The random extra is added after the scaling, so neither the level nor the speed factor makes
  // it larger. With a kind value of 1, a level speed of 2, a factor of 1.5, GetFloat(1) at 0.2 and
  // a draw of 0.5, the result is 3 + 0.1 = 3.1.
  return a_rGame.GetFloat(20 + a_rCustomer.m_iKind) * a_rGame.GetLevel().m_fWalkSpeed * a_rGame.m_fSpeedFactor +
         TapperRandomIn(a_rGame, 0.0f, a_rGame.GetFloat(1));
}

// The nearest other active customer of the lane standing between 0 and the
// range further on than the point, by distance from the lane's start
// mirrored beyond the door (so one beside him counts by how far he is from
// the door); -1 none. One starting a dodge has stepped aside; one well
// into his own sees nobody ahead.
TINT32 TapperFindCustomerAhead(const ATapperGame& a_rGame, TINT32 a_iLane, const TVector4& a_rPoint, TINT32 a_iSelf, TFLOAT a_fRange)
{
  // a_iSelf may be -1 when the point belongs to no customer, as in TapperFindStart, so it is
  // checked before it is used as an index.
  if (a_iSelf >= 0 && a_rGame.m_aCustomers[a_iSelf].m_iState == TapperCustomer::DODGING) return -1;
  const TINT32 l = ATapperGame::LaneIndex(a_iLane);
  const TVector4& rStart = a_rGame.m_oLanes.m_avEnemyStart[l];
  // On a lane from 0 to 10 the origin lies at -10. Someone at 3 is then 13 away and a point at 1
  // is 11 away, so he is 2 ahead. Measuring from the start itself would make people just behind it
  // look as if they were in front.
  const TVector4 vOrigin = rStart + (rStart - a_rGame.m_oLanes.m_avEnemyEnd[l]);
  const TFLOAT fMine = TVector4::DistanceXZ(vOrigin, a_rPoint);
  TINT32 iNearest = -1;
  TFLOAT fNearest = a_fRange;
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    const TapperCustomer& rOther = a_rGame.m_aCustomers[c];
    if (c == a_iSelf || !rOther.m_bActive || rOther.m_iLane != a_iLane || rOther.m_iState == TapperCustomer::DODGE_START) continue;
    const TFLOAT fAhead = TVector4::DistanceXZ(vOrigin, rOther.m_vPosition) - fMine;
    // A customer exactly level with the point counts as ahead, one exactly at the range does not.
    // On a tie the lower slot wins.
    if (fAhead >= 0.0f && fAhead < fNearest)
    {
      iNearest = c;
      fNearest = fAhead;
    }
  }
  return iNearest;
}

TBOOL TapperIsBlockedAhead(const ATapperGame& a_rGame, TINT32 a_iLane, const TVector4& a_rPoint, TINT32 a_iSelf, TFLOAT a_fRange)
{
  return TapperFindCustomerAhead(a_rGame, a_iLane, a_rPoint, a_iSelf, a_fRange) >= 0;
}

// The lane's start goal, or the first free alternative; false when none
// of the goal and its alternatives is there and free.
TBOOL TapperFindStart(ATapperGame& a_rGame, TINT32 a_iLane, TVector4& a_rStart)
{
  // For lane 2 the names tried are "start2", then "start2p1", "start2p2" and so on, up to and
  // including MAX_START_ALTERNATIVES.
  for (TINT32 n = 0; n <= ATapperGame::MAX_START_ALTERNATIVES; n++)
  {
    char acName[32];
    if (n == 0)
      snprintf(acName, sizeof(acName), "start%d", int(a_iLane));
    else
      snprintf(acName, sizeof(acName), "start%dp%d", int(a_iLane), int(n));
    // The search has no self to leave out, hence -1, and looks 0.5 towards the bar from the goal.
    // Callers should use a_rStart only after a true result.
    if (a_rGame.World().FindGoal(acName, a_rStart) && !TapperIsBlockedAhead(a_rGame, a_iLane, a_rStart, -1, 0.5f)) return TTRUE;
  }
  return TFALSE;
}

const char* TapperIdleAnimation(ATapperGame& a_rGame)
{
  return a_rGame.World().RandomInt(100) < 98 ? "idle_lp3" : "idle_lp2";
}

// Puts him back to WALKING with a newly drawn speed, so his pace can change after each stop. When
// he comes here from THROWN, walk_lp may not be on yet; TapperWalk then sends him to WAITING, and
// the wait step queues the walk.
void TapperResume(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  const TapperLevel& rLevel = a_rGame.GetLevel();
  rCustomer.m_iState = TapperCustomer::WALKING;
  rCustomer.m_fWaitTimer = TapperRandomIn(a_rGame, rLevel.m_fWalkOnWaitMin, rLevel.m_fWalkOnWaitMax);
  rCustomer.m_fWalkSpeed = TapperWalkSpeed(a_rGame, rCustomer);
  a_rGame.World().SetWalkSpeed(a_iCustomer, rCustomer.m_fWalkSpeed);
}

// States 0, 8 and 9: true when he reached the bar.
TBOOL TapperWalk(ATapperGame& a_rGame, TINT32 a_iCustomer, TFLOAT a_fDeltaTime)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  ATapperWorld& rWorld = a_rGame.World();
  // An entering customer keeps up the walk-in until he is m_fEnterDistance beyond the slide end,
  // while a WALKING_IN one stops at the slide end itself. The new state takes effect next frame;
  // the rest of this step still moves him.
  if (rCustomer.m_iState == TapperCustomer::ENTERING && ATapperRules::IsPastSlideEnd(a_rGame, rCustomer, a_rGame.GetLevel().m_fEnterDistance))
  {
    rWorld.Queue(kTapperCustomer, a_iCustomer, "walk_lp");
    rCustomer.m_iState = TapperCustomer::STARTING;
  }
  if (rCustomer.m_iState == TapperCustomer::WALKING_IN && ATapperRules::IsPastSlideEnd(a_rGame, rCustomer, 0.0f))
  {
    rWorld.Queue(kTapperCustomer, a_iCustomer, "walk_lp");
    rCustomer.m_iState = TapperCustomer::STARTING;
  }
  if (rCustomer.m_bWatching) return TFALSE;
  // Two reasons to stop: he has caught more mugs than the level lets him throw back, or his walk
  // is neither playing nor queued, and moving him would make him glide.
  if (rCustomer.m_iCaught > a_rGame.GetLevel().m_iMugsThrownBack ||
      (rCustomer.m_iState == TapperCustomer::WALKING && !TapperOn(rWorld, a_iCustomer, "walk_lp")))
  {
    ATapperRules::WaitCustomer(a_rGame, a_iCustomer);
    return TFALSE;
  }
  const TapperLaneLine oLine = TapperLine(a_rGame, rCustomer.m_iLane);
  const TVector4 vBefore = rCustomer.m_vPosition;
  // His own speed applies only while walk_lp plays. During the walk-in GetFloat(5) alone sets the
  // pace.
  const TFLOAT fSpeed = a_rGame.GetFloat(5) * (rWorld.IsPlaying(kTapperCustomer, a_iCustomer, "walk_lp") ? rCustomer.m_fWalkSpeed : 1.0f);
  // The position is rebuilt from his distance along the lane, which puts him back on the centre
  // line and drops any sideways offset left by a dodge. Height is kept from before.
  rCustomer.m_vPosition = oLine.vStart + oLine.vDirection * (TapperAlong(oLine, vBefore) + fSpeed * a_fDeltaTime);
  rCustomer.m_vPosition.y = vBefore.y;
  rCustomer.m_vPosition.w = 1.0f;
  rWorld.Place(kTapperCustomer, a_iCustomer, rCustomer.m_vPosition, oLine.vDirection);
  // The walk plays at the pace he moves.
  const TFLOAT fPace = a_rGame.GetFloat(3);
  // Both divisors are checked first. If he moves 0.1 in 0.05 seconds he does 2 units a second;
  // with GetFloat(3) at 1 the animation runs at double speed.
  if (a_fDeltaTime > 0.0f && fPace != 0.0f)
    rWorld.SetAnimationSpeed(kTapperCustomer, a_iCustomer, rWorld.IsPlaying(kTapperCustomer, a_iCustomer, "walk_lp") ? "walk_lp" : "walk_lp2",
                             (rCustomer.m_vPosition - vBefore).Magnitude() / a_fDeltaTime / fPace);
  // The test uses the position from before this step. Arrival fails the level, and the true result
  // makes UpdateCustomers end its pass at once.
  if (TVector4::DistanceXZ(vBefore, a_rGame.m_oLanes.m_avDest[ATapperGame::LaneIndex(rCustomer.m_iLane)]) < 0.7f)
  {
    rCustomer.m_iState = TapperCustomer::AT_BAR;
    ATapperRules::FailLevel(a_rGame, a_iCustomer);
    return TTRUE;
  }
  // Checked after the move, so he stops in the first frame that brings someone ahead within
  // GetFloat(2).
  if (TapperIsBlockedAhead(a_rGame, rCustomer.m_iLane, rCustomer.m_vPosition, a_iCustomer, a_rGame.GetFloat(2)))
    ATapperRules::WaitCustomer(a_rGame, a_iCustomer);
  return TFALSE;
}

void TapperWaitStep(ATapperGame& a_rGame, TINT32 a_iCustomer, TFLOAT a_fDeltaTime)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  ATapperWorld& rWorld = a_rGame.World();
  if (rCustomer.m_bWatching) return;
  // WaitCustomer starts the timer below zero and it counts up. A drawn wait of 2 seconds starts at
  // -2 and ends once the timer passes 0.
  rCustomer.m_fWaitTimer += a_fDeltaTime;
  if (ATapperRules::IsPastSlideEnd(a_rGame, rCustomer, 0.0f))
  {
    // A customer over the mug limit fails this test however long he waits, so he stays idling
    // instead of walking on.
    if (rCustomer.m_fWaitTimer > 0.0f && rCustomer.m_iCaught <= a_rGame.GetLevel().m_iMugsThrownBack)
    {
      if (!TapperOn(rWorld, a_iCustomer, "walk_lp"))
      {
        rWorld.Queue(kTapperCustomer, a_iCustomer, "walk_lp");
        rCustomer.m_iState = TapperCustomer::STARTING;
      }
    }
    else if (!rWorld.IsQueued(kTapperCustomer, a_iCustomer, "idle_lp3") && !rWorld.IsQueued(kTapperCustomer, a_iCustomer, "idle_lp2") &&
             !rWorld.IsQueued(kTapperCustomer, a_iCustomer, "angry1") && !rWorld.IsQueued(kTapperCustomer, a_iCustomer, "angry2"))
    {
      // The distance left to the bar picks the mood. With GetFloat(13) at 3 and GetFloat(14) at 6,
      // he plays angry2 at 2, angry1 at 4 and an idle at 7. A customer over the mug limit just
      // idles. The check above holds this back while one of the four is still queued, so they do
      // not pile up.
      const TFLOAT d = TVector4::DistanceXZ(rCustomer.m_vPosition, a_rGame.m_oLanes.m_avDest[ATapperGame::LaneIndex(rCustomer.m_iLane)]);
      const char* szAnimation = rCustomer.m_iCaught > a_rGame.GetLevel().m_iMugsThrownBack ? TapperIdleAnimation(a_rGame)
                                : d < a_rGame.GetFloat(13)                                  ? "angry2"
                                : d >= a_rGame.GetFloat(14)                                 ? TapperIdleAnimation(a_rGame)
                                                                                            : "angry1";
      rWorld.Queue(kTapperCustomer, a_iCustomer, szAnimation);
    }
  }
  else if (!TapperIsBlockedAhead(a_rGame, rCustomer.m_iLane, rCustomer.m_vPosition, a_iCustomer, 2.0f * a_rGame.GetFloat(2)) &&
           !TapperOn(rWorld, a_iCustomer, "walk_lp2"))
  {
    // Short of the slide end the timer plays no part; he needs a clear stretch of twice the
    // stopping range. Asking for more room than the range that stopped him keeps him from starting
    // and stopping on every small gap.
    rWorld.Queue(kTapperCustomer, a_iCustomer, "walk_lp2");
    // In the first second of a level he goes on to the deeper m_fEnterDistance; later he walks in
    // just as far as the slide end.
    rCustomer.m_iState = a_rGame.m_fLevelTime < 1.0f ? TapperCustomer::ENTERING : TapperCustomer::WALKING_IN;
  }
  // The code above may just have moved him to another state, whose animation pace is not set here.
  // The speed is drawn anew each frame, so the idle pace wavers slightly.
  if (rCustomer.m_iState != TapperCustomer::WAITING) return;
  // Idle and angry play at a pace drawn as a walk's is.
  for (const char* szAnimation : {"idle_lp3", "idle_lp2", "angry1", "angry2"})
    if (rWorld.IsPlaying(kTapperCustomer, a_iCustomer, szAnimation))
      rWorld.SetAnimationSpeed(kTapperCustomer, a_iCustomer, szAnimation, TapperWalkSpeed(a_rGame, rCustomer) * a_rGame.GetFloat(4));
}

// Pushed back or leaving: back towards the door.
void TapperSlideBack(ATapperGame& a_rGame, TINT32 a_iCustomer, TFLOAT a_fDeltaTime)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  const TapperLaneLine oLine = TapperLine(a_rGame, rCustomer.m_iLane);
  // He moves against the lane direction but is still placed facing along it, so he goes backwards
  // with his face to the bar. The push speed comes from the mug he caught, or from GetFloat(33) if
  // he has caught none.
  rCustomer.m_vPosition -= oLine.vDirection * (a_rGame.GetFloat(8) * rCustomer.m_fPushSpeed * a_fDeltaTime);
  a_rGame.World().Place(kTapperCustomer, a_iCustomer, rCustomer.m_vPosition, oLine.vDirection);
}

// Distance left to the bar end. It grows as he slides back and exceeds the lane length once he is
// behind the start, which is what the door tests rely on.
TFLOAT TapperFromBarEnd(const ATapperGame& a_rGame, const TapperCustomer& a_rCustomer)
{
  const TapperLaneLine oLine = TapperLine(a_rGame, a_rCustomer.m_iLane);
  return oLine.fLength - TapperAlong(oLine, a_rCustomer.m_vPosition);
}

// The flag has to be cleared together with the state. Left set, it would make TapperThrowing
// believe "throwback" had already run and release the mug at once.
void TapperToThrowing(TapperCustomer& a_rCustomer)
{
  a_rCustomer.m_iState = TapperCustomer::THROWING;
  a_rCustomer.m_bThrowQueued = TFALSE;
}

// The mug in his hand splashes as he drinks.
void TapperDrinkSplash(ATapperGame& a_rGame, const TapperCustomer& a_rCustomer, TFLOAT a_fDeltaTime)
{
  if (a_rCustomer.m_iMug < 0) return;
  TapperMug& rMug = a_rGame.m_aMugs[a_rCustomer.m_iMug];
  rMug.m_fTimer -= a_fDeltaTime;
  // CustomerCatch sets the timer to 0, so the first splash comes in the first frame of the push
  // and the next ones follow every GetFloat(47) seconds or so.
  if (rMug.m_fTimer >= 0.0f) return;
  rMug.m_fTimer = a_rGame.GetFloat(47);
  a_rGame.World().CreateEffect(ATapperWorld::EFFECT_DRINK, rMug.m_vPosition + TVector4(0.0f, -0.25f, 0.0f, 0.0f), TVector4(0.0f, -1.0f, 0.0f, 0.0f));
}

void TapperPushed(ATapperGame& a_rGame, TINT32 a_iCustomer, TFLOAT a_fDeltaTime)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  TapperSlideBack(a_rGame, a_iCustomer, a_fDeltaTime);
  // A decision falls only when a slideback has run out. At the door, or with room and within the
  // mug limit, he goes to THROWING; otherwise another slideback carries him further. With
  // m_iMugsThrownBack at 1, the first mug is thrown back, but the second makes him slide on until
  // he reaches the door.
  if (!TapperOn(a_rGame.World(), a_iCustomer, "slideback"))
  {
    const TapperLaneLine oLine = TapperLine(a_rGame, rCustomer.m_iLane);
    if (TapperFromBarEnd(a_rGame, rCustomer) >= oLine.fLength - a_rGame.GetFloat(0))
      TapperToThrowing(rCustomer);
    else if (ATapperRules::FindBlockingCustomer(a_rGame, rCustomer.m_vPosition, 1.1f, a_iCustomer, TFALSE) >= 0)
      a_rGame.World().Queue(kTapperCustomer, a_iCustomer, "slideback");
    else if (rCustomer.m_iCaught <= a_rGame.GetLevel().m_iMugsThrownBack)
      TapperToThrowing(rCustomer);
    else
      a_rGame.World().Queue(kTapperCustomer, a_iCustomer, "slideback");
  }
  // Whoever he slides into steps aside.
  const TINT32 iBlocked = ATapperRules::FindBlockingCustomer(a_rGame, rCustomer.m_vPosition, 1.0f, a_iCustomer, TFALSE);
  // This runs each frame of the slide. StartDodge ignores someone who is already dodging, so the
  // repeated call does no harm.
  if (iBlocked >= 0) ATapperRules::StartDodge(a_rGame, iBlocked);
  TapperDrinkSplash(a_rGame, rCustomer, a_fDeltaTime);
}

// In a dodge (states 11 and 10) the animation carries him aside and back.
void TapperDodge(ATapperGame& a_rGame, TINT32 a_iCustomer, TFLOAT a_fDeltaTime)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  ATapperWorld& rWorld = a_rGame.World();
  const TapperLaneLine oLine = TapperLine(a_rGame, rCustomer.m_iLane);
  if (rCustomer.m_bWatching) rWorld.Place(kTapperCustomer, a_iCustomer, rCustomer.m_vPosition, oLine.vDirection);
  // The lane turned +90 degrees about the vertical.
  const TVector4 vAside(oLine.vDirection.z, 0.0f, -oLine.vDirection.x, 0.0f);
  // Used only to predict where the next frame will bring him; this function does not write his
  // position.
  const TVector4 vStep = vAside * (a_rGame.GetFloat(11) * a_fDeltaTime);
  const TFLOAT fWidth = a_rGame.GetFloat(12);
  // Starting a dodge reacts to people within 1.0, but once aside he needs only 0.6 clear before he
  // may return.
  const TFLOAT fRadius = rCustomer.m_iState == TapperCustomer::DODGE_START ? 1.0f : 0.6f;
  if (ATapperRules::FindBlockingCustomer(a_rGame, rCustomer.m_vPosition, fRadius, a_iCustomer, TTRUE) >= 0)
  {
    // Once the next step would carry him more than GetFloat(12) from where he began, he counts as
    // aside. From then on TapperFindCustomerAhead reports nobody in front of him, and others see
    // him as an obstacle again.
    if (TVector4::DistanceXZ(rCustomer.m_vPosition + vStep, rCustomer.m_vDodgeOrigin) > fWidth) rCustomer.m_iState = TapperCustomer::DODGING;
    if (!TapperOn(rWorld, a_iCustomer, "dodge_start") && !TapperOn(rWorld, a_iCustomer, "dodge_mid")) rWorld.Queue(kTapperCustomer, a_iCustomer, "dodge_start");
    return;
  }
  // Back in place once "dodge_mid" brings him there; without its
  // animations (none playing or waiting) the dodge ends at once.
  const TBOOL bMid = rWorld.IsPlaying(kTapperCustomer, a_iCustomer, "dodge_mid");
  // True when the next step back would cross the starting point. With a width of 1 and a step of
  // 0.1, standing 0.05 aside gives -0.05, which is 0.95 from the point at -1 and so within the
  // width; at 0.2 aside it gives 0.1, 1.1 away, and he is not back yet.
  const TBOOL bBack = bMid && TVector4::DistanceXZ(rCustomer.m_vPosition - vStep, rCustomer.m_vDodgeOrigin - vAside * fWidth) < fWidth;
  if (!bBack && (bMid || TapperOn(rWorld, a_iCustomer, "dodge_start") || TapperOn(rWorld, a_iCustomer, "dodge_mid"))) return;
  rWorld.Play(kTapperCustomer, a_iCustomer, "dodge_end");
  // A push or a throw that was interrupted is taken up again. From other states he throws if he
  // holds a mug and walks if not; a customer who had been waiting thus passes through WALKING, and
  // TapperWalk makes him wait again if no walk is on.
  const TINT32 iBefore = rCustomer.m_iPreviousState;
  if (iBefore == TapperCustomer::PUSHED || iBefore == TapperCustomer::THROWING || iBefore == TapperCustomer::THROWN)
    rCustomer.m_iState = iBefore;
  else
    rCustomer.m_iState = rCustomer.m_iMug >= 0 ? TapperCustomer::THROWING : TapperCustomer::WALKING;
  // The dodge animations have taken over from any earlier throw, so "throwback" must be queued
  // afresh.
  if (rCustomer.m_iState == TapperCustomer::THROWING) rCustomer.m_bThrowQueued = TFALSE;
}

// Past the half of his "throwback" the running bartender can take the
// empty straight from his hand.
TBOOL TapperCatchFromHand(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  ATapperWorld& rWorld = a_rGame.World();
  const TINT32 m = rCustomer.m_iMug;
  // The mug must already show as empty, which EmptyMug does, and the bartender must be in the same
  // lane.
  if (m < 0 || !a_rGame.m_aMugs[m].m_bEmptyShown || rCustomer.m_iLane != a_rGame.m_oBartender.m_iLane) return TFALSE;
  if (!rWorld.IsPlaying(kTapperCustomer, a_iCustomer, "throwback") || !(rWorld.GetProgress(kTapperCustomer, a_iCustomer, "throwback") > 0.5f)) return TFALSE;
  const TapperMug& rMug = a_rGame.m_aMugs[m];
  const TapperBartender& rBartender = a_rGame.m_oBartender;
  // Compares the paths the mug and the bartender covered since their previous positions, so a fast
  // runner does not pass the mug between two frames. The reach is a quarter more than
  // GetFloat(31).
  if (!(ATapperRules::SweptDistance(rMug.m_vPrevious, rMug.m_vPosition, rBartender.m_vPrevious, rBartender.m_vPosition) < 1.25f * a_rGame.GetFloat(31)))
    return TFALSE;
  // ThrowBack has to run first: it takes the mug out of his hand and turns it into a sliding empty
  // for CatchEmpty. It also clears m_iMug, which is why the index was saved in m.
  ATapperRules::ThrowBack(a_rGame, a_iCustomer);
  ATapperRules::CatchEmpty(a_rGame, m);
  return TTRUE;
}

void TapperThrowing(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  const TapperLaneLine oLine = TapperLine(a_rGame, rCustomer.m_iLane);
  // The same door test as in TapperPushed. A mug he still holds stays with him and is freed by
  // RemoveCustomer. With a lane of 10 and GetFloat(0) at 1, he is at the door once he is 1 or less
  // from the start.
  if (TapperFromBarEnd(a_rGame, rCustomer) >= oLine.fLength - a_rGame.GetFloat(0))
  {
    // At the door: out.
    rCustomer.m_iState = TapperCustomer::LEAVING;
    return;
  }
  if (TapperOn(a_rGame.World(), a_iCustomer, "throwback"))
  {
    TapperCatchFromHand(a_rGame, a_iCustomer);
    return;
  }
  // The flag tells "not yet asked for" from "already over". Both look the same to TapperOn, since
  // in either case the animation is neither playing nor queued.
  if (!rCustomer.m_bThrowQueued)
  {
    a_rGame.World().Queue(kTapperCustomer, a_iCustomer, "throwback");
    rCustomer.m_bThrowQueued = TTRUE;
    return;
  }
  // "throwback" ended without its breakpoints.
  ATapperRules::EmptyMug(a_rGame, a_iCustomer);
  // EmptyMug comes first because ThrowBack leaves him without a mug, and EmptyMug does nothing
  // then.
  ATapperRules::ThrowBack(a_rGame, a_iCustomer);
}

// One customer's frame: true when he reached the bar.
TBOOL TapperUpdateCustomer(ATapperGame& a_rGame, TINT32 a_iCustomer, TFLOAT a_fDeltaTime)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  ATapperWorld& rWorld = a_rGame.World();
  switch (rCustomer.m_iState)
  {
    case TapperCustomer::WALKING:
    case TapperCustomer::ENTERING:
    case TapperCustomer::WALKING_IN: return TapperWalk(a_rGame, a_iCustomer, a_fDeltaTime);
    // He stands still until walk_lp really plays, and queues it again if it was dropped meanwhile.
    // Walking before that would slide him along in the old pose.
    case TapperCustomer::STARTING:
      if (rWorld.IsPlaying(kTapperCustomer, a_iCustomer, "walk_lp"))
        TapperResume(a_rGame, a_iCustomer);
      else if (!rWorld.IsQueued(kTapperCustomer, a_iCustomer, "walk_lp"))
        rWorld.Queue(kTapperCustomer, a_iCustomer, "walk_lp");
      return TFALSE;
    case TapperCustomer::WAITING: TapperWaitStep(a_rGame, a_iCustomer, a_fDeltaTime); return TFALSE;
    case TapperCustomer::PUSHED: TapperPushed(a_rGame, a_iCustomer, a_fDeltaTime); return TFALSE;
    case TapperCustomer::THROWING: TapperThrowing(a_rGame, a_iCustomer); return TFALSE;
    case TapperCustomer::DODGING:
    case TapperCustomer::DODGE_START: TapperDodge(a_rGame, a_iCustomer, a_fDeltaTime); return TFALSE;
    // He stays put until the throwing animation is over; the mug itself is already on its way.
    case TapperCustomer::THROWN:
      if (!TapperOn(rWorld, a_iCustomer, "throwback")) TapperResume(a_rGame, a_iCustomer);
      return TFALSE;
    case TapperCustomer::LEAVING:
      TapperSlideBack(a_rGame, a_iCustomer, a_fDeltaTime);
      // He is removed when he is back at the lane's start or behind it, a little further than the
      // point where TapperThrowing let him leave.
      if (TapperFromBarEnd(a_rGame, rCustomer) >= TapperLine(a_rGame, rCustomer.m_iLane).fLength) ATapperRules::RemoveCustomer(a_rGame, a_iCustomer);
      return TFALSE;
    default: return TFALSE;
  }
}

// +Z turned part of the way (the weight) round to face the dancer.
TVector4 TapperWatchFacing(const TVector4& a_rFrom, const TVector4& a_rDancer, TFLOAT a_fWeight)
{
  // The angle is measured from +Z. A dancer straight to the +X side is at 90 degrees; a weight of
  // 0.5 turns him 45 degrees, giving about (0.71, 0, 0.71).
  const TFLOAT fAngle = TMath::ATan2(a_rDancer.x - a_rFrom.x, a_rDancer.z - a_rFrom.z) * a_fWeight;
  return TVector4(TMath::Sin(fAngle), 0.0f, TMath::Cos(fAngle), 0.0f);
}

void TapperUpdateDistraction(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  if (!a_rGame.m_oDancer.m_bDistraction) return;
  const TBOOL bPresent = a_rGame.m_oDancer.m_iState != 0;
  // The flag is cleared here but set again below by anyone still turning back, so the updates go
  // on after the dancer has left until the last customer has finished.
  if (!bPresent) a_rGame.m_oDancer.m_bDistraction = TFALSE;
  ATapperWorld& rWorld = a_rGame.World();
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    TapperCustomer& rCustomer = a_rGame.m_aCustomers[c];
    if (!rCustomer.m_bActive) continue;
    const TINT32 s = rCustomer.m_iState;
    // Customers in these states do not watch, and their distraction value is left as it is. The
    // list holds raw state numbers, so renumbering the states means changing it too.
    if (s == 2 || s == 3 || s == 5 || s == 8 || s == 9 || s == 10 || s == 11)
    {
      rCustomer.m_bWatching = TFALSE;
      continue;
    }
    const TFLOAT fStep = (0.99f + 0.01f * rWorld.RandomFloat()) * a_rGame.GetFloat(15) * a_fDeltaTime;
    // The value rises while the dancer is there and falls once she is gone. Below zero it acts as
    // a delay: from -0.4 at 0.2 a second he notices after 2 seconds and is fully turned 5 seconds
    // later.
    rCustomer.m_fDistraction += bPresent ? fStep : -fStep;
    if (rCustomer.m_fDistraction > 0.0f)
    {
      // The cap keeps the turn from going past the dancer and keeps the way back equally long,
      // however long she stayed.
      rCustomer.m_fDistraction = TMath::Min(rCustomer.m_fDistraction, 1.0f);
      if (!TapperOn(rWorld, c, "dance")) rWorld.Queue(kTapperCustomer, c, "dance");
      rWorld.Place(kTapperCustomer, c, rCustomer.m_vPosition, TapperWatchFacing(rCustomer.m_vPosition, a_rGame.m_oDancer.m_vPosition, rCustomer.m_fDistraction));
      a_rGame.m_oDancer.m_bDistraction = TTRUE;
      rCustomer.m_bWatching = TTRUE;
      continue;
    }
    // Not yet distracted while the dancer is still present: he carries on as usual.
    if (bPresent) continue;
    rCustomer.m_fDistraction = 0.0f;
    rWorld.Place(kTapperCustomer, c, rCustomer.m_vPosition, TapperLine(a_rGame, rCustomer.m_iLane).vDirection);
    rWorld.Play(kTapperCustomer, c, "idle_lp3");
    rCustomer.m_bWatching = TFALSE;
    // The idle just played has replaced his walk, so a walking customer is put into WAITING to
    // start again in the normal way.
    if (s == TapperCustomer::WALKING) ATapperRules::WaitCustomer(a_rGame, c);
  }
}

}  // namespace

namespace ATapperRules {

TINT32 FindCustomerAhead(const ATapperGame& a_rGame, TINT32 a_iCustomer, TFLOAT a_fRange)
{
  const TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  return TapperFindCustomerAhead(a_rGame, rCustomer.m_iLane, rCustomer.m_vPosition, a_iCustomer, a_fRange);
}

TINT32 PickCustomerKind(ATapperGame& a_rGame)
{
  TINT32 iLeast = 100000;
  // The kind spawned least so far is the yardstick for the weights below.
  for (TINT32 iCount : a_rGame.m_aiKindSpawned) iLeast = TMath::Min(iLeast, iCount);
  TFLOAT afWeights[ATapperGame::NUM_KINDS];
  TINT32 aiKinds[ATapperGame::NUM_KINDS];
  TINT32 iEntries = 0;
  TFLOAT fTotal = 0.0f;
  for (TINT32 k = ATapperGame::NUM_KINDS - 1; k >= 0; k--)
  {
    // Each spawn beyond the least used kind lowers a kind's chance. With weights 3 and 1 and
    // counts 2 and 0, the results are 3 / 3 = 1 and 1 / 1 = 1, so both are then equally likely.
    const TFLOAT w = a_rGame.GetLevel().m_afKindWeights[k] / TFLOAT(a_rGame.m_aiKindSpawned[k] - iLeast + 1);
    // Written this way round so that zero, negative and not-a-number weights all drop out.
    if (!(w > 0.0f)) continue;
    afWeights[iEntries] = w;
    aiKinds[iEntries++] = k;
    fTotal += w;
  }
  constexpr TFLOAT kEpsilon = 1.0f / 8388608.0f;
  if (iEntries == 0 || fTotal <= kEpsilon) return 0;
  // Taking off the small epsilon keeps the draw below the total even if the random value is a full
  // 1, so the running sum can pass it.
  const TFLOAT r = (fTotal - kEpsilon) * a_rGame.World().RandomFloat();
  TFLOAT fSum = 0.0f;
  for (TINT32 i = 0; i < iEntries; i++)
  {
    fSum += afWeights[i];
    if (fSum > r) return aiKinds[i];
  }
  // Reached only if rounding keeps the sum from passing the draw; the last kind entered is then
  // used.
  return aiKinds[iEntries - 1];
}

// Picks among the lanes that have a bar goal, are in use on this level and still have room, at
// most four. Returns a lane number from 1, or -1 when all are full.
TINT32 PickLane(ATapperGame& a_rGame)
{
  TINT32 aiLanes[4];
  TINT32 iCount = 0;
  const TapperLevel& rLevel = a_rGame.GetLevel();
  for (TINT32 k = 0; k < 4 && k < a_rGame.m_iNumDestGoals && k < rLevel.m_iNumLanes; k++)
    if (a_rGame.m_aiLaneActive[k] < rLevel.m_iMaxPerLane) aiLanes[iCount++] = k + 1;
  if (iCount == 0) return -1;
  const TINT32 i = a_rGame.World().RandomInt(iCount);
  // The index is clamped, so a draw outside the range still gives a valid lane.
  return aiLanes[i < 0 ? 0 : i >= iCount ? iCount - 1 : i];
}

TINT32 SpawnCustomer(ATapperGame& a_rGame, TINT32 a_iKind, TBOOL a_bSound)
{
  const TapperLevel& rLevel = a_rGame.GetLevel();
  // The limit is on customers spawned in total, not on those present, so departures do not make
  // room under it.
  if (a_rGame.m_iSpawned >= rLevel.m_iMaxSpawned || a_rGame.m_iCurtainMode != 0 || a_iKind < 0 || a_iKind >= ATapperGame::NUM_KINDS) return -1;
  TINT32 iCustomer = -1;
  // Slots are grouped by kind. With PER_KIND at 5, kind 2 owns slots 10 to 14, and a full group
  // means no spawn even if other kinds have free slots.
  for (TINT32 i = 0; i < ATapperGame::PER_KIND && iCustomer < 0; i++)
    if (!a_rGame.m_aCustomers[a_iKind * ATapperGame::PER_KIND + i].m_bActive) iCustomer = a_iKind * ATapperGame::PER_KIND + i;
  if (iCustomer < 0) return -1;
  const TINT32 iLane = PickLane(a_rGame);
  TVector4 vStart;
  // No other lane is tried when the chosen one has no free start. The game's counters and spawn
  // timer are still untouched here, so UpdateCustomers can try again next frame.
  if (iLane < 0 || !TapperFindStart(a_rGame, iLane, vStart)) return -1;
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[iCustomer];
  ATapperWorld& rWorld = a_rGame.World();
  // Wipes whatever the slot's last customer left behind. It must come before the fields below, and
  // the kind must be set before TapperWalkSpeed reads it.
  rCustomer = TapperCustomer();
  rCustomer.m_iKind = a_iKind;
  rCustomer.m_bActive = TTRUE;
  rCustomer.m_iLane = iLane;
  rCustomer.m_fPushSpeed = a_rGame.GetFloat(33);
  rCustomer.m_fWaitTimer = TapperRandomIn(a_rGame, rLevel.m_fCreateWaitMin, rLevel.m_fCreateWaitMax);
  rCustomer.m_vPosition = rCustomer.m_vPrevious = vStart;
  rCustomer.m_iState = TapperCustomer::ENTERING;
  rCustomer.m_fWalkSpeed = TapperWalkSpeed(a_rGame, rCustomer);
  a_rGame.m_fSpawnTimer = rLevel.m_fSpawnInterval;
  // RemoveCustomer takes back the lane and active counts. The spawned totals stay, as the level
  // limit and PickCustomerKind depend on them.
  a_rGame.m_aiLaneActive[iLane - 1]++;
  a_rGame.m_iActive++;
  a_rGame.m_iSpawned++;
  a_rGame.m_aiKindSpawned[a_iKind]++;
  rWorld.OnCustomerSpawned(iCustomer, vStart);
  rWorld.SetVisible(kTapperCustomer, iCustomer, TTRUE);
  rWorld.Place(kTapperCustomer, iCustomer, vStart, TapperLine(a_rGame, iLane).vDirection);
  rWorld.SetWalkSpeed(iCustomer, rCustomer.m_fWalkSpeed);
  rWorld.Play(kTapperCustomer, iCustomer, "walk_lp2");
  if (a_bSound) rWorld.PlayCue(ATapperGame::CUE_ENTER, vStart);
  return iCustomer;
}

TBOOL UpdateCustomers(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  // Runs first because the spawn check below reads the watching flags it sets.
  TapperUpdateDistraction(a_rGame, a_fDeltaTime);
  TBOOL bDistracted = TFALSE;
  for (const TapperCustomer& rCustomer : a_rGame.m_aCustomers) bDistracted |= rCustomer.m_bActive && rCustomer.m_bWatching;
  // The spawn timer stands still while the dancer is out or someone is still watching.
  if (!bDistracted && a_rGame.m_oDancer.m_iState == 0)
  {
    a_rGame.m_fSpawnTimer -= a_fDeltaTime * a_rGame.m_fSpeedFactor;
    if (a_rGame.m_fSpawnTimer < 0.0f)
    {
      const TINT32 iKind = PickCustomerKind(a_rGame);
      // The timer is reset only by a successful spawn or a departure, so with the level full it
      // stays below zero and this is tried each frame.
      if (a_rGame.m_iActive < a_rGame.GetLevel().m_iMaxActive) SpawnCustomer(a_rGame, iKind, TTRUE);
    }
  }
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    TapperCustomer& rCustomer = a_rGame.m_aCustomers[c];
    // A distracted customer takes no step at all, whatever his state.
    if (!rCustomer.m_bActive || rCustomer.m_fDistraction > 0.0f) continue;
    // Saved before he moves, so that FindCatchingCustomer can measure against his whole path.
    rCustomer.m_vPrevious = rCustomer.m_vPosition;
    // When someone reaches the bar the pass ends here, and the customers after him are not updated
    // in this frame.
    if (TapperUpdateCustomer(a_rGame, c, a_fDeltaTime)) return TTRUE;
    // Read after the update on purpose: a mug thrown in this step is no longer his, so it is not
    // pulled back to his position.
    if (rCustomer.m_iMug >= 0) a_rGame.m_aMugs[rCustomer.m_iMug].m_vPosition = rCustomer.m_vPosition;
  }
  return TFALSE;
}

void RemoveCustomer(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  // Calling this twice, or on an empty slot as RemoveAllCustomers does, must not lower the counts
  // again.
  if (!rCustomer.m_bActive) return;
  a_rGame.m_fSpawnTimer = a_rGame.GetLevel().m_fSpawnAfterLeave;
  if (rCustomer.m_iMug >= 0) FreeMug(a_rGame, rCustomer.m_iMug);
  rCustomer.m_bActive = TFALSE;
  rCustomer.m_bWatching = TFALSE;
  a_rGame.World().SetVisible(kTapperCustomer, a_iCustomer, TFALSE);
  a_rGame.World().OnCustomerRemoved(a_iCustomer);
  a_rGame.m_aiLaneActive[ATapperGame::LaneIndex(rCustomer.m_iLane)]--;
  a_rGame.m_iActive--;
  a_rGame.m_iGone++;
}

void RemoveAllCustomers(ATapperGame& a_rGame)
{
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++) RemoveCustomer(a_rGame, c);
}

void WaitCustomer(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  // Keeps a wait that is already running from starting over when the call is repeated.
  if (rCustomer.m_iState == TapperCustomer::WAITING) return;
  a_rGame.World().Queue(kTapperCustomer, a_iCustomer, IsPastSlideEnd(a_rGame, rCustomer, 0.0f) ? TapperIdleAnimation(a_rGame) : "idle_lp_walk2");
  rCustomer.m_iState = TapperCustomer::WAITING;
  // Negative, because TapperWaitStep counts up and lets him go on above zero.
  rCustomer.m_fWaitTimer = -TapperRandomIn(a_rGame, a_rGame.GetLevel().m_fStopWaitMin, a_rGame.GetLevel().m_fStopWaitMax);
}

TINT32 FindCatchingCustomer(ATapperGame& a_rGame, const TVector4& a_rFrom, const TVector4& a_rTo, TINT32 a_iLane)
{
  const TINT32 l = ATapperGame::LaneIndex(a_iLane);
  const TapperLanes& rLanes = a_rGame.m_oLanes;
  // The limit is the gap between the mug track and the customers' track plus 0.1. With tracks 0.5
  // apart a mug must come within 0.6, so he catches it about when it is beside him.
  const TFLOAT fThreshold = SegmentDistanceXZ(rLanes.m_avBeerStart[l], rLanes.m_avBeerEnd[l], rLanes.m_avEnemyEnd[l], rLanes.m_avEnemyStart[l]) + 0.1f;
  TINT32 iBest = -1;
  TFLOAT fBest = fThreshold;
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    const TapperCustomer& rCustomer = a_rGame.m_aCustomers[c];
    if (!rCustomer.m_bActive || rCustomer.m_iLane != a_iLane || rCustomer.m_fDistraction > 0.0f || TapperOn(a_rGame.World(), c, "slideback") ||
        TapperOn(a_rGame.World(), c, "dance"))
      continue;
    // Measured between the two paths since the last frame rather than the end points, so a fast
    // mug cannot skip past a customer.
    const TFLOAT d = SegmentDistanceXZ(a_rFrom, a_rTo, rCustomer.m_vPrevious, rCustomer.m_vPosition);
    if (d < fBest)
    {
      fBest = d;
      iBest = c;
    }
  }
  return iBest;
}

TBOOL CustomerCatch(ATapperGame& a_rGame, TINT32 a_iCustomer, TINT32 a_iMug)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  TapperMug& rMug = a_rGame.m_aMugs[a_iMug];
  ATapperWorld& rWorld = a_rGame.World();
  const TINT32 s = rCustomer.m_iState;
  // All refusals come before the first change, so on false both the mug and the customer are as
  // they were and the mug can slide on.
  if (s == TapperCustomer::PUSHED || s == TapperCustomer::DODGING || s == TapperCustomer::DODGE_START || TapperOn(rWorld, a_iCustomer, "throwback") ||
      !IsPastSlideEnd(a_rGame, rCustomer, 0.0f) || rCustomer.m_iMug >= 0)
    return TFALSE;
  rWorld.StopCue(rMug.m_iSound);
  // The speed must be read before the velocity is cleared, as it sets how hard he is pushed back.
  const TFLOAT fSpeed = rMug.GetSpeed();
  rMug.m_vVelocity = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  rMug.m_iState = TapperMug::IN_HAND;
  rMug.m_iHolder = a_iCustomer;
  rMug.m_vPosition = rCustomer.m_vPosition;
  rMug.m_fTimer = 0.0f;
  rCustomer.m_iMug = a_iMug;
  rWorld.Play(kTapperCustomer, a_iCustomer, "slideback");
  rCustomer.m_iState = TapperCustomer::PUSHED;
  rCustomer.m_iCaught++;
  const TFLOAT fDivisor = a_rGame.GetFloat(16 + rCustomer.m_iKind);
  // A larger divisor makes a kind harder to push: a mug at speed 6 with a divisor of 2 pushes at
  // 3. Without a positive divisor the mug's full speed is used.
  rCustomer.m_fPushSpeed = fDivisor > 0.0f ? fSpeed / fDivisor : fSpeed;
  TapperPlayerRecord& rRecord = a_rGame.GetCurrentPlayer();
  rRecord.m_iServingPoints = TMath::AddClamped(rRecord.m_iServingPoints, rMug.m_iPoints);
  ShowPoints(a_rGame, GetPointsPosition(a_rGame, rCustomer.m_vPosition, 2.0f, 0.6f), rMug.m_iPoints);
  AddPoints(a_rGame, rRecord, rMug.m_iPoints);
  TVector4 vPoint, vDirection;
  GetThrowBackPoint(a_rGame, rCustomer, vPoint, vDirection);
  PlaceCoin(a_rGame, vPoint + TVector4(0.3f, -0.3f, 0.0f, 0.0f));
  return TTRUE;
}

void EmptyMug(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  if (rCustomer.m_iMug < 0 || rCustomer.m_iState == TapperCustomer::LEAVING) return;
  TapperMug& rMug = a_rGame.m_aMugs[rCustomer.m_iMug];
  rMug.m_bFullShown = TFALSE;
  rMug.m_bEmptyShown = TTRUE;
  a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_FULL, rCustomer.m_iMug, TFALSE);
  a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_EMPTY, rCustomer.m_iMug, TTRUE);
}

void ThrowBack(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  // The state changes even if he holds no mug; otherwise TapperThrowing would bring him here again
  // each frame.
  rCustomer.m_iState = TapperCustomer::THROWN;
  rCustomer.m_bThrowQueued = TFALSE;
  if (rCustomer.m_iMug < 0) return;
  TapperMug& rMug = a_rGame.m_aMugs[rCustomer.m_iMug];
  TVector4 vPoint, vDirection;
  GetThrowBackPoint(a_rGame, rCustomer, vPoint, vDirection);
  rMug.m_vDirection = vDirection;
  rMug.m_vVelocity = vDirection * (a_rGame.GetFloat(10) * a_rGame.GetFloat(24 + rCustomer.m_iKind));
  rMug.m_iState = TapperMug::SLIDING_EMPTY;
  // Both positions are set, so the mug's next swept test starts on the return track and not at his
  // hand.
  rMug.m_vPosition = rMug.m_vPrevious = vPoint;
  rMug.m_bEmptyShown = TTRUE;
  rMug.m_bFullShown = TFALSE;
  rMug.m_iHolder = -1;
  rMug.m_iLane = rCustomer.m_iLane;
  a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_FULL, rCustomer.m_iMug, TFALSE);
  a_rGame.World().SetVisible(ATapperWorld::ACTOR_MUG_EMPTY, rCustomer.m_iMug, TTRUE);
  rMug.m_iSound = a_rGame.World().PlayCue(ATapperGame::CUE_SLIDE, vPoint);
  // Cleared last, since the lines above still use the index. From here the mug moves on its own.
  rCustomer.m_iMug = -1;
}

TBOOL IsPastSlideEnd(const ATapperGame& a_rGame, const TapperCustomer& a_rCustomer, TFLOAT a_fDistance)
{
  const TINT32 l = ATapperGame::LaneIndex(a_rCustomer.m_iLane);
  const TVector4& rEnd = a_rGame.m_oLanes.m_avBeerEnd[l];
  TVector4 r = a_rGame.m_oLanes.m_avBeerStart[l] - rEnd;
  // The test is a line across the lane, a_fDistance from the mug track's far end towards the bar.
  // With the far end at 2, the bar end at 10 and a distance of 1, the line is at 3: a customer at
  // 4 is past it, one at 2.5 is not. If both ends coincide, the result is true.
  r.y = 0.0f;
  if (r.MagnitudeSq() > 0.0f) r.Normalise();
  const TVector4 p = rEnd + r * a_fDistance;
  return (a_rCustomer.m_vPosition.x - p.x) * r.x + (a_rCustomer.m_vPosition.z - p.z) * r.z >= 0.0f;
}

TBOOL AnyCustomerInState(const ATapperGame& a_rGame, TINT32 a_iState)
{
  for (const TapperCustomer& rCustomer : a_rGame.m_aCustomers)
    if (rCustomer.m_bActive && rCustomer.m_iState == a_iState) return TTRUE;
  return TFALSE;
}

void GetThrowBackPoint(const ATapperGame& a_rGame, const TapperCustomer& a_rCustomer, TVector4& a_rPoint, TVector4& a_rDirection)
{
  const TINT32 l = ATapperGame::LaneIndex(a_rCustomer.m_iLane);
  const TVector4& rStart = a_rGame.m_oLanes.m_avEmptyStart[l];
  const TVector4 vSpan = a_rGame.m_oLanes.m_avEmptyEnd[l] - rStart;
  const TFLOAT fLengthSq = vSpan.MagnitudeSq();
  a_rDirection = vSpan;
  a_rDirection.w = 0.0f;
  if (fLengthSq > 0.0f) a_rDirection.Normalise();
  // His position is projected onto the empties' track and moved on by a hundredth of its length:
  // at 4 on a track of 10, the mug starts at 4.1. The result is not clamped to the track's ends.
  const TFLOAT t = (fLengthSq > 0.0f ? (a_rCustomer.m_vPosition - rStart).DotProduct3(vSpan) / fLengthSq : 0.0f) + 0.01f;
  a_rPoint = rStart + vSpan * t;
  a_rPoint.w = 1.0f;
}

TINT32 FindBlockingCustomer(const ATapperGame& a_rGame, const TVector4& a_rPoint, TFLOAT a_fRadius, TINT32 a_iCustomer, TBOOL a_bSkipDodgers)
{
  // The lane is taken from a_iCustomer, so this needs a real slot; -1 is not allowed here, unlike
  // in TapperFindCustomerAhead.
  const TINT32 iLane = a_rGame.m_aCustomers[a_iCustomer].m_iLane;
  const TapperLaneLine oLine = TapperLine(a_rGame, iLane);
  const TFLOAT fAt = TapperAlong(oLine, a_rPoint);
  TINT32 iNearest = -1;
  TFLOAT fBest = a_fRadius;
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    const TapperCustomer& rOther = a_rGame.m_aCustomers[c];
    if (c == a_iCustomer || !rOther.m_bActive || rOther.m_iLane != iLane) continue;
    const TBOOL bDodging = rOther.m_iState == TapperCustomer::DODGING || rOther.m_iState == TapperCustomer::DODGE_START;
    if (a_bSkipDodgers && bDodging) continue;
    // Looks both ways, and only along the lane, so someone who has stepped aside is as near as if
    // he stood in line.
    TFLOAT d = TMath::Abs(TapperAlong(oLine, rOther.m_vPosition) - fAt);
    // For a dodger, people who are not being pushed count as 0.3 further off. Within a radius of
    // 1.0, a waiting customer at 0.8 counts as 1.1 and does not hold him aside, while a pushed one
    // at 0.8 does.
    if (a_bSkipDodgers && rOther.m_iState != TapperCustomer::PUSHED) d += 0.3f;
    if (d < fBest) fBest = d, iNearest = c;
  }
  return iNearest;
}

void StartDodge(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  TapperCustomer& rCustomer = a_rGame.m_aCustomers[a_iCustomer];
  ATapperWorld& rWorld = a_rGame.World();
  // A second call during a dodge would overwrite the state to return to and the point the sidestep
  // is measured from.
  if (rCustomer.m_iState == TapperCustomer::DODGING || rCustomer.m_iState == TapperCustomer::DODGE_START) return;
  rCustomer.m_iPreviousState = rCustomer.m_iState;
  if (rCustomer.m_iState == TapperCustomer::PUSHED || rCustomer.m_iState == TapperCustomer::THROWING) rWorld.Play(kTapperCustomer, a_iCustomer, "idle_lp_walk2");
  rCustomer.m_iState = TapperCustomer::DODGE_START;
  rWorld.Play(kTapperCustomer, a_iCustomer, "dodge_start");
  if (rCustomer.m_bWatching)
  {
    // He stops watching the dancer and turns back as he was.
    rCustomer.m_fDistraction = 0.0f;
    rCustomer.m_bWatching = TFALSE;
    rWorld.Place(kTapperCustomer, a_iCustomer, rCustomer.m_vPosition, a_rGame.m_oDancer.m_vTurnOrigin);
  }
  rCustomer.m_vDodgeOrigin = rCustomer.m_vPosition;
}

void RandomiseDistraction(ATapperGame& a_rGame)
{
  // The negative start values act as differing delays, so the customers do not all turn to the
  // dancer at the same moment.
  for (TapperCustomer& rCustomer : a_rGame.m_aCustomers)
    if (rCustomer.m_bActive) rCustomer.m_fDistraction = a_rGame.World().RandomFloat() - 1.0f;
}

}  // namespace ATapperRules
